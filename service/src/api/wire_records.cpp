#include "api/wire_records.hpp"

#include <optional>
#include <string>

#include "domain/member_card.hpp"

namespace kawira::api {
namespace {

template <typename Value>
json nullable(const std::optional<Value>& value) {
    return value ? json(*value) : json(nullptr);
}

}  // namespace

json wire_record(const domain::Book& book) {
    return json{{"id", book.id},
                {"book_id", book.id},
                {"title", book.title},
                {"author", book.author},
                {"publisher", book.publisher},
                {"year_published", book.year_published},
                {"isbn", book.isbn},
                {"call_number", book.call_number},
                {"ddc_code", book.ddc_code},
                {"ddc_class", book.ddc_class},
                {"ddc_class_name", book.ddc_class_name},
                {"category", book.category},
                {"shelf_location", book.shelf_location},
                {"barcode", book.barcode},
                {"qr_code", book.qr_code},
                {"total_copies", book.total_copies},
                {"available_copies", book.available_copies}};
}

json wire_record(const domain::Member& member) {
    const domain::MemberCard& card = member.card;
    return json{{"id", member.id},
                {"member_type", card.member_type},
                {"type", card.member_type},
                {"name", member.name},
                {"email", member.email},
                {"nisn", card.nisn},
                {"nis", card.nis},
                {"class_name", member.class_name},
                {"nip", card.nip},
                {"nik", card.nik},
                {"job_title", member.job_title},
                {"position", member.job_title},
                {"member_code", card.member_code},
                {"photo_url", member.photo_url},
                {"active_loans_count", member.active_loans_count},
                {"unpaid_fines_total", member.unpaid_fines_total}};
}

json desk_member_record(const domain::Member& member) {
    json record = wire_record(member);
    const bool student = member.card.member_type == "student";
    record["borrower_id"] = member.id;
    record["borrower_type"] = member.card.member_type;
    record["identifier"] = domain::card_number(member.card);
    record["class_or_position"] = student ? member.class_name : member.job_title;
    return record;
}

json wire_record(const domain::Loan& loan) {
    const json book_id = nullable(loan.title_id);
    const std::string card_code = domain::card_code(loan.member_card);
    const std::string& member_type = loan.member_card.member_type;
    const std::string& member_code = loan.member_card.member_code;
    return json{{"id", loan.id},
                {"book_id", book_id},
                {"book",
                 {{"id", book_id},
                  {"title", loan.book_title},
                  {"call_number", loan.call_number},
                  {"barcode", loan.copy_barcode}}},
                {"book_title", loan.book_title},
                {"call_number", loan.call_number},
                {"copy_barcode", loan.copy_barcode},
                {"member_id", loan.member_id},
                {"borrower_id", loan.member_id},
                {"member",
                 {{"id", loan.member_id},
                  {"name", loan.member_name},
                  {"member_type", member_type},
                  {"identifier", card_code},
                  {"member_code", member_code}}},
                {"member_name", loan.member_name},
                {"borrower_identifier", card_code},
                {"member_code", member_code},
                {"member_type", member_type},
                {"borrower_type", member_type},
                {"loan_date", loan.loan_date},
                {"due_date", loan.due_date},
                {"return_date", nullable(loan.return_date)},
                {"status", loan.status},
                {"is_overdue", loan.is_overdue},
                {"days_late", loan.days_late},
                {"fine_accrued", loan.fine_accrued},
                {"condition", nullable(loan.condition)},
                {"late_fine", loan.late_fine},
                {"additional_fine", loan.extra_fine},
                {"fine_amount", loan.fine_amount},
                {"fine_paid", loan.fine_paid}};
}

json wire_record(const domain::BorrowRequest& request) {
    const json book_id = nullable(request.title_id);
    return json{{"id", request.id},
                {"created_at", request.created_at},
                {"borrower_id", request.member_id},
                {"borrower_name", request.member_name},
                {"member_name", request.member_name},
                {"borrower_type", request.member_card.member_type},
                {"book_id", book_id},
                {"book", {{"id", book_id}, {"title", request.book_title}, {"call_number", request.call_number}}},
                {"book_title", request.book_title},
                {"notes", request.notes},
                {"status", request.status},
                {"borrower_identifier", domain::card_code(request.member_card)},
                {"member_identifier", request.member_card.member_code},
                {"nisn", request.member_card.nisn},
                {"nip", request.member_card.nip},
                {"decided_at", nullable(request.decided_at)}};
}

}  // namespace kawira::api
