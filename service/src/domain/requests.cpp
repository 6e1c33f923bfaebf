/*
 * Moves a borrow request out of "pending" once. The status is read, checked and written in one
 * write transaction, so two operators deciding at the same time cannot both succeed.
 */
#include "domain/requests.hpp"

#include "db/write_transaction.hpp"

#include "db/request_repository.hpp"
#include "domain/domain_error.hpp"

namespace kawira::domain {

BorrowRequest decide_request(SQLite::Database& db, std::int64_t school_id, std::int64_t id, const std::string& status) {
    db::WriteTransaction transaction(db);
    const auto current = db::request_status(db, school_id, id);
    if (!current) throw DomainError(DomainErrorKind::not_found, "Reservasi tidak ditemukan.");
    if (*current != "pending") {
        throw DomainError(DomainErrorKind::conflict, "Reservasi ini sudah diproses sebelumnya (status: " + *current +
                                                         "); hanya reservasi yang menunggu yang dapat diubah.");
    }
    // The update names only the id; the lookup above has already tied it to the school.
    db::set_request_status(db, id, status);
    BorrowRequest request = *db::find_request(db, school_id, id);  // found above, same transaction
    transaction.commit();
    return request;
}

}  // namespace kawira::domain
