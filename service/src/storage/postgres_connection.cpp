#include "storage/postgres_connection.hpp"

#include <array>
#include <charconv>

namespace kawira::db::pg {
namespace {

constexpr std::array kSchemes{std::string_view("postgresql://"), std::string_view("postgres://")};

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Notices (an index that already exists, say) are not the operator's business.
void ignore_notice(void*, const char*) {}

}  // namespace

bool is_postgres_url(std::string_view location) {
    for (std::string_view scheme : kSchemes) {
        if (location.starts_with(scheme)) return true;
    }
    return false;
}

std::string redacted_url(std::string_view url) {
    std::string text(url);
    // The user-info part: scheme://user:password@host…, up to the last "@"
    // before the parameters, so that a password written with "/" or "@" in
    // it (not percent-encoded) is hidden whole too.
    if (const auto scheme_end = text.find("://"); scheme_end != std::string::npos) {
        const auto authority = scheme_end + 3;
        const auto parameters = text.find('?', authority);
        const auto at = text.rfind('@', parameters == std::string::npos ? text.size() : parameters);
        if (at != std::string::npos && at >= authority) {
            const auto colon = text.find(':', authority);
            if (colon != std::string::npos && colon < at) text.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // …and a password given as a parameter: ?password=…&…
    for (auto key = text.find("password="); key != std::string::npos; key = text.find("password=", key + 1)) {
        if (key > 0 && text[key - 1] != '?' && text[key - 1] != '&') continue;
        const auto value = key + 9;
        const auto value_end = text.find('&', value);
        text.replace(value, (value_end == std::string::npos ? text.size() : value_end) - value, "***");
    }
    return text;
}

std::int64_t Result::integer(int row, int column) const {
    const char* value = PQgetvalue(result_.get(), row, column);
    const char* end = value + PQgetlength(result_.get(), row, column);
    std::int64_t number = 0;
    const auto [stop, error] = std::from_chars(value, end, number);
    if (error != std::errc() || stop != end) throw PostgresError("not a whole number: " + std::string(value), "");
    return number;
}

Connection::Connection(const std::string& url) : redacted_(redacted_url(url)) {
    // The address's own settings come first; the ones after it override them.
    const std::array<const char*, 4> keys{"dbname", "client_encoding", "application_name", nullptr};
    const std::array<const char*, 4> values{url.c_str(), "UTF8", "kawira-service", nullptr};
    connection_.reset(PQconnectdbParams(keys.data(), values.data(), 1));
    if (!connection_) throw PostgresError("PostgreSQL " + redacted_ + ": out of memory", "");
    if (PQstatus(connection_.get()) != CONNECTION_OK) {
        throw PostgresError("PostgreSQL " + redacted_ + ": " + trimmed(PQerrorMessage(connection_.get())), "08006");
    }
    PQsetNoticeProcessor(connection_.get(), ignore_notice, nullptr);
    exec("SET synchronous_commit TO on");
}

Result Connection::exec(const std::string& sql, const std::vector<Parameter>& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const Parameter& parameter : parameters) values.push_back(parameter ? parameter->c_str() : nullptr);
    return checked(PQexecParams(connection_.get(), sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                nullptr, nullptr, 0),
                   sql);
}

void Connection::exec_script(const char* sql) {
    checked(PQexec(connection_.get(), sql), "schema");
}

void Connection::copy_in(const std::string& copy_statement,
                         const std::function<void(const std::function<void(std::string_view)>&)>& fill) {
    Result started(PQexec(connection_.get(), copy_statement.c_str()));
    if (started.status() != PGRES_COPY_IN) fail(started.native(), copy_statement);
    PGconn* connection = connection_.get();
    try {
        fill([this, connection, &copy_statement](std::string_view chunk) {
            if (PQputCopyData(connection, chunk.data(), static_cast<int>(chunk.size())) != 1) {
                fail(nullptr, copy_statement);
            }
        });
    } catch (...) {
        // Ends the copy as failed, so the connection can still roll back.
        PQputCopyEnd(connection, "the rows could not be read");
        while (PGresult* rest = PQgetResult(connection)) PQclear(rest);
        throw;
    }
    if (PQputCopyEnd(connection, nullptr) != 1) fail(nullptr, copy_statement);
    checked(PQgetResult(connection), copy_statement);
    while (PGresult* rest = PQgetResult(connection)) PQclear(rest);
}

void Connection::copy_out(const std::string& copy_statement, const std::function<void(std::string_view)>& row) {
    Result started(PQexec(connection_.get(), copy_statement.c_str()));
    if (started.status() != PGRES_COPY_OUT) fail(started.native(), copy_statement);
    for (;;) {
        char* buffer = nullptr;
        const int length = PQgetCopyData(connection_.get(), &buffer, 0);
        if (length == -1) break;
        if (length < 0) fail(nullptr, copy_statement);
        const std::unique_ptr<char, void (*)(void*)> owned(buffer, PQfreemem);
        row(std::string_view(buffer, static_cast<std::size_t>(length)));
    }
    checked(PQgetResult(connection_.get()), copy_statement);
    while (PGresult* rest = PQgetResult(connection_.get())) PQclear(rest);
}

void Connection::fail(const PGresult* result, const std::string& doing) const {
    std::string sqlstate;
    std::string message = PQerrorMessage(connection_.get());
    if (result != nullptr) {
        if (const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE)) sqlstate = code;
        if (const char* text = PQresultErrorMessage(result); *text != '\0') message = text;
    }
    throw PostgresError("PostgreSQL " + redacted_ + ": " + trimmed(message) + " (" + doing.substr(0, 80) + ")",
                        sqlstate);
}

Result Connection::checked(PGresult* result, const std::string& doing) const {
    Result owned(result);
    const ExecStatusType status = result == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, doing);
    return owned;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.exec("BEGIN");
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        connection_.exec("ROLLBACK");
    } catch (const PostgresError&) {
        // The connection is gone; the server has rolled the transaction back already.
    }
}

// A transaction in which a statement failed answers COMMIT by rolling back,
// without an error: that must not pass for a commit.
void Transaction::commit() {
    const Result ended = connection_.exec("COMMIT");
    open_ = false;
    if (ended.command_tag() != "COMMIT") {
        throw PostgresError("PostgreSQL " + connection_.redacted() + ": the transaction had failed and was rolled back",
                            "40000");
    }
}

}  // namespace kawira::db::pg
