/*
 * Decides, from plain strings and without storing anything, which status changes and scans a
 * stock-take allows and which copies its scope covers.
 */
#include "model/stocktake.hpp"

namespace kawira::domain {

bool is_stocktake_scope_kind(std::string_view kind) {
    return kind == "class" || kind == "shelf";
}

StocktakeStep stocktake_step(std::string_view from, std::string_view to) {
    // Tested before the finished rule, so finishing a finished session again is unchanged, not
    // refused.
    if (from == to) return {StocktakeStepKind::unchanged, {}};
    if (from == "finished") return {StocktakeStepKind::refused, "Stok opname ini sudah selesai."};
    return {StocktakeStepKind::move, {}};
}

std::optional<std::string> scan_refusal(std::string_view status) {
    if (status == "paused") return "Stok opname ini sedang dijeda; lanjutkan dahulu sebelum memindai.";
    if (status == "finished") return "Stok opname ini sudah selesai.";
    return std::nullopt;
}

bool in_stocktake_scope(const StocktakeScope& scope, std::string_view ddc_class, std::string_view shelf_location) {
    // Every kind other than "class" is compared as a shelf.
    return scope.kind == "class" ? ddc_class == scope.value : shelf_location == scope.value;
}

std::string stocktake_scope_label(const StocktakeScope& scope) {
    return (scope.kind == "class" ? "Kelas DDC " : "") + scope.value;
}

}  // namespace kawira::domain
