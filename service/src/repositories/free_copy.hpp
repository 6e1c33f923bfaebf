#pragma once

namespace kawira::db {

// A copy free to lend, for a `copies` row named c: on the shelf and not kept
// for the member a hold is waiting on. Every count and choice of free copies
// goes through it, so a kept copy is neither counted as free nor lent to
// someone else.
constexpr const char* kFreeCopy =
    "c.status = 'available' AND NOT EXISTS (SELECT 1 FROM holds h WHERE h.copy_id = c.id AND h.state = 'ready')";

}  // namespace kawira::db
