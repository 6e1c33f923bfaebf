/*
 * Records fine payments and keeps track of how much of each loan's fine has been settled. A
 * payment row and the settlement of loans are separate writes: inserting a payment touches no
 * loan, and settling a fine does not mention the payment. A caller spreads a payment by walking
 * the owed fines, oldest first, and settling a part of each, and should do so in one transaction
 * with the insert so that the two cannot drift apart.
 */
#include "repositories/fine_payment_repository.hpp"

#include "storage/prepared_statement.hpp"

#include "model/calendar.hpp"

namespace kawira::db {
namespace {

constexpr const char* kPaymentSelect =
    "SELECT id, member_id, amount, paid_on, operator_name FROM fine_payments WHERE school_id = ? ";

// Steps the query itself, so it must be handed one that is bound but not yet stepped. It reads a
// single row, in the column order of the SELECT above.
std::optional<domain::FinePayment> payment_from(PreparedStatement& query) {
    if (!query.executeStep()) return std::nullopt;
    return domain::FinePayment{query.getColumn(0).getInt64(), query.getColumn(1).getInt64(),
                               query.getColumn(2).getInt64(), query.getColumn(3).getString(),
                               query.getColumn(4).getString()};
}

}  // namespace

std::int64_t insert_fine_payment(SQLite::Database& db, const NewFinePayment& payment) {
    PreparedStatement insert(db,
                             "INSERT INTO fine_payments (school_id, member_id, amount, paid_on, operator_id, "
                             "operator_name, request_key, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, payment.school_id);
    insert.bind(2, payment.member_id);
    insert.bind(3, payment.amount);
    insert.bind(4, payment.paid_on);
    // An operator id of 0 means there is none and is stored as NULL; bind() with just an index
    // binds NULL. The operator's name is stored either way.
    if (payment.operator_id != 0) {
        insert.bind(5, payment.operator_id);
    } else {
        insert.bind(5);
    }
    insert.bind(6, payment.operator_name);
    // A payment without a key stores NULL, which no `request_key = ?` lookup matches, so keyless
    // payments are not mistaken for one another.
    if (payment.request_key) {
        insert.bind(7, *payment.request_key);
    } else {
        insert.bind(7);
    }
    insert.bind(8, domain::now_iso_timestamp());
    insert.exec();
    return db.getLastInsertRowid();
}

std::optional<domain::FinePayment> find_fine_payment(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    PreparedStatement query(db, std::string(kPaymentSelect) + "AND id = ?");
    query.bind(1, school_id);
    query.bind(2, id);
    return payment_from(query);
}

std::optional<domain::FinePayment> find_keyed_fine_payment(SQLite::Database& db, std::int64_t school_id,
                                                           const std::string& request_key) {
    PreparedStatement query(db, std::string(kPaymentSelect) + "AND request_key = ?");
    query.bind(1, school_id);
    query.bind(2, request_key);
    return payment_from(query);
}

std::vector<OwedFine> owed_fines(SQLite::Database& db, std::int64_t member_id) {
    // What is owed is the rest after earlier part payments: a fine of 5000 with 2000 settled is
    // listed with 3000.
    PreparedStatement query(db,
                            "SELECT id, fine_amount - fine_settled FROM loans "
                            "WHERE member_id = ? AND fine_paid = 0 AND fine_amount > 0 ORDER BY return_date, id");
    query.bind(1, member_id);
    std::vector<OwedFine> fines;
    while (query.executeStep()) fines.push_back(OwedFine{query.getColumn(0).getInt64(), query.getColumn(1).getInt64()});
    return fines;
}

void settle_fine(SQLite::Database& db, std::int64_t loan_id, std::int64_t amount) {
    // Both assignments see the row as it was before the update, which is why ?2 is added in each.
    // With a fine of 5000 and 2000 settled, an amount of 1000 gives 3000 and leaves it unpaid; an
    // amount of 3000 gives 5000 and sets fine_paid to 1. The amount is not capped here, so the
    // caller has to keep it within what is owed.
    PreparedStatement update(db,
                             "UPDATE loans SET fine_settled = fine_settled + ?2, "
                             "fine_paid = (fine_settled + ?2 >= fine_amount) WHERE id = ?1");
    update.bind(1, loan_id);
    update.bind(2, amount);
    update.exec();
}

}  // namespace kawira::db
