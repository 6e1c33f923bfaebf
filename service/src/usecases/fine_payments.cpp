/*
 * Records payments of fines and keeps the loans' unpaid amounts in step with them. A payment at
 * the desk is checked against what the member owes, spread over the owed loan fines and then
 * stored, all in one write transaction. A fine paid at the return takes the shorter path, which
 * only stores the payment and leaves the loan to the caller.
 */
#include "usecases/fine_payments.hpp"

#include <algorithm>

#include "storage/write_transaction.hpp"

#include "model/domain_error.hpp"
#include "repositories/account_repository.hpp"
#include "repositories/fine_payment_repository.hpp"
#include "repositories/member_repository.hpp"
#include "text/text.hpp"
#include "usecases/school_day.hpp"

namespace kawira::domain {
namespace {

std::int64_t insert_payment(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id, std::int64_t amount,
                            Date paid_on, std::int64_t operator_id, std::optional<std::string> request_key) {
    // The operator's name is kept with the payment, so the record reads the
    // same after the account is renamed or removed.
    const auto author = db::find_operator(db, school_id, operator_id);
    // An operator that is not found does not stop the payment: it is stored with id 0 and an empty
    // name.
    return db::insert_fine_payment(
        db, db::NewFinePayment{school_id, member_id, amount, format_iso_date(paid_on), author ? author->id : 0,
                               author ? author->name : std::string(), std::move(request_key)});
}

// Read afresh at each call, so after settling it gives the reduced total. A member not found
// counts as owing 0.
std::int64_t unpaid_total(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id) {
    const auto member = db::find_member(db, school_id, member_id);
    return member ? member->unpaid_fines_total : 0;
}

}  // namespace

FinePaymentAnswer pay_fines(SQLite::Database& db, std::int64_t school_id, const FinePaymentRequest& request) {
    db::WriteTransaction transaction(db);
    // Comes before the checks on the debt, because the first sending has already lowered it: a
    // resent payment in full would otherwise be refused as nothing owed.
    if (const auto earlier = db::find_keyed_fine_payment(db, school_id, request.request_key)) {
        if (earlier->member_id != request.member_id || earlier->amount != request.amount) {
            throw DomainError(DomainErrorKind::conflict, "Kunci permintaan ini sudah dipakai untuk pembayaran lain.");
        }
        return FinePaymentAnswer{*earlier, unpaid_total(db, school_id, request.member_id), true};
    }
    const auto member = db::find_member(db, school_id, request.member_id);
    if (!member) throw DomainError(DomainErrorKind::not_found, "Anggota tidak ditemukan.");
    const std::int64_t owed = member->unpaid_fines_total;
    // Handled apart from the range check below, whose message would otherwise offer an amount
    // between 1 and 0.
    if (owed == 0) {
        throw DomainError(DomainErrorKind::invalid_input,
                          member->name + " tidak memiliki denda belum lunas (" + format_rupiah(0) + ").");
    }
    if (request.amount < 1 || request.amount > owed) {
        throw DomainError(DomainErrorKind::invalid_input, "Jumlah pembayaran harus antara " + format_rupiah(1) +
                                                              " dan " + format_rupiah(owed) + ", denda belum lunas " +
                                                              member->name + ".");
    }
    // With fines of 3000 and 5000 owed and 4000 paid, the first is settled with 3000 and the
    // second with the remaining 1000, leaving 4000 owed. The upper limit checked above is what
    // lets `left` reach 0, provided the owed fines add up to the member's total.
    std::int64_t left = request.amount;
    for (const db::OwedFine& fine : db::owed_fines(db, request.member_id)) {
        if (left == 0) break;
        const std::int64_t settled = std::min(left, fine.owed);
        db::settle_fine(db, fine.loan_id, settled);
        left -= settled;
    }
    const std::int64_t payment_id =
        insert_payment(db, school_id, request.member_id, request.amount, school_today(db, school_id),
                       request.operator_id, request.request_key);
    FinePaymentAnswer answer{*db::find_fine_payment(db, school_id, payment_id),
                             unpaid_total(db, school_id, request.member_id), false};
    transaction.commit();
    return answer;
}

// Does not settle any loan fine and takes no request key; a repeated call would record a second
// payment, so the caller must detect repeats.
void record_paid_fine_within(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id, std::int64_t amount,
                             Date paid_on, std::int64_t operator_id) {
    insert_payment(db, school_id, member_id, amount, paid_on, operator_id, std::nullopt);
}

}  // namespace kawira::domain
