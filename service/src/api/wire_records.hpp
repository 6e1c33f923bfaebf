#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/json_text.hpp"
#include "model/accounts.hpp"
#include "model/closed_days.hpp"
#include "model/figures.hpp"
#include "model/hold.hpp"
#include "model/library_records.hpp"
#include "usecases/book_import.hpp"
#include "usecases/catalogue.hpp"
#include "usecases/copies.hpp"
#include "usecases/fine_payments.hpp"
#include "usecases/reports.hpp"
#include "usecases/session.hpp"
#include "usecases/settings.hpp"
#include "usecases/stocktake.hpp"

// The records as the workstations read them. Several fields go out under a
// second name too (`book_id` beside `id`, `borrower_type` beside
// `member_type`…), since the client's views read one or the other.
namespace kawira::api {

ObjectText wire_record(const domain::Book& book);
ObjectText wire_record(const domain::Member& member);  // as the member list shows it
ObjectText wire_record(const domain::Loan& loan);
ObjectText wire_record(const domain::BorrowRequest& request);
// A place in a title's queue; `held_for_label` is "Budi, VII A".
ObjectText wire_record(const domain::Hold& hold);
// A return's answer: the loan, and the member its copy is now kept for (null when none).
ObjectText returned_loan_record(const domain::Loan& loan, const std::optional<domain::Hold>& held_for);
// A decided borrow request, with the hold it became (null when none).
ObjectText decided_request_record(const domain::BorrowRequest& request, const std::optional<domain::Hold>& hold);
ObjectText wire_record(const domain::BookCopy& copy);
// A copy as the title's copies view gives it: where it is, with its loans.
ObjectText wire_record(const domain::CopyWithHistory& entry);
ObjectText wire_record(const domain::CopyLoan& loan);
// A copy marked lost, damaged, withdrawn or back on the shelf, with what its borrower was charged.
ObjectText wire_record(const domain::CopyStatusAnswer& answer);
ObjectText added_copies_record(const std::vector<domain::BookCopy>& copies);

// The copy a scanned barcode named, with its borrower's class for the desk's refusal.
ObjectText scanned_copy_record(const domain::BookCopy& copy);

// The member as the circulation desk takes it from a card scan: the list's
// record with the member's own number and class or position.
ObjectText desk_member_record(const domain::Member& member);

// A member as a printed card shows it: the list's record with the member's
// group, own number and the card's code.
ObjectText member_card_record(const domain::Member& member);
ObjectText wire_record(const domain::MemberGroup& group);

// A card scan's answer: the member, the loans out, the member's quota and
// loan days with the closures a due date given today can fall on, and why
// lending is held back (null when it is not), and the copies kept for the member.
ObjectText scanned_member_record(const domain::Member& member, const std::vector<domain::Loan>& active_loans,
                                 const std::optional<std::string>& lending_blocked_reason, std::int64_t loan_days,
                                 std::int64_t max_books, const std::vector<domain::ClosedDays>& closures_ahead,
                                 const std::vector<domain::Hold>& ready_holds);
// A book scan's answer: the title with the scanned copy's barcode ("" for a
// title's own code), the copy when a copy was scanned, and, when no copy is
// on the shelf, who has each one (nearest due date first); how many members hold the title.
ObjectText scanned_book_record(const domain::Book& book, const std::optional<domain::BookCopy>& copy,
                               const std::vector<domain::BookCopy>& holders, std::int64_t holds_waiting);
// A code that names several titles: the titles for the operator to pick from.
ObjectText book_candidates_record(const std::vector<domain::Book>& books);

// The school as the set-up and the sign-in give it.
ObjectText wire_record(const domain::School& school);
// The signed-in operator, with the role as a list of one.
ObjectText wire_record(const domain::Operator& op);

ObjectText verified_school_record(const domain::School& school);
ObjectText ping_record(const domain::School& school, std::string_view server_time);
ObjectText health_record(std::string_view server_time);
ObjectText sign_in_record(const domain::SignedIn& signed_in, std::int64_t expires_in);

// Every loan and fine rule under its key, the version a save must name and
// the school's time zone.
ObjectText settings_record(const domain::VersionedSettings& settings);

// The dashboard's figures, each under both of its names, with its two series.
ObjectText dashboard_record(const domain::LibraryFigures& figures, const JsonText& daily_circulation,
                            const JsonText& loans_by_ddc);
ObjectText wire_record(const domain::CirculationDay& day);
ObjectText period_report_record(const domain::PeriodReport& report, const JsonText& daily_circulation,
                                const JsonText& loans_by_ddc);
ObjectText class_loans_record(std::string_view main_class, std::string_view label, std::int64_t loans);

ObjectText wire_record(const domain::DdcCompletion& completion);
// A batch of a catalogue import: its totals and what became of each row.
ObjectText wire_record(const domain::BookImportResult& result);
ObjectText wire_record(const domain::ClosedDays& closed_days);
ObjectText wire_record(const domain::FinePaymentAnswer& answer);
// What a deletion answers: the id that is gone.
ObjectText deleted_record(std::int64_t id);

// A stock-take session with its counts, a copy as it saw or missed it, a
// class or shelf it can count, and its report.
ObjectText wire_record(const domain::Stocktake& stocktake);
ObjectText wire_record(const domain::StocktakeCopy& copy);
ObjectText wire_record(const domain::StocktakeScopeChoice& choice);
ObjectText wire_record(const domain::StocktakeReport& report);

template <typename Record>
JsonText wire_list(const std::vector<Record>& records) {
    return array_text(records, [](const Record& record) { return wire_record(record); });
}

}  // namespace kawira::api
