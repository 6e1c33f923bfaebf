#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a copy of a title is, and which changes the catalogue may make to it.
// "borrowed" is set and cleared only by lending and returning at the desk.
namespace kawira::domain {

bool is_copy_status(std::string_view status);

// What marking a copy with a new status takes.
enum class CopyChangeKind {
    unchanged,      // it has that status already: a repeat, nothing is written
    set_status,     // the status is written
    close_as_lost,  // its loan is closed as lost, charging the member, and the copy is lost
    refused,        // `reason` says why
};

struct CopyChange {
    CopyChangeKind kind;
    std::string reason;  // for refused only
};

CopyChange copy_change(std::string_view from, std::string_view to, std::string_view barcode);

}  // namespace kawira::domain
