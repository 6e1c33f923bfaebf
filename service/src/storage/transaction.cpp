#include "storage/transaction.hpp"

#include <SQLiteCpp/Exception.h>

#include "storage/prepared_statement.hpp"

namespace kawira::db {

Transaction::Transaction(SQLite::Database& db, Begin begin) : db_(db) {
    PreparedStatement(db_, begin == Begin::immediate ? "BEGIN IMMEDIATE" : "BEGIN").exec();
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        PreparedStatement(db_, "ROLLBACK").exec();
    } catch (const SQLite::Exception&) {
        // SQLite has rolled back already when an error ended the transaction
    }
}

void Transaction::commit() {
    PreparedStatement(db_, "COMMIT").exec();
    open_ = false;
}

}  // namespace kawira::db
