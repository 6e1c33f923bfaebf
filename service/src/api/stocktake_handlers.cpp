/*
 * Answers the requests that list, start, scan, pause, resume, report on and finish a stock-take.
 * Each handler checks its input, calls the domain function with the session's school, and wraps
 * the result through wire_record or wire_list. Where the domain marks a result as a repeat, the
 * answer goes out through repeat_envelope instead of envelope, with the same kind of record, so a
 * client that sends a request twice still gets the current data.
 */
#include <cstdint>
#include <string>

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/wire_records.hpp"
#include "text/text.hpp"
#include "usecases/stocktake.hpp"

namespace kawira::api {
namespace {

// Expects the route to carry the stock-take's id as its first path parameter.
std::int64_t stocktake_id(const RequestContext& context) {
    return path_id(context.path_params.at(0));
}

// Shared by pause and resume: a repeat keeps the message of the first answer and differs only in
// its envelope.
http::HttpResponse change_envelope(const domain::StocktakeChange& change, const std::string& message) {
    if (change.repeat) return repeat_envelope(wire_record(change.stocktake), message, 200);
    return envelope(wire_record(change.stocktake), message);
}

}  // namespace

http::HttpResponse list_stocktake_scopes(RequestContext& context) {
    return envelope(wire_list(domain::stocktake_scope_choices(context.db, context.school_id())));
}

http::HttpResponse list_stocktakes(RequestContext& context) {
    return envelope(wire_list(domain::unfinished_stocktakes(context.db, context.school_id())));
}

http::HttpResponse start_stocktake(RequestContext& context) {
    const RequestBody body = context.body();
    domain::StocktakeStart start;
    start.scope.kind = required_text(body, "scope", "Cakupan stok opname");
    start.scope.value = domain::trim(required_text(body, "scope_value", "Kelas DDC atau rak"));
    // The value is trimmed first, so one made of spaces counts as missing here.
    if (start.scope.value.empty()) throw ApiError(ErrorKind::unprocessable, "Kelas DDC atau rak wajib diisi.");
    // Without a key a start repeated after a lost answer would be refused as already running.
    const auto key = optional_request_key(body);
    if (!key) throw ApiError(ErrorKind::unprocessable, "Kunci permintaan wajib diisi.");
    start.request_key = *key;
    start.operator_id = context.session.operator_id;
    const domain::StartedStocktake started = domain::start_stocktake(context.db, context.school_id(), start);
    const std::string message = "Stok opname " + domain::stocktake_scope_label(started.stocktake.scope) + " dimulai.";
    // A repeated start keeps the 201 of the first one, unlike a repeated scan, pause, resume or
    // finish, which answers 200.
    if (started.repeat) return repeat_envelope(wire_record(started.stocktake), message, 201);
    return envelope(wire_record(started.stocktake), message, 201);
}

http::HttpResponse show_stocktake(RequestContext& context) {
    const std::int64_t id = stocktake_id(context);
    ObjectText record;
    record.add("scans", wire_list(domain::stocktake_scans(context.db, context.school_id(), id)));
    record.add("stocktake", wire_record(domain::stocktake(context.db, context.school_id(), id)));
    return envelope(record);
}

http::HttpResponse scan_stocktake_copy(RequestContext& context) {
    const std::string code = domain::trim(required_text(context.body(), "code", "Kode eksemplar"));
    // Checked before the id in the path is read, so an empty code is reported first.
    if (code.empty()) throw ApiError(ErrorKind::unprocessable, "Kode eksemplar wajib diisi.");
    const domain::StocktakeScan scan =
        domain::scan_stocktake_copy(context.db, context.school_id(), stocktake_id(context), code);
    ObjectText record;
    record.add("copy", wire_record(scan.copy));
    record.add("stocktake", wire_record(scan.stocktake));
    // Scanning a copy again counts it once; the answer says so, as the first one did not.
    if (scan.repeat) {
        return repeat_envelope(record, "Eksemplar " + scan.copy.barcode + " sudah dipindai dalam sesi ini.", 200);
    }
    // A first scan answers 201 with no message; the message belongs to the repeat above.
    return envelope(record, {}, 201);
}

http::HttpResponse pause_stocktake(RequestContext& context) {
    return change_envelope(domain::pause_stocktake(context.db, context.school_id(), stocktake_id(context)),
                           "Stok opname dijeda.");
}

http::HttpResponse resume_stocktake(RequestContext& context) {
    return change_envelope(domain::resume_stocktake(context.db, context.school_id(), stocktake_id(context)),
                           "Stok opname dilanjutkan.");
}

http::HttpResponse stocktake_report(RequestContext& context) {
    return envelope(wire_record(domain::stocktake_report(context.db, context.school_id(), stocktake_id(context))));
}

http::HttpResponse finish_stocktake(RequestContext& context) {
    const domain::FinishedStocktake finished =
        domain::finish_stocktake(context.db, context.school_id(), stocktake_id(context));
    // The number is the length of the report's `not_seen` list, so message and record agree: three
    // copies in the list give "3 eksemplar". It is built before the repeat check because both
    // answers use it.
    const std::string message = "Stok opname selesai; " + std::to_string(finished.report.not_seen.size()) +
                                " eksemplar tidak ditemukan dicatat hilang.";
    if (finished.repeat) return repeat_envelope(wire_record(finished.report), message, 200);
    return envelope(wire_record(finished.report), message);
}

}  // namespace kawira::api
