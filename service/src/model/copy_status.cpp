#include "model/copy_status.hpp"

namespace kawira::domain {

bool is_copy_status(std::string_view status) {
    return status == "available" || status == "borrowed" || status == "lost" || status == "damaged" ||
           status == "withdrawn";
}

CopyChange copy_change(std::string_view from, std::string_view to, std::string_view barcode) {
    const std::string copy = "Eksemplar " + std::string(barcode);
    if (to == "borrowed") {
        return {CopyChangeKind::refused, "Eksemplar hanya dipinjamkan lewat meja sirkulasi."};
    }
    if (!is_copy_status(to)) {
        return {CopyChangeKind::refused, "Status eksemplar harus available, lost, damaged atau withdrawn."};
    }
    if (from == to) return {CopyChangeKind::unchanged, {}};
    if (from == "borrowed") {
        // A lent copy reported lost is settled with its borrower; any other
        // change waits until it is back at the desk.
        if (to == "lost") return {CopyChangeKind::close_as_lost, {}};
        return {CopyChangeKind::refused,
                copy + " sedang dipinjam; kembalikan dahulu di meja sirkulasi sebelum mengubah statusnya."};
    }
    return {CopyChangeKind::set_status, {}};
}

}  // namespace kawira::domain
