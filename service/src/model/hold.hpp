#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kawira::domain {

// A member's place in a title's queue. It is "queued" until a copy comes
// back, "ready" while that copy waits at the counter until `ready_until`,
// then "fulfilled" by the lending, or "cancelled" or "expired".
struct Hold {
    std::int64_t id = 0;
    std::int64_t title_id = 0;
    std::string book_title;
    std::int64_t member_id = 0;
    std::string member_name;
    std::string member_type;   // "student" or "employee"
    std::string member_class;  // a pupil's class, a staff member's position
    std::string state;
    std::string queued_at;     // YYYY-MM-DDTHH:MM:SSZ on the service's clock
    std::int64_t copy_id = 0;  // the copy kept, while ready; else 0
    std::optional<std::string> copy_barcode;
    std::optional<std::string> ready_until;  // YYYY-MM-DD, the last day it is kept
    std::int64_t position = 0;               // in the title's queue while queued, from 1; else 0
};

// "Budi, VII A": who a kept copy waits for, as the counter says it.
inline std::string hold_owner_label(const Hold& hold) {
    return hold.member_class.empty() ? hold.member_name : hold.member_name + ", " + hold.member_class;
}

}  // namespace kawira::domain
