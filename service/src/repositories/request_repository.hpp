/*
 * Declares the storage of borrow requests: a paged list, lookups within one school, the change of
 * status and the insert.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <SQLiteCpp/Database.h>

#include "model/library_records.hpp"
#include "model/page.hpp"

namespace kawira::db {

// Carries no title text or call number, since insert_request takes both from the title. The caller
// supplies the first status and the creation time.
struct NewBorrowRequest {
    std::int64_t school_id = 0;
    std::int64_t member_id = 0;
    std::int64_t title_id = 0;
    std::string notes;
    std::string status;
    std::string created_at;
};

// Newest first; `status` "" for all.
domain::RequestPage list_requests(SQLite::Database& db, std::int64_t school_id, const std::string& status,
                                  std::int64_t offset, std::int64_t limit);
std::optional<domain::BorrowRequest> find_request(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
std::optional<std::string> request_status(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
void set_request_status(SQLite::Database& db, std::int64_t id, const std::string& status);
std::int64_t insert_request(SQLite::Database& db, const NewBorrowRequest& request);

}  // namespace kawira::db
