/*
 * Turns domain records into the ObjectText objects that the handlers answer with. Simple records
 * are copied field by field; larger ones nest others through wire_record or wire_list, so a change
 * to the record of a hold or a copy shows up in each answer that contains one. Some views extend
 * an existing record instead: the desk and card views of a member start from member_fields, and a
 * return starts from the loan's record. The functions work from their arguments alone and keep no
 * state between calls; labels, card codes and ISO dates come from domain helpers.
 */
#include "api/wire_records.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "model/library_settings.hpp"
#include "model/member_card.hpp"

// Each record's fields are added in the order they go out in (by key), so
// each one is filed at the end.
namespace kawira::api {
namespace {

// Shared base of the three member views: wire_record returns it as it is, while desk_member_record
// and member_card_record add keys to it. A key added here therefore appears in each of them, and
// in the member nested in a card scan's answer. `position` repeats `job_title` and `type` repeats
// `member_type`, so each pair must keep reading the same field.
ObjectText member_fields(const domain::Member& member) {
    const domain::MemberCard& card = member.card;
    ObjectText record;
    record.add("active_loans_count", member.active_loans_count);
    record.add("class_name", member.class_name);
    record.add("email", member.email);
    record.add("id", member.id);
    record.add("job_title", member.job_title);
    record.add("member_code", card.member_code);
    record.add("member_type", card.member_type);
    record.add("name", member.name);
    record.add("nik", card.nik);
    record.add("nip", card.nip);
    record.add("nis", card.nis);
    record.add("nisn", card.nisn);
    record.add("photo_url", member.photo_url);
    record.add("position", member.job_title);
    record.add("type", card.member_type);
    record.add("unpaid_fines_total", member.unpaid_fines_total);
    return record;
}

}  // namespace

// `barcode` is the title's own code. The barcode of a scanned copy is a separate key,
// `copy_barcode`, which scanned_book_record adds to this record.
ObjectText wire_record(const domain::Book& book) {
    ObjectText record;
    record.add("author", book.author);
    record.add("available_copies", book.available_copies);
    record.add("barcode", book.barcode);
    record.add("book_id", book.id);
    record.add("call_number", book.call_number);
    record.add("category", book.category);
    record.add("ddc_class", book.ddc_class);
    record.add("ddc_class_name", book.ddc_class_name);
    record.add("ddc_code", book.ddc_code);
    record.add("id", book.id);
    record.add("isbn", book.isbn);
    record.add("publisher", book.publisher);
    record.add("qr_code", book.qr_code);
    record.add("shelf_location", book.shelf_location);
    record.add("title", book.title);
    record.add("total_copies", book.total_copies);
    record.add("year_published", book.year_published);
    return record;
}

ObjectText wire_record(const domain::Member& member) {
    return member_fields(member);
}

ObjectText desk_member_record(const domain::Member& member) {
    ObjectText record = member_fields(member);
    const bool student = member.card.member_type == "student";
    record.add("borrower_id", member.id);
    record.add("borrower_type", member.card.member_type);
    // Only the exact type "student" takes the class; other types take the job title. A student in
    // "VII A" gets "VII A", while a member of another type with the job title "Guru" gets "Guru".
    record.add("class_or_position", student ? member.class_name : member.job_title);
    // This `identifier` is the card number, while the `identifier` of the member inside a loan is
    // the card code. The two keys share a name but not a source.
    record.add("identifier", domain::card_number(member.card));
    return record;
}

ObjectText member_card_record(const domain::Member& member) {
    ObjectText record = member_fields(member);
    record.add("card_code", domain::card_code(member.card));
    record.add("card_number", domain::card_number(member.card));
    // The same choice as `class_or_position` in desk_member_record; change both together, or the
    // card and the desk will describe one member differently.
    record.add("group", member.card.member_type == "student" ? member.class_name : member.job_title);
    return record;
}

ObjectText wire_record(const domain::MemberGroup& group) {
    ObjectText record;
    record.add("member_count", group.member_count);
    record.add("member_type", group.member_type);
    record.add("name", group.name);
    return record;
}

ObjectText scanned_member_record(const domain::Member& member, const std::vector<domain::Loan>& active_loans,
                                 const std::optional<std::string>& lending_blocked_reason, std::int64_t loan_days,
                                 std::int64_t max_books, const std::vector<domain::ClosedDays>& closures_ahead,
                                 const std::vector<domain::Hold>& ready_holds) {
    // The loan days, the quota and the closures are sent as the caller gives them, with no lookup
    // here, so the caller must pass the values that apply to this member.
    ObjectText policy;
    policy.add("closed_days", wire_list(closures_ahead));
    policy.add("loan_duration_days", loan_days);
    policy.add("max_borrow_books", max_books);
    ObjectText record;
    record.add("active_loans", wire_list(active_loans));
    record.add("lending_blocked_reason", lending_blocked_reason);
    record.add("member", desk_member_record(member));
    record.add("policy", policy);
    record.add("ready_holds", wire_list(ready_holds));
    return record;
}

// Sends one loan in two shapes: nested `book` and `member` objects, and flat keys such as
// `book_title` and `member_name` beside them. The nested objects are filled first because each is
// added whole under its key. Values used in both shapes come from the same field or local, so a
// new source for one must be given to the other too.
ObjectText wire_record(const domain::Loan& loan) {
    // The title id is optional, so a loan can lack one; `book.id` and `book_id` both read this one
    // value and agree in that case too.
    const std::optional<std::int64_t>& book_id = loan.title_id;
    // Worked out once and sent twice, as `member.identifier` and as `borrower_identifier`.
    const std::string card_code = domain::card_code(loan.member_card);
    const std::string& member_type = loan.member_card.member_type;
    const std::string& member_code = loan.member_card.member_code;
    ObjectText book;
    book.add("barcode", loan.copy_barcode);
    book.add("call_number", loan.call_number);
    book.add("id", book_id);
    book.add("title", loan.book_title);
    ObjectText member;
    member.add("id", loan.member_id);
    member.add("identifier", card_code);
    member.add("member_code", member_code);
    member.add("member_type", member_type);
    member.add("name", loan.member_name);
    ObjectText record;
    // `extra_fine` goes out as `additional_fine`, so a search for one name does not find the
    // other. The fines are sent side by side as the loan holds them; nothing is summed here.
    record.add("additional_fine", loan.extra_fine);
    record.add("book", book);
    record.add("book_id", book_id);
    record.add("book_title", loan.book_title);
    record.add("borrower_id", loan.member_id);
    record.add("borrower_identifier", card_code);
    record.add("borrower_type", member_type);
    record.add("call_number", loan.call_number);
    record.add("condition", loan.condition);
    record.add("copy_barcode", loan.copy_barcode);
    record.add("days_late", loan.days_late);
    record.add("due_date", loan.due_date);
    record.add("fine_accrued", loan.fine_accrued);
    record.add("fine_amount", loan.fine_amount);
    record.add("fine_paid", loan.fine_paid);
    record.add("id", loan.id);
    record.add("is_overdue", loan.is_overdue);
    record.add("late_fine", loan.late_fine);
    record.add("loan_date", loan.loan_date);
    record.add("member", member);
    record.add("member_code", member_code);
    record.add("member_id", loan.member_id);
    record.add("member_name", loan.member_name);
    record.add("member_type", member_type);
    record.add("renewals", loan.renewals);
    record.add("request_key", loan.request_key);
    record.add("return_date", loan.return_date);
    record.add("status", loan.status);
    return record;
}

// Some keys differ from the fields they come from: `title_id` goes out as `book_id` and `state` as
// `status`, the key that loans and borrow requests use as well.
ObjectText wire_record(const domain::Hold& hold) {
    ObjectText record;
    record.add("book_id", hold.title_id);
    record.add("book_title", hold.book_title);
    record.add("copy_barcode", hold.copy_barcode);
    record.add("held_for_label", domain::hold_owner_label(hold));
    record.add("id", hold.id);
    record.add("member_class", hold.member_class);
    record.add("member_id", hold.member_id);
    record.add("member_name", hold.member_name);
    record.add("member_type", hold.member_type);
    record.add("position", hold.position);
    record.add("queued_at", hold.queued_at);
    record.add("ready_until", hold.ready_until);
    record.add("status", hold.state);
    return record;
}

ObjectText returned_loan_record(const domain::Loan& loan, const std::optional<domain::Hold>& held_for) {
    ObjectText record = wire_record(loan);
    // Both branches add the key, so it is there in each return's answer. The empty case needs its
    // own branch because wire_record takes a Hold, not an optional one.
    if (held_for) {
        record.add("held_for", wire_record(*held_for));
    } else {
        record.add("held_for", nullptr);
    }
    return record;
}

ObjectText decided_request_record(const domain::BorrowRequest& request, const std::optional<domain::Hold>& hold) {
    // The overload for a borrow request is defined further down; the call relies on its
    // declaration in the header.
    ObjectText record = wire_record(request);
    if (hold) {
        record.add("hold", wire_record(*hold));
    } else {
        record.add("hold", nullptr);
    }
    return record;
}

// Like a loan, a request goes out with a nested `book` and flat keys beside it, and its title id
// may be missing in both places. It carries two identifiers that are not interchangeable:
// `borrower_identifier` is the code domain::card_code derives from the card, `member_identifier`
// is the stored member code.
ObjectText wire_record(const domain::BorrowRequest& request) {
    const std::optional<std::int64_t>& book_id = request.title_id;
    ObjectText book;
    book.add("call_number", request.call_number);
    book.add("id", book_id);
    book.add("title", request.book_title);
    ObjectText record;
    record.add("book", book);
    record.add("book_id", book_id);
    record.add("book_title", request.book_title);
    record.add("borrower_id", request.member_id);
    record.add("borrower_identifier", domain::card_code(request.member_card));
    record.add("borrower_name", request.member_name);
    record.add("borrower_type", request.member_card.member_type);
    record.add("created_at", request.created_at);
    record.add("decided_at", request.decided_at);
    record.add("id", request.id);
    record.add("member_identifier", request.member_card.member_code);
    record.add("member_name", request.member_name);
    record.add("nip", request.member_card.nip);
    record.add("nisn", request.member_card.nisn);
    record.add("notes", request.notes);
    record.add("status", request.status);
    return record;
}

// Leaves out the borrower's class, although the copy has it. The copies view and
// scanned_copy_record add it themselves, so adding it here would give the copies view the key
// twice over.
ObjectText wire_record(const domain::BookCopy& copy) {
    ObjectText record;
    record.add("barcode", copy.barcode);
    record.add("borrower_name", copy.borrower_name);
    record.add("due_date", copy.due_date);
    record.add("id", copy.id);
    record.add("status", copy.status);
    return record;
}

ObjectText wire_record(const domain::CopyLoan& loan) {
    ObjectText record;
    record.add("condition", loan.condition);
    record.add("due_date", loan.due_date);
    // This `id` is the loan's, not the copy's.
    record.add("id", loan.loan_id);
    record.add("loan_date", loan.loan_date);
    record.add("member_class", loan.member_class);
    record.add("member_name", loan.member_name);
    record.add("return_date", loan.return_date);
    record.add("status", loan.status);
    return record;
}

// Extends the plain copy record with the borrower's class, the hold the copy is kept for and its
// loans. `kept_for` is added in both branches, as null when there is no hold, so the client can
// read the key without first testing for it.
ObjectText wire_record(const domain::CopyWithHistory& entry) {
    ObjectText record = wire_record(entry.copy);
    record.add("borrower_class", entry.copy.borrower_class);
    if (entry.kept_for) {
        record.add("kept_for", wire_record(*entry.kept_for));
    } else {
        record.add("kept_for", nullptr);
    }
    record.add("loans", wire_list(entry.loans));
    return record;
}

ObjectText wire_record(const domain::CopyStatusAnswer& answer) {
    ObjectText record;
    record.add("charge", answer.charge);
    record.add("copy", wire_record(answer.copy));
    return record;
}

// The list goes out under a key of an object, not as a bare array, as the candidates of a book
// scan do.
ObjectText added_copies_record(const std::vector<domain::BookCopy>& copies) {
    ObjectText record;
    record.add("copies", wire_list(copies));
    return record;
}

// Not interchangeable with wire_record for a copy: this one has the borrower's class and lacks the
// copy's `id`.
ObjectText scanned_copy_record(const domain::BookCopy& copy) {
    ObjectText record;
    record.add("barcode", copy.barcode);
    record.add("borrower_class", copy.borrower_class);
    record.add("borrower_name", copy.borrower_name);
    record.add("due_date", copy.due_date);
    record.add("status", copy.status);
    return record;
}

// The shape of the answer depends on what was scanned. A copy with barcode "B-12" gives
// `copy_barcode` "B-12" both inside `book` and at the top, plus a `copy` object; a title's own
// code gives "" in both places and no `copy` key. Unlike `held_for` or `kept_for`, `copy` and
// `holders` are left out when there is nothing to send, not sent as null, so a client has to test
// for the key.
ObjectText scanned_book_record(const domain::Book& book, const std::optional<domain::BookCopy>& copy,
                               const std::vector<domain::BookCopy>& holders, std::int64_t holds_waiting) {
    const std::string copy_barcode = copy ? copy->barcode : std::string();
    ObjectText title = wire_record(book);
    title.add("copy_barcode", copy_barcode);
    ObjectText record;
    record.add("book", title);
    if (copy) record.add("copy", scanned_copy_record(*copy));
    record.add("copy_barcode", copy_barcode);
    record.add("holds_waiting", holds_waiting);
    // The title's count of available copies is not consulted here; the caller decides whether
    // holders are shown by passing them or an empty list.
    if (!holders.empty()) {
        // wire_list would pick wire_record for these copies, which lacks the borrower's class,
        // hence the explicit function.
        record.add("holders",
                   array_text(holders, [](const domain::BookCopy& held) { return scanned_copy_record(held); }));
    }
    return record;
}

ObjectText book_candidates_record(const std::vector<domain::Book>& books) {
    ObjectText record;
    record.add("candidates", wire_list(books));
    return record;
}

// The name goes out as both `name` and `school_name`, but the code only as `school_code`.
ObjectText wire_record(const domain::School& school) {
    ObjectText record;
    record.add("id", school.id);
    record.add("name", school.name);
    record.add("school_code", school.code);
    record.add("school_name", school.name);
    return record;
}

ObjectText wire_record(const domain::Operator& op) {
    ObjectText record;
    record.add("email", op.email);
    record.add("id", op.id);
    record.add("name", op.name);
    record.add("nip", op.nip);
    // An operator has one role; it is wrapped in a list because the key is a plural one on the
    // wire.
    record.add("roles", text_array({op.role}));
    record.add("username", op.username);
    return record;
}

// The school goes out twice, nested under `school` and as flat keys, both read from the same
// record.
ObjectText verified_school_record(const domain::School& school) {
    ObjectText record;
    record.add("school", wire_record(school));
    record.add("school_code", school.code);
    record.add("school_id", school.id);
    record.add("school_name", school.name);
    return record;
}

ObjectText ping_record(const domain::School& school, std::string_view server_time) {
    ObjectText record;
    record.add("school_id", school.id);
    record.add("server_time", server_time);
    record.add("status", std::string_view("ok"));
    return record;
}

ObjectText health_record(std::string_view server_time) {
    ObjectText record;
    record.add("server_time", server_time);
    record.add("status", std::string_view("ok"));
    return record;
}

// The lifetime comes from the caller, not from `signed_in`, so it must match the token being sent.
// The operator's account goes out as `user`.
ObjectText sign_in_record(const domain::SignedIn& signed_in, std::int64_t expires_in) {
    ObjectText record;
    record.add("expires_in", expires_in);
    record.add("school", wire_record(signed_in.school));
    record.add("token", signed_in.token);
    record.add("token_type", std::string_view("Bearer"));
    record.add("user", wire_record(signed_in.operator_account));
    return record;
}

namespace {

// Each rule under its own key; the keys are checked as they are compiled, as every key is.
template <std::size_t... Rule>
void add_rules(ObjectText& record, domain::LibrarySettings rules, std::index_sequence<Rule...>) {
    (record.add(JsonKey(domain::kSettingRules[Rule].key), *rules.field(domain::kSettingRules[Rule].key)), ...);
}

}  // namespace

ObjectText settings_record(const domain::VersionedSettings& settings) {
    ObjectText record;
    // One index is made for each entry of kSettingRules, so a rule added to that table goes out
    // here without a change to this function. Its key must name a field of LibrarySettings, since
    // add_rules dereferences what `field` gives back for it.
    add_rules(record, settings.rules, std::make_index_sequence<domain::kSettingRules.size()>());
    record.add("time_zone", settings.time_zone);
    record.add("version", settings.version);
    return record;
}

// Loans out, overdue loans, titles and copies each go out under two keys; the members and the two
// fine totals have one. `total_books` counts titles, not copies: two titles with five copies each
// give `total_books` 2 and `total_copies` 10. The two series arrive as finished JSON and are added
// unchanged.
ObjectText dashboard_record(const domain::LibraryFigures& figures, const JsonText& daily_circulation,
                            const JsonText& loans_by_ddc) {
    ObjectText record;
    record.add("active_loans", figures.loans_out);
    record.add("borrowed_count", figures.loans_out);
    record.add("daily_circulation", daily_circulation);
    record.add("loans_by_ddc", loans_by_ddc);
    record.add("overdue_count", figures.overdue_loans);
    record.add("overdue_loans", figures.overdue_loans);
    record.add("total_books", figures.titles);
    record.add("total_copies", figures.copies);
    record.add("total_exemplars", figures.copies);
    record.add("total_fines_collected", figures.fines_collected);
    record.add("total_members", figures.members);
    record.add("total_titles", figures.titles);
    record.add("unpaid_fines_total", figures.fines_unpaid);
    return record;
}

// The series are taken as given and not compared with the report, so the caller must build them
// for the same period and class as the figures. Several figures get longer names on the wire:
// `fines` becomes `fines_charged`, `overdue` becomes `overdue_loans` and `returned` becomes
// `returned_loans`.
ObjectText period_report_record(const domain::PeriodReport& report, const JsonText& daily_circulation,
                                const JsonText& loans_by_ddc) {
    ObjectText record;
    record.add("class_name", report.class_name);
    record.add("daily_circulation", daily_circulation);
    record.add("fines_charged", report.figures.fines);
    record.add("first_day", domain::format_iso_date(report.period.first_day));
    record.add("last_day", domain::format_iso_date(report.period.last_day));
    record.add("loans", report.figures.loans);
    record.add("loans_by_ddc", loans_by_ddc);
    record.add("overdue_loans", report.figures.overdue);
    record.add("returned_loans", report.figures.returned);
    record.add("still_out", report.figures.still_out);
    return record;
}

ObjectText wire_record(const domain::CirculationDay& day) {
    ObjectText record;
    // Sent as the record holds it, unlike the period's first and last day, which pass through
    // format_iso_date.
    record.add("date", day.date);
    record.add("loans", day.loans);
    record.add("returns", day.returns);
    return record;
}

// The key is `class`, a reserved word in C++, so the parameter has another name.
ObjectText class_loans_record(std::string_view main_class, std::string_view label, std::int64_t loans) {
    ObjectText record;
    record.add("class", main_class);
    record.add("label", label);
    record.add("loans", loans);
    return record;
}

namespace {

// Gives the text that clients read for each outcome, so changing a string changes the wire format.
// The switch has no default, which lets a compiler warn when a new enumerator is not handled;
// until it is, such a value would go out as "refused", through the same final return that the
// refused case breaks to. The views point at string literals and so stay valid after the return.
std::string_view outcome_name(domain::BookImportOutcome outcome) {
    switch (outcome) {
        case domain::BookImportOutcome::title_added:
            return "title_added";
        case domain::BookImportOutcome::copies_added:
            return "copies_added";
        case domain::BookImportOutcome::already_imported:
            return "already_imported";
        case domain::BookImportOutcome::refused:
            break;
    }
    return "refused";
}

// The keys are the same whatever the outcome: `reason` is added for rows that were not refused
// too, and `book_id` for rows that were.
ObjectText import_row_record(const domain::BookImportRowResult& row) {
    ObjectText record;
    record.add("row", row.row_number);
    record.add("outcome", outcome_name(row.outcome));
    record.add("book_id", row.title_id);
    record.add("title", row.title);
    record.add("copies", row.copies);
    record.add("reason", row.reason);
    return record;
}

}  // namespace

// The totals are sent as the import counted them and are not recounted from `rows`. Note that
// `copies_added`, `already_imported` and `refused` are numbers here, while the same words appear
// inside `rows` as outcome texts.
ObjectText wire_record(const domain::BookImportResult& result) {
    ObjectText record;
    record.add("titles_added", result.titles_added);
    record.add("copies_added", result.copies_added);
    record.add("titles_with_new_copies", result.titles_with_new_copies);
    record.add("already_imported", result.already_imported);
    record.add("refused", result.refused);
    record.add("rows", array_text(result.rows, import_row_record));
    return record;
}

ObjectText wire_record(const domain::DdcCompletion& completion) {
    ObjectText record;
    record.add("added", completion.added);
    record.add("total", completion.total);
    return record;
}

ObjectText wire_record(const domain::FinePaymentAnswer& answer) {
    ObjectText payment;
    payment.add("amount", answer.payment.amount);
    payment.add("id", answer.payment.id);
    payment.add("operator_name", answer.payment.operator_name);
    payment.add("paid_on", answer.payment.paid_on);
    ObjectText record;
    record.add("payment", payment);
    // Sits beside the payment, not inside it, under the key that the member records also use for
    // their unpaid total.
    record.add("unpaid_fines_total", answer.unpaid_fines_total);
    return record;
}

ObjectText wire_record(const domain::ClosedDays& closed_days) {
    ObjectText record;
    // `last` goes out as `end_date` and `first` as `start_date`; the end is added before the start
    // because the fields go in by key.
    record.add("end_date", domain::format_iso_date(closed_days.last));
    record.add("id", closed_days.id);
    record.add("name", closed_days.name);
    record.add("start_date", domain::format_iso_date(closed_days.first));
    return record;
}

ObjectText deleted_record(std::int64_t id) {
    ObjectText record;
    record.add("id", id);
    return record;
}

// The scope is split into `scope` and `scope_value`, the keys that start_stocktake reads from a
// body, plus a label made for display. The expected, scanned and seen counts are three separate
// figures from the session; none is derived from another here.
ObjectText wire_record(const domain::Stocktake& stocktake) {
    ObjectText record;
    record.add("expected_copies", stocktake.expected_copies);
    record.add("finished_at", stocktake.finished_at);
    record.add("id", stocktake.id);
    record.add("scanned_copies", stocktake.scanned_copies);
    record.add("scope", stocktake.scope.kind);
    record.add("scope_label", domain::stocktake_scope_label(stocktake.scope));
    record.add("scope_value", stocktake.scope.value);
    record.add("seen_copies", stocktake.seen_copies);
    record.add("started_at", stocktake.started_at);
    record.add("status", stocktake.status);
    return record;
}

ObjectText wire_record(const domain::StocktakeCopy& copy) {
    ObjectText record;
    record.add("barcode", copy.barcode);
    record.add("borrower_class", copy.borrower_class);
    record.add("borrower_name", copy.borrower_name);
    record.add("call_number", copy.call_number);
    // Named `copy_id` here, while a plain copy record calls its own id `id`.
    record.add("copy_id", copy.copy_id);
    record.add("ddc_class", copy.ddc_class);
    record.add("due_date", copy.due_date);
    record.add("found", copy.found);
    record.add("out_of_place", copy.out_of_place);
    record.add("shelf_location", copy.shelf_location);
    record.add("status", copy.status);
    record.add("title", copy.title);
    return record;
}

// `scope` and `scope_value` have the names and values a start request needs, so a client can send
// a choice back as it came. The label is made by the same helper as a session's `scope_label`,
// which keeps the two texts alike for one scope.
ObjectText wire_record(const domain::StocktakeScopeChoice& choice) {
    ObjectText record;
    record.add("copies_on_shelf", choice.copies_on_shelf);
    record.add("label", domain::stocktake_scope_label(choice.scope));
    record.add("name", choice.name);
    record.add("scope", choice.scope.kind);
    record.add("scope_value", choice.scope.value);
    return record;
}

// The lists go out as the report sorted them; nothing is moved or filtered here. The handler that
// finishes a stock-take counts `not_seen` for its message, so dropping copies from that list here
// would make the message and the record disagree.
ObjectText wire_record(const domain::StocktakeReport& report) {
    ObjectText record;
    record.add("found", wire_list(report.found));
    record.add("not_seen", wire_list(report.not_seen));
    record.add("on_loan", wire_list(report.on_loan));
    record.add("out_of_place", wire_list(report.out_of_place));
    record.add("stocktake", wire_record(report.stocktake));
    return record;
}

}  // namespace kawira::api
