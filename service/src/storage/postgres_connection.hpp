#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <libpq-fe.h>

namespace kawira::db::pg {

// A database named by a postgresql:// (or postgres://) address is a
// PostgreSQL server's; anything else names a SQLite file.
bool is_postgres_url(std::string_view location);

// The address with any password in it replaced by "***", the only form that
// goes into a log line or a message: libpq also takes the password from
// PGPASSWORD or PGPASSFILE, which are never shown at all.
std::string redacted_url(std::string_view url);

// A failed connection or statement; `sqlstate` is PostgreSQL's five-character
// code ("23505" for a unique key), empty when the server gave none.
class PostgresError : public std::runtime_error {
public:
    PostgresError(const std::string& message, std::string sqlstate)
        : std::runtime_error(message), sqlstate_(std::move(sqlstate)) {}
    const std::string& sqlstate() const { return sqlstate_; }

private:
    std::string sqlstate_;
};

// One answer of the server, freed with it.
class Result {
public:
    explicit Result(PGresult* result) : result_(result) {}

    int rows() const { return PQntuples(result_.get()); }
    bool is_null(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
    std::int64_t integer(int row, int column) const;

    ExecStatusType status() const { return PQresultStatus(result_.get()); }
    std::string command_tag() const { return PQcmdStatus(result_.get()); }
    const PGresult* native() const { return result_.get(); }

private:
    struct Free {
        void operator()(PGresult* result) const { PQclear(result); }
    };
    std::unique_ptr<PGresult, Free> result_;
};

// A value bound to $1, $2, … as text; none binds NULL.
using Parameter = std::optional<std::string>;

// One session with the server, closed with it. Every statement that carries
// a value binds it; commits wait for the server's WAL flush
// (synchronous_commit on, whatever the server's default), so a write that is
// answered survives a crash of the server.
class Connection {
public:
    explicit Connection(const std::string& url);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Result exec(const std::string& sql, const std::vector<Parameter>& parameters = {});

    // Several statements without values, as a schema step is written.
    void exec_script(const char* sql);

    // COPY … FROM STDIN: `fill` is called with a sink that sends one chunk of
    // COPY text; the copy ends when `fill` returns.
    void copy_in(const std::string& copy_statement,
                 const std::function<void(const std::function<void(std::string_view)>&)>& fill);

    // COPY … TO STDOUT: each row's COPY text, newline included, in the order the server sends it.
    void copy_out(const std::string& copy_statement, const std::function<void(std::string_view)>& row);

    const std::string& redacted() const { return redacted_; }

private:
    [[noreturn]] void fail(const PGresult* result, const std::string& doing) const;
    Result checked(PGresult* result, const std::string& doing) const;

    struct Finish {
        void operator()(PGconn* connection) const { PQfinish(connection); }
    };
    std::unique_ptr<PGconn, Finish> connection_;
    std::string redacted_;
};

// BEGIN … COMMIT, rolled back unless committed; the destructor never throws.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace kawira::db::pg
