#include <cstdint>

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/wire_records.hpp"
#include "text/text.hpp"
#include "usecases/fine_payments.hpp"

namespace kawira::api {

http::HttpResponse pay_member_fines(RequestContext& context) {
    const RequestBody body = context.body();
    domain::FinePaymentRequest request;
    request.member_id = path_id(context.path_params.at(0));
    request.operator_id = context.session.operator_id;
    // Any whole number is read here; the domain names the member's unpaid total when it is out of range.
    const auto amount = optional_integer(body, "amount", "Jumlah pembayaran", INT64_MIN, INT64_MAX);
    if (!amount) throw ApiError(ErrorKind::unprocessable, "Jumlah pembayaran wajib diisi.");
    request.amount = *amount;
    // Money changes hands: a payment is only taken with a key, so a repeat can never pay twice.
    const auto key = optional_request_key(body);
    if (!key) throw ApiError(ErrorKind::unprocessable, "Kunci permintaan wajib diisi.");
    request.request_key = *key;
    const domain::FinePaymentAnswer answer = domain::pay_fines(context.db, context.school_id(), request);
    if (answer.repeat) return repeat_envelope(wire_record(answer), "Pembayaran ini sudah tercatat sebelumnya.", 201);
    return envelope(wire_record(answer),
                    "Pembayaran denda " + domain::format_rupiah(answer.payment.amount) + " berhasil dicatat.", 201);
}

}  // namespace kawira::api
