/*
 * Proves that the database answers by running one query and dropping its result.
 */
#include "usecases/health.hpp"

#include "repositories/account_repository.hpp"

namespace kawira::domain {

void check_database(SQLite::Database& db) {
    db::count_schools(db);
}

}  // namespace kawira::domain
