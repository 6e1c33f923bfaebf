#include "db/write_transaction.hpp"

namespace kawira::db {
namespace {

std::mutex& writers() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

WriteTransaction::WriteTransaction(SQLite::Database& db)
    : lock_(writers()), transaction_(db, SQLite::TransactionBehavior::IMMEDIATE) {}

}  // namespace kawira::db
