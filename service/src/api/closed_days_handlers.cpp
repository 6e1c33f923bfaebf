/*
 * Lists, adds, changes and removes a school's closed days. Adding and changing read the body
 * through the same function, so both hold a period to the same date rules, and every change passes
 * the session's operator to the domain along with the school.
 */
#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/wire_records.hpp"
#include "model/calendar.hpp"
#include "usecases/closed_days.hpp"

namespace kawira::api {
namespace {

domain::Date required_date(const RequestBody& body, const char* key, std::string_view label) {
    const std::string text = required_text(body, key, label);
    const auto date = domain::parse_iso_date(text);
    // The length test holds the text to the ten characters of YYYY-MM-DD, whatever longer form the
    // parser might take.
    if (!date || text.size() != 10) {
        throw ApiError(ErrorKind::unprocessable,
                       std::string(label) + " harus tanggal yang benar berformat YYYY-MM-DD (tahun 1900-2100).");
    }
    return *date;
}

// A single day is sent without an end date, or with the start date as its end.
domain::ClosedDays closed_days_entry(const RequestBody& body) {
    domain::ClosedDays entry;
    // A missing name goes on as empty text for the domain to judge.
    entry.name = optional_text(body, "name", "Nama hari libur").value_or("");
    entry.first = required_date(body, "start_date", "Tanggal mulai");
    const auto end = optional_text(body, "end_date", "Tanggal selesai");
    // The end is first read as optional to learn whether it was sent, then read again under the
    // strict date rules. Without it the period is one day long, with first and last equal.
    entry.last = end && !end->empty() ? required_date(body, "end_date", "Tanggal selesai") : entry.first;
    return entry;
}

}  // namespace

http::HttpResponse list_closed_days(RequestContext& context) {
    return envelope(wire_list(domain::school_closed_days(context.db, context.school_id())));
}

http::HttpResponse create_closed_days(RequestContext& context) {
    const domain::ClosedDaysAnswer answer = domain::add_closed_days(
        context.db, context.school_id(), context.session.operator_id, closed_days_entry(context.body()));
    // A repeat keeps the 201 of the first answer; only the message differs.
    if (answer.repeat) {
        return repeat_envelope(wire_record(answer.closed_days), "Hari libur ini sudah tercatat sebelumnya.", 201);
    }
    return envelope(wire_record(answer.closed_days), "Hari libur berhasil ditambahkan.", 201);
}

http::HttpResponse update_closed_days(RequestContext& context) {
    domain::ClosedDays entry = closed_days_entry(context.body());
    // The path alone decides which entry is changed; an id in the body is not read.
    entry.id = path_id(context.path_params.at(0));
    return envelope(
        wire_record(domain::change_closed_days(context.db, context.school_id(), context.session.operator_id, entry)),
        "Hari libur berhasil diperbarui.");
}

http::HttpResponse delete_closed_days(RequestContext& context) {
    const std::int64_t id = path_id(context.path_params.at(0));
    domain::remove_closed_days(context.db, context.school_id(), context.session.operator_id, id);
    return envelope(deleted_record(id), "Hari libur berhasil dihapus.");
}

}  // namespace kawira::api
