#include "usecases/requests.hpp"

#include "storage/write_transaction.hpp"

#include "model/domain_error.hpp"
#include "repositories/request_repository.hpp"

namespace kawira::domain {

RequestPage find_requests(SQLite::Database& db, std::int64_t school_id, const std::string& status, std::int64_t offset,
                          std::int64_t limit) {
    if (!status.empty() && status != "pending" && status != "approved" && status != "rejected" &&
        status != "cancelled") {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Status reservasi harus pending, approved, rejected atau cancelled.");
    }
    return db::list_requests(db, school_id, status, offset, limit);
}

BorrowRequest decide_request(SQLite::Database& db, std::int64_t school_id, std::int64_t id, const std::string& status) {
    // A decision either way; the other states are the member's own doing.
    if (status != "approved" && status != "rejected") {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Status reservasi hanya dapat diubah menjadi approved atau rejected.");
    }
    db::WriteTransaction transaction(db);
    const auto current = db::request_status(db, school_id, id);
    if (!current) throw DomainError(DomainErrorKind::not_found, "Reservasi tidak ditemukan.");
    if (*current != "pending") {
        throw DomainError(DomainErrorKind::conflict, "Reservasi ini sudah diproses sebelumnya (status: " + *current +
                                                         "); hanya reservasi yang menunggu yang dapat diubah.");
    }
    db::set_request_status(db, id, status);
    BorrowRequest request = *db::find_request(db, school_id, id);  // found above, same transaction
    transaction.commit();
    return request;
}

}  // namespace kawira::domain
