#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A stock-take: the copies of one DDC main class or one shelf are scanned on
// the shelf and compared with what the catalogue says is there. The session
// lives in the service, so a count paused on one counter goes on at another.
namespace kawira::domain {

// What a session counts: "class" (a DDC main class, "000" … "900") or
// "shelf" (a title's shelf location as the catalogue writes it, "Rak A-01").
struct StocktakeScope {
    std::string kind;
    std::string value;
};

bool is_stocktake_scope_kind(std::string_view kind);

// "open" while it is being scanned, "paused" between counters, "finished"
// once its copies not seen were marked lost.
struct Stocktake {
    std::int64_t id = 0;
    StocktakeScope scope;
    std::string status;
    std::string started_at;
    std::optional<std::string> finished_at;
    std::int64_t expected_copies = 0;  // copies of the scope the catalogue has on the shelf
    std::int64_t seen_copies = 0;      // of those, scanned in this session
    std::int64_t scanned_copies = 0;   // every copy scanned, out of place and on loan included
};

// A copy as a session saw it or missed it: where it belongs, where it is now,
// and what the scan told.
struct StocktakeCopy {
    std::int64_t copy_id = 0;
    std::string barcode;
    std::string title;
    std::string call_number;
    std::string ddc_class;
    std::string shelf_location;
    std::string status;  // the copy's status now
    std::optional<std::string> borrower_name;
    std::optional<std::string> borrower_class;
    std::optional<std::string> due_date;
    bool out_of_place = false;  // it belongs to another class or shelf
    bool found = false;         // it was lost and is back on the shelf since this scan
};

// A class or shelf a session can count, with the copies on the shelf there.
struct StocktakeScopeChoice {
    StocktakeScope scope;
    std::string name;  // the class's name; empty for a shelf
    std::int64_t copies_on_shelf = 0;
};

// What pausing, resuming or finishing a session in `from` takes.
enum class StocktakeStepKind {
    unchanged,  // it is in that state already: a repeat, nothing is written
    move,
    refused,  // `reason` says why
};

struct StocktakeStep {
    StocktakeStepKind kind;
    std::string reason;  // for refused only
};

StocktakeStep stocktake_step(std::string_view from, std::string_view to);

// Why a session in `status` takes no scan, or nothing when it takes one.
std::optional<std::string> scan_refusal(std::string_view status);

// Whether the copy of a title in `ddc_class` on `shelf_location` belongs to the scope.
bool in_stocktake_scope(const StocktakeScope& scope, std::string_view ddc_class, std::string_view shelf_location);

// "Kelas DDC 500", "Rak A-01": how the operator names the scope.
std::string stocktake_scope_label(const StocktakeScope& scope);

}  // namespace kawira::domain
