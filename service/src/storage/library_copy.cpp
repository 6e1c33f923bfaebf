#include "storage/library_copy.hpp"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <set>

#include "storage/postgres_schema.hpp"

namespace kawira::db {
namespace {

struct KeyColumn {
    const char* name;
    bool text;  // ordered byte by byte on both sides: SQLite's BINARY, PostgreSQL's "C"
};

struct TableSpec {
    const char* name;
    std::vector<KeyColumn> key;
    bool identity = false;  // an id column whose sequence must start past the copied ids
};

const std::vector<TableSpec>& table_specs() {
    static const std::vector<TableSpec> specs{
        {"schools", {{"id", false}}, true},
        {"operators", {{"id", false}}, true},
        {"sessions", {{"token_digest", true}}},
        {"members", {{"id", false}}, true},
        {"titles", {{"id", false}}, true},
        {"copies", {{"id", false}}, true},
        {"loans", {{"id", false}}, true},
        {"borrow_requests", {{"id", false}}, true},
        {"settings", {{"school_id", false}, {"key", true}}},
        {"ddc_classes", {{"school_id", false}, {"code", true}}},
        {"fine_payments", {{"id", false}}, true},
        {"imported_book_rows", {{"school_id", false}, {"file_key", true}, {"row_number", false}}},
        {"closed_days", {{"id", false}}, true},
        {"stocktakes", {{"id", false}}, true},
        {"stocktake_scans", {{"id", false}}, true},
        {"stocktake_missing", {{"stocktake_id", false}, {"copy_id", false}}},
        {"holds", {{"id", false}}, true},
        {"sign_in_login_windows", {{"school_id", false}, {"login_key", true}}},
        {"sign_in_login_failures", {{"school_id", false}, {"login_key", true}, {"peer", true}}},
        {"sign_in_peer_windows", {{"peer", true}}},
        {"sign_in_checks", {{"id", false}}, true},
    };
    return specs;
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string column_list(const std::vector<std::string>& columns) {
    std::string list;
    for (const std::string& column : columns) list += (list.empty() ? "" : ", ") + quoted(column);
    return list;
}

std::string order_by(const TableSpec& table, bool postgres) {
    std::string order;
    for (const KeyColumn& column : table.key) {
        order += (order.empty() ? "" : ", ") + quoted(column.name);
        if (postgres && column.text) order += " COLLATE \"C\"";
    }
    return order;
}

// The columns in SQLite's order, which both sides' rows are written in.
std::vector<std::string> sqlite_columns(SQLite::Database& db, const std::string& table) {
    std::vector<std::string> columns;
    SQLite::Statement info(db, "SELECT name FROM pragma_table_info(?) ORDER BY cid");
    info.bind(1, table);
    while (info.executeStep()) columns.push_back(info.getColumn(0).getString());
    return columns;
}

void require_same_columns(pg::Connection& target, const std::string& table, const std::vector<std::string>& columns) {
    const pg::Result found = target.exec(
        "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
        "AND table_name = $1",
        {table});
    std::set<std::string> theirs;
    for (int row = 0; row < found.rows(); ++row) theirs.insert(found.text(row, 0));
    if (theirs != std::set<std::string>(columns.begin(), columns.end())) {
        throw std::runtime_error("tabel " + table + " tidak berkolom sama di SQLite dan PostgreSQL");
    }
}

// COPY's text form of one value.
void append_value(std::string& line, const char* value) {
    for (const char* c = value; *c != '\0'; ++c) {
        switch (*c) {
            case '\\':
                line += "\\\\";
                break;
            case '\b':
                line += "\\b";
                break;
            case '\f':
                line += "\\f";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\v':
                line += "\\v";
                break;
            default:
                line += *c;
        }
    }
}

class Checksum {
public:
    Checksum() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
        crypto_hash_sha256_init(&state_);
    }
    void add(std::string_view bytes) {
        crypto_hash_sha256_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    std::string hex() {
        std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
        crypto_hash_sha256_final(&state_, digest.data());
        std::array<char, crypto_hash_sha256_BYTES * 2 + 1> text{};
        sodium_bin2hex(text.data(), text.size(), digest.data(), digest.size());
        return text.data();
    }

private:
    crypto_hash_sha256_state state_{};
};

// Sends the table's rows from SQLite; its row count and checksum.
void copy_rows(SQLite::Database& source, pg::Connection& target, const TableSpec& table,
               const std::vector<std::string>& columns, CopiedTable& copied) {
    constexpr std::size_t kChunk = 1 << 20;
    Checksum checksum;
    SQLite::Statement rows(source, "SELECT " + column_list(columns) + " FROM " + quoted(table.name) + " ORDER BY " +
                                       order_by(table, false));
    target.copy_in("COPY " + quoted(table.name) + " (" + column_list(columns) + ") FROM STDIN",
                   [&](const std::function<void(std::string_view)>& send) {
                       std::string chunk;
                       std::string line;
                       while (rows.executeStep()) {
                           line.clear();
                           for (int i = 0; i < rows.getColumnCount(); ++i) {
                               if (i > 0) line += '\t';
                               const SQLite::Column value = rows.getColumn(i);
                               if (value.isNull()) {
                                   line += "\\N";
                               } else {
                                   append_value(line, value.getText());
                               }
                           }
                           line += '\n';
                           checksum.add(line);
                           chunk += line;
                           ++copied.source_rows;
                           if (chunk.size() >= kChunk) {
                               send(chunk);
                               chunk.clear();
                           }
                       }
                       if (!chunk.empty()) send(chunk);
                   });
    copied.source_checksum = checksum.hex();
}

// Reads the table back as the server holds it.
void check_rows(pg::Connection& target, const TableSpec& table, const std::vector<std::string>& columns,
                CopiedTable& copied) {
    Checksum checksum;
    target.copy_out("COPY (SELECT " + column_list(columns) + " FROM " + quoted(table.name) + " ORDER BY " +
                        order_by(table, true) + ") TO STDOUT",
                    [&](std::string_view row) {
                        checksum.add(row);
                        ++copied.target_rows;
                    });
    copied.target_checksum = checksum.hex();
}

// The next id is past the highest copied and, for tables whose ids are never
// given out twice, past the highest SQLite ever gave out.
void start_sequence_past(SQLite::Database& source, pg::Connection& target, const TableSpec& table) {
    SQLite::Statement given(source,
                            "SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
                            "COALESCE((SELECT MAX(id) FROM " +
                                quoted(table.name) + "), 0))");
    given.bind(1, table.name);
    given.executeStep();
    const std::int64_t last = given.getColumn(0).getInt64();
    target.exec("SELECT setval(pg_get_serial_sequence($1, 'id'), $2::bigint, $3::boolean)",
                {table.name, std::to_string(std::max<std::int64_t>(last, 1)), last > 0 ? "true" : "false"});
}

}  // namespace

std::vector<std::string> copied_tables() {
    std::vector<std::string> names;
    for (const TableSpec& table : table_specs()) names.emplace_back(table.name);
    return names;
}

LibraryCopy copy_library(SQLite::Database& source, pg::Connection& target) {
    pg::migrate(target);
    SQLite::Transaction reading(source);
    pg::Transaction writing(target);
    // Taken before looking, so of two copies started together the second
    // waits for the first and then finds its schools.
    target.exec("LOCK TABLE schools IN EXCLUSIVE MODE");
    if (target.exec("SELECT EXISTS (SELECT 1 FROM schools)").text(0, 0) == "t") {
        throw TargetHoldsSchools("PostgreSQL " + target.redacted() +
                                 " sudah berisi sekolah; pemindahan hanya ke basis data yang kosong");
    }
    LibraryCopy copy;
    for (const TableSpec& table : table_specs()) {
        const std::vector<std::string> columns = sqlite_columns(source, table.name);
        require_same_columns(target, table.name, columns);
        CopiedTable& copied = copy.tables.emplace_back();
        copied.name = table.name;
        copy_rows(source, target, table, columns, copied);
        check_rows(target, table, columns, copied);
        if (table.identity) start_sequence_past(source, target, table);
    }
    if (std::all_of(copy.tables.begin(), copy.tables.end(), [](const CopiedTable& table) { return table.same(); })) {
        writing.commit();
        copy.committed = true;
    }
    return copy;
}

}  // namespace kawira::db
