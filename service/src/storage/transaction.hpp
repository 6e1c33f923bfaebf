#pragma once

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// BEGIN … COMMIT, rolled back unless committed. The three statements come
// from the leased connection's statement cache: parsed again for every
// request, as `exec` does, they cost more than a ping's own lookup.
class Transaction {
public:
    enum class Begin { deferred, immediate };

    Transaction(SQLite::Database& db, Begin begin);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    SQLite::Database& db_;
    bool open_ = true;
};

}  // namespace kawira::db
