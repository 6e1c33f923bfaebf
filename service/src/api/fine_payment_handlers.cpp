#include <cstdint>

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "text/text.hpp"
#include "usecases/fine_payments.hpp"

namespace kawira::api {
namespace {

ObjectText payment_answer(const domain::FinePaymentAnswer& answer) {
    ObjectText payment;
    payment.add("id", answer.payment.id);
    payment.add("amount", answer.payment.amount);
    payment.add("paid_on", answer.payment.paid_on);
    payment.add("operator_name", answer.payment.operator_name);
    ObjectText data;
    data.add("payment", payment);
    data.add("unpaid_fines_total", answer.unpaid_fines_total);
    return data;
}

}  // namespace

http::HttpResponse pay_member_fines(RequestContext& context) {
    const json body = context.body();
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
    if (answer.repeat) return repeat_envelope(payment_answer(answer), "Pembayaran ini sudah tercatat sebelumnya.", 201);
    return envelope(payment_answer(answer),
                    "Pembayaran denda " + domain::format_rupiah(answer.payment.amount) + " berhasil dicatat.", nullptr,
                    201);
}

}  // namespace kawira::api
