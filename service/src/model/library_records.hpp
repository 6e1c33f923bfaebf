#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The library's records as the repositories read them; the HTTP layer
// renders them for the wire.
namespace kawira::domain {

// The fields of a title that the catalogue's form writes.
struct BookFields {
    std::string title;
    std::string author;
    std::string publisher;
    std::string year_published;
    std::string isbn;
    std::string call_number;
    std::string ddc_code;
    std::string category;
    std::string shelf_location;
    std::int64_t total_copies = 1;  // copies the library owns (lost ones excluded)
};

// A title as stored: its written fields, what the service derives from them, and its copy counts.
struct Book : BookFields {
    std::int64_t id = 0;
    std::string ddc_class;  // main class, "000" … "900"
    std::string ddc_class_name;
    std::string barcode;                // BK-…
    std::string qr_code;                // KAWIRA-BK-…
    std::int64_t available_copies = 0;  // on the shelf and kept for nobody
};

// One copy of a title and, while it is lent, who has it and until when.
struct BookCopy {
    std::int64_t id = 0;
    std::string barcode;  // INV-…
    std::string status;   // "available", "borrowed", "lost", "damaged" or "withdrawn"
    std::optional<std::string> borrower_name;
    std::optional<std::string> borrower_class;  // a pupil's class, a staff member's position
    std::optional<std::string> due_date;
};

// One loan of a copy, as the copy's history shows it.
struct CopyLoan {
    std::int64_t copy_id = 0;
    std::int64_t loan_id = 0;
    std::string member_name;
    std::string member_class;  // a pupil's class, a staff member's position
    std::string loan_date;
    std::string due_date;
    std::optional<std::string> return_date;
    std::string status;                    // "borrowed" or "returned"
    std::optional<std::string> condition;  // as it came back
};

// A member's type and the numbers the member may be known by.
struct MemberCard {
    std::string member_type;  // "student" or "employee"
    std::string nisn;
    std::string nis;
    std::string nip;
    std::string nik;
    std::string member_code;
};

struct Member {
    std::int64_t id = 0;
    MemberCard card;
    std::string name;
    std::string email;
    std::string class_name;
    std::string job_title;
    std::string photo_url;
    bool inactive = false;  // left the school: kept with their loans, lends no more
    std::int64_t active_loans_count = 0;
    std::int64_t unpaid_fines_total = 0;
};

// The members who share a class (pupils) or a position (staff), as cards are
// printed for them; `name` "" gathers those without one.
struct MemberGroup {
    std::string member_type;  // "student" or "employee"
    std::string name;
    std::int64_t member_count = 0;
};

struct Loan {
    std::int64_t id = 0;
    std::optional<std::int64_t> title_id;  // none once the title was deleted
    std::string book_title;
    std::string call_number;
    std::string copy_barcode;
    std::int64_t member_id = 0;
    std::string member_name;
    MemberCard member_card;
    std::string loan_date;
    std::string due_date;
    std::optional<std::string> return_date;
    std::string status;  // "borrowed", "returned" or "cancelled" (a lending undone at the counter)
    std::optional<std::string> condition;
    std::int64_t late_fine = 0;
    std::int64_t extra_fine = 0;
    std::int64_t fine_amount = 0;
    bool fine_paid = false;
    // Measured when the loan was read, against today and the school's fine rules.
    bool is_overdue = false;
    std::int64_t days_late = 0;
    std::int64_t fine_accrued = 0;
    std::optional<std::string> request_key;  // the desk's key it was lent under, if any
    std::int64_t renewals = 0;
};

// Money received for a member's fines, on one day, by one operator.
struct FinePayment {
    std::int64_t id = 0;
    std::int64_t member_id = 0;
    std::int64_t amount = 0;
    std::string paid_on;  // YYYY-MM-DD
    std::string operator_name;
};

struct BorrowRequest {
    std::int64_t id = 0;
    std::string created_at;
    std::int64_t member_id = 0;
    std::string member_name;
    MemberCard member_card;
    std::optional<std::int64_t> title_id;  // none once the title was deleted
    std::string book_title;
    std::string call_number;
    std::string notes;
    std::string status;
    std::optional<std::string> decided_at;
};

}  // namespace kawira::domain
