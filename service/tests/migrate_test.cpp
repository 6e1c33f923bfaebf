// `kawira-service migrate` run as an operator runs it: the demo school and a
// large one moved from their SQLite file into PostgreSQL, row for row, with
// their ids, codes and counters; an occupied target refused.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "seed/demo_account.hpp"
#include "seed/demo_seed.hpp"
#include "storage/database.hpp"
#include "storage/derived_schema.hpp"
#include "storage/library_copy.hpp"
#include "storage/postgres_connection.hpp"
#include "storage/postgres_schema.hpp"
#include "storage/schema.hpp"
#include "support/program_run.hpp"
#include "support/test_postgres.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// The path of the built program, set by the build, so these tests run the real executable and not
// its functions.
const std::string kProgram = KAWIRA_SERVICE_PROGRAM;

struct TableLine {
    // -1 can never be a count, so a value that was not filled in does not pass for an empty table.
    std::int64_t source_rows = -1;
    std::int64_t target_rows = -1;
    std::string source_checksum;
    std::string target_checksum;
    std::string verdict;
};

// The command's table: name, rows on each side, checksums on each side, verdict.
std::map<std::string, TableLine> table_lines(const std::string& out) {
    std::map<std::string, TableLine> lines;
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        TableLine table;
        std::string source_rows;
        std::string target_rows;
        std::getline(fields, name, '\t');
        std::getline(fields, source_rows, '\t');
        std::getline(fields, target_rows, '\t');
        std::getline(fields, table.source_checksum, '\t');
        std::getline(fields, table.target_checksum, '\t');
        std::getline(fields, table.verdict, '\t');
        // std::stoll throws on a field without a number, so a line in another form, such as a
        // message among the table's lines, ends the test with an error.
        table.source_rows = std::stoll(source_rows);
        table.target_rows = std::stoll(target_rows);
        lines[name] = table;
    }
    return lines;
}

ProgramResult migrate(const std::filesystem::path& from, const std::string& to) {
    // The exit codes the tests expect are 0 for a finished copy, 1 for a target that already holds
    // schools, and 2 for arguments the command does not accept.
    return run_program(kProgram, {"migrate", "--from", from.string(), "--to", to});
}

std::int64_t sqlite_count(SQLite::Database& db, const std::string& table) {
    return db.execAndGet("SELECT COUNT(*) FROM " + table).getInt64();
}

// The ids and codes of a table, in id order, as one text on each engine.
std::string sqlite_codes(SQLite::Database& db, const std::string& table, const std::string& code) {
    // The inner query sorts by id before the rows are joined to a text such as "1:A,2:B". COALESCE
    // turns the NULL of a table without rows into an empty text. A row whose code is NULL is
    // skipped here and by string_agg alike, so the two texts stay comparable.
    return db
        .execAndGet("SELECT COALESCE(group_concat(id || ':' || " + code + ", ','), '') FROM (SELECT id, " + code +
                    " FROM " + table + " ORDER BY id)")
        .getString();
}

std::string postgres_codes(db::pg::Connection& db, const std::string& table, const std::string& code) {
    // Here the order is part of the aggregate itself. The result must have exactly the form
    // sqlite_codes gives, separators included.
    return db.exec("SELECT COALESCE(string_agg(id || ':' || " + code + ", ',' ORDER BY id), '') FROM " + table)
        .text(0, 0);
}

class Migrate : public ::testing::Test {
protected:
    // path_ needs dir_, and the open database needs path_. Members are built in the order they are
    // declared, so that order at the end of the class must stay. It also closes the database
    // before the directory goes.
    Migrate() : path_(dir_.path() / "library.db"), sqlite_(db::open_database(path_.string())) {}

    // Every table copied and the same on both sides, with the rows SQLite holds.
    void expect_copied_whole(const ProgramResult& run) {
        // An ASSERT in a helper leaves only the helper: the test that called it goes on with its
        // own checks after a failure here.
        ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
        const auto lines = table_lines(run.out);
        // Without this, output that lists no tables would pass, as the loop below would have
        // nothing to check.
        ASSERT_FALSE(lines.empty()) << run.out;
        db::pg::Connection target(postgres_.url());
        for (const auto& [table, line] : lines) {
            EXPECT_EQ(line.verdict, "sama") << table;
            // The command's own figures are not taken on trust: the rows are counted again in
            // SQLite and, below, in PostgreSQL over a separate connection.
            EXPECT_EQ(line.source_rows, sqlite_count(*sqlite_, table)) << table;
            EXPECT_EQ(line.target_rows, line.source_rows) << table;
            EXPECT_EQ(target.exec("SELECT count(*) FROM " + table).integer(0, 0), line.source_rows) << table;
            EXPECT_EQ(line.target_checksum, line.source_checksum) << table;
            // The length is checked as well because two empty checksums would also be equal.
            EXPECT_EQ(line.source_checksum.size(), 64u) << table;
        }
    }

    TempDir dir_;
    std::filesystem::path path_;
    std::unique_ptr<SQLite::Database> sqlite_;
    TestPostgres postgres_;
};

TEST_F(Migrate, MovesTheDemoSchoolWithItsIdsCodesAndCounters) {
    seed::seed_demo_library(*sqlite_, seed::kDemoAccount, library_today());
    // A title removed last: its id, and its BK- codes, are never given out again.
    const std::int64_t removed = sqlite_->execAndGet("SELECT MAX(id) FROM titles").getInt64();
    sqlite_->exec("DELETE FROM titles WHERE id = " + std::to_string(removed));

    const ProgramResult run = migrate(path_, postgres_.url());
    expect_copied_whole(run);
    const auto lines = table_lines(run.out);
    EXPECT_EQ(lines.at("schools").source_rows, 1);
    EXPECT_GT(lines.at("loans").source_rows, 0);

    db::pg::Connection target(postgres_.url());
    // Comparing ids together with codes shows that each code stayed with its own row, which equal
    // counts would not.
    EXPECT_EQ(postgres_codes(target, "titles", "barcode"), sqlite_codes(*sqlite_, "titles", "barcode"));
    EXPECT_EQ(postgres_codes(target, "copies", "barcode"), sqlite_codes(*sqlite_, "copies", "barcode"));
    EXPECT_EQ(postgres_codes(target, "members", "member_code"), sqlite_codes(*sqlite_, "members", "member_code"));
    EXPECT_EQ(postgres_codes(target, "schools", "code"), sqlite_codes(*sqlite_, "schools", "code"));
    // The insert gives no id, so PostgreSQL takes one from its own counter. Selecting from schools
    // yields a single row, as the demo library has one school.
    const std::int64_t next_title =
        target
            .exec(
                "INSERT INTO titles (school_id, title, created_at) SELECT id, 'Baru', '2026-01-05' FROM schools "
                "RETURNING id")
            .integer(0, 0);
    // If the deleted title was 50, the next must be 51. A counter derived from the rows that
    // remain would give 50.
    EXPECT_EQ(next_title, removed + 1);
    const std::int64_t last_loan = sqlite_->execAndGet("SELECT MAX(id) FROM loans").getInt64();
    // For loans the last row is still there, so the next number is simply one more than the
    // largest id. nextval uses that number up, which does no harm in a database made for the test.
    EXPECT_EQ(target.exec("SELECT nextval(pg_get_serial_sequence('loans', 'id'))").integer(0, 0), last_loan + 1);
}

TEST_F(Migrate, MovesALargeSchoolBesideTheDemoOne) {
    seed::seed_demo_library(*sqlite_, seed::kDemoAccount, library_today());
    // Its own school code keeps it apart from the demo school in the same library, so ids of two
    // schools are mixed in the tables that are copied.
    const seed::DemoAccount account{"SMPUJI-BESAR", "SMP Uji Besar", kSchoolToken, kOperatorEmail, kOperatorPassword};
    seed::seed_large_school(*sqlite_, account, library_today(), seed::LargeSchoolSize{1000, 200, 20000});
    const ProgramResult run = migrate(path_, postgres_.url());
    expect_copied_whole(run);
    EXPECT_EQ(table_lines(run.out).at("schools").source_rows, 2);
    // At least, and not exactly, 20000: the loans of the demo school are in the same table.
    EXPECT_GE(table_lines(run.out).at("loans").source_rows, 20000);
}

// Texts with COPY's own separators and escapes come out as they went in, and
// both sides' checksums agree on them.
TEST_F(Migrate, KeepsTextsWithTabsNewlinesAndBackslashes) {
    seed::seed_demo_library(*sqlite_, seed::kDemoAccount, library_today());
    // A tab separates columns and a newline separates rows in COPY's text form, a backslash starts
    // an escape, and \N alone means NULL. Each would split, shorten or change the row if it were
    // not escaped. The last characters take several bytes in UTF-8.
    const std::string awkward = "Tab\there, line\nbreak, back\\slash \\N, \r\b\f\v and é 日本";
    // The text is bound as a parameter, so it needs no quoting for SQL. The title with the lowest
    // id is changed because the query at the end reads the first title by id, and both must mean
    // the same row.
    SQLite::Statement update(*sqlite_, "UPDATE titles SET author = ? WHERE id = (SELECT MIN(id) FROM titles)");
    update.bind(1, awkward);
    update.exec();
    expect_copied_whole(migrate(path_, postgres_.url()));
    db::pg::Connection target(postgres_.url());
    EXPECT_EQ(target.exec("SELECT author FROM titles ORDER BY id LIMIT 1").text(0, 0), awkward);
}

TEST_F(Migrate, RefusesATargetThatHoldsSchools) {
    seed::seed_demo_library(*sqlite_, seed::kDemoAccount, library_today());
    ASSERT_EQ(migrate(path_, postgres_.url()).exit_code, 0);
    db::pg::Connection target(postgres_.url());
    // Counted between the two runs, so that the refused run can be shown to have added and removed
    // nothing.
    const std::int64_t titles = target.exec("SELECT count(*) FROM titles").integer(0, 0);

    const ProgramResult again = migrate(path_, postgres_.url());
    EXPECT_EQ(again.exit_code, 1);
    // The reason is looked for as well, since exit code 1 alone could come from another failure.
    EXPECT_NE(again.err.find("sudah berisi sekolah"), std::string::npos) << again.err;
    EXPECT_EQ(target.exec("SELECT count(*) FROM schools").integer(0, 0), 1);
    EXPECT_EQ(target.exec("SELECT count(*) FROM titles").integer(0, 0), titles);
}

// Of two runs started together, one copies (after both have made the schema,
// once) and the other finds its schools.
TEST_F(Migrate, TwoRunsAtOnceCopyOnce) {
    seed::seed_demo_library(*sqlite_, seed::kDemoAccount, library_today());
    ProgramResult first;
    ProgramResult second;
    // The thread writes to second and this one to first, so they share no result. second may be
    // read only after join.
    std::thread other([&] { second = migrate(path_, postgres_.url()); });
    first = migrate(path_, postgres_.url());
    other.join();
    // Either run may win, so the codes are compared as a pair: the smaller must be 0 and the
    // larger 1. Two successes or two failures both break one of the checks.
    EXPECT_EQ(std::min(first.exit_code, second.exit_code), 0) << first.err << second.err;
    EXPECT_EQ(std::max(first.exit_code, second.exit_code), 1) << first.err << second.err;
    db::pg::Connection target(postgres_.url());
    EXPECT_EQ(target.exec("SELECT count(*) FROM schools").integer(0, 0), 1);
    // Each step of the schema is recorded once. With versions 1 to 5 there are five rows and the
    // largest is 5; a step recorded twice would make the count larger than the largest version.
    EXPECT_EQ(target.exec("SELECT count(*) FROM schema_versions").integer(0, 0),
              target.exec("SELECT max(version) FROM schema_versions").integer(0, 0));
}

TEST_F(Migrate, NeverShowsThePassword) {
    seed::seed_demo_library(*sqlite_, seed::kDemoAccount, library_today());
    // The two runs are made in the order written: the first copies and the second is refused, so
    // the output of a success and of an error are both searched.
    for (const ProgramResult& run : {migrate(path_, postgres_.url()), migrate(path_, postgres_.url())}) {
        EXPECT_EQ(run.out.find(postgres_.password()), std::string::npos);
        EXPECT_EQ(run.err.find(postgres_.password()), std::string::npos);
        // The address must still be shown, with the password replaced by stars; leaving it out
        // altogether would satisfy the two checks above.
        EXPECT_NE(run.err.find("kawira:***@"), std::string::npos) << run.err;
    }
}

TEST_F(Migrate, NeedsAPostgresAddressAsTheTarget) {
    // A file path is a valid source but not a valid target, so the command stops at its arguments
    // with exit code 2 and says which form of address it needs.
    const ProgramResult run = migrate(path_, (dir_.path() / "other.db").string());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("postgresql://"), std::string::npos) << run.err;
}

// Until the service keeps its data in PostgreSQL, an address given as its
// database is refused, not taken for a file name.
TEST_F(Migrate, TheServiceRefusesToServeAnAddressForNow) {
    // Both ways of naming a database are tried, serving and the admin command. Port 0 lets the
    // system choose a free port, so no fixed one is needed.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--db", postgres_.url(), "--listen", "127.0.0.1:0"},
          std::vector<std::string>{"admin", "--db", postgres_.url(), "list"}}) {
        const ProgramResult run = run_program(kProgram, arguments);
        EXPECT_EQ(run.exit_code, 2) << run.err;
        // The message has to lead the operator on to the migrate command.
        EXPECT_NE(run.err.find("migrate"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(postgres_.password()), std::string::npos) << run.err;
    }
}

using TableShape = std::set<std::string>;

// A table's columns (with NOT NULL), primary key, unique keys and references,
// each as one line, as SQLite declares them.
TableShape sqlite_shape(SQLite::Database& db, const std::string& table) {
    // A set, so neither the order of the columns nor the order in which the catalogue lists keys
    // matters. Column types are not part of the shape, because the two engines name them
    // differently.
    TableShape shape;
    // SQLite does not report NOT NULL for a primary key column unless it is declared, while
    // PostgreSQL always does. Counting key columns as not null makes the two lines agree.
    SQLite::Statement columns(db, "SELECT name, \"notnull\" OR pk > 0 FROM pragma_table_info(?1)");
    columns.bind(1, table);
    while (columns.executeStep()) {
        shape.insert(columns.getColumn(0).getString() + (columns.getColumn(1).getInt() ? " not null" : " null"));
    }
    // pk is the column's place in the key, counted from 1, and 0 for other columns. Sorting by it
    // keeps the order of a key of several columns, which need not be the order of the table.
    SQLite::Statement key(db,
                          "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info(?1) WHERE pk > 0 "
                          "ORDER BY pk)");
    key.bind(1, table);
    // The aggregate gives one row even for a table without a key, with NULL in it; such a table
    // gets no line.
    if (key.executeStep() && !key.getColumn(0).isNull()) shape.insert("primary key " + key.getColumn(0).getString());
    // The index behind a primary key is left out, as the key already has its line. A unique index
    // with a condition is marked partial, so it does not pass for one over the whole table; the
    // condition itself is not compared.
    SQLite::Statement unique(db,
                             "SELECT (SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_index_info(il.name) "
                             "ORDER BY seqno)), il.partial FROM pragma_index_list(?1) il "
                             "WHERE il.\"unique\" = 1 AND il.origin <> 'pk'");
    unique.bind(1, table);
    while (unique.executeStep()) {
        shape.insert("unique " + unique.getColumn(0).getString() + (unique.getColumn(1).getInt() ? " partial" : ""));
    }
    SQLite::Statement references(db, "SELECT \"from\", \"table\", \"to\", on_delete FROM pragma_foreign_key_list(?1)");
    references.bind(1, table);
    while (references.executeStep()) {
        std::string on_delete = references.getColumn(3).getString();
        // SQLite reports the action in capitals, such as CASCADE, and the PostgreSQL query writes
        // it in small letters.
        std::transform(on_delete.begin(), on_delete.end(), on_delete.begin(), ::tolower);
        shape.insert(references.getColumn(0).getString() + " references " + references.getColumn(1).getString() + "(" +
                     references.getColumn(2).getString() + ") on delete " + on_delete);
    }
    return shape;
}

// The same lines read from PostgreSQL's catalogue.
TableShape postgres_shape(db::pg::Connection& db, const std::string& table) {
    TableShape shape;
    // Each query below builds the finished line in its first column, in the very wording of
    // sqlite_shape. A change to a wording has to be made in both functions.
    const auto add_rows = [&shape](const db::pg::Result& rows) {
        for (int row = 0; row < rows.rows(); ++row) shape.insert(rows.text(row, 0));
    };
    // Limited to the current schema, so a table of the same name in another schema adds no
    // columns.
    add_rows(
        db.exec("SELECT column_name || CASE is_nullable WHEN 'NO' THEN ' not null' ELSE ' null' END "
                "FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = $1",
                {table}));
    // pg_index holds the columns of a key as an array of numbers. WITH ORDINALITY keeps each one's
    // place, so that "a,b" and "b,a" remain different keys.
    add_rows(
        db.exec("SELECT CASE WHEN i.indisprimary THEN 'primary key ' ELSE 'unique ' END || "
                "string_agg(a.attname, ',' ORDER BY k.ord) || CASE WHEN i.indpred IS NULL THEN '' "
                "ELSE ' partial' END "
                "FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid "
                "CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
                "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                "WHERE t.relname = $1 AND t.relnamespace = current_schema()::regnamespace AND i.indisunique "
                "GROUP BY i.indexrelid, i.indisprimary, i.indpred IS NULL",
                {table}));
    // The two arrays are unnested side by side, which pairs each column with the one it refers to.
    // A reference over two columns gives two lines, as it does in SQLite's list.
    add_rows(
        db.exec("SELECT a.attname || ' references ' || r.relname || '(' || ra.attname || ') on delete ' || "
                "CASE c.confdeltype WHEN 'c' THEN 'cascade' WHEN 'n' THEN 'set null' WHEN 'r' THEN 'restrict' "
                "WHEN 'd' THEN 'set default' ELSE 'no action' END "
                "FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid JOIN pg_class r ON r.oid = c.confrelid "
                "CROSS JOIN LATERAL unnest(c.conkey, c.confkey) AS k(attnum, refnum) "
                "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.attnum "
                "JOIN pg_attribute ra ON ra.attrelid = c.confrelid AND ra.attnum = k.refnum "
                "WHERE c.contype = 'f' AND t.relname = $1 AND t.relnamespace = current_schema()::regnamespace",
                {table}));
    return shape;
}

// Every table of the SQLite library, less what it derives from them, has its
// twin in PostgreSQL, with the same columns, keys and references, and is
// copied by migrate: a table or key added to one engine alone fails here.
TEST(PostgresSchema, HoldsEveryTableOfTheSqliteLibrary) {
    SQLite::Database sqlite(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Built by the same migrations as a real library, in memory, so the comparison follows the
    // schema as it is now.
    db::migrate(sqlite);
    // What SQLite derives from the tables has no twin in PostgreSQL, so it must go before the
    // tables are listed.
    db::drop_derived_schema(sqlite);
    std::set<std::string> library_tables;
    // Names that begin with sqlite_ belong to the engine, such as the table that keeps its
    // counters.
    SQLite::Statement tables(sqlite,
                             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (tables.executeStep()) library_tables.insert(tables.getColumn(0).getString());
    const std::vector<std::string> copied = db::copied_tables();
    // Compared as sets: copied_tables may have an order of its own, and only a table missing on
    // one side counts.
    EXPECT_EQ(library_tables, std::set<std::string>(copied.begin(), copied.end()));

    TestPostgres postgres;
    db::pg::Connection connection(postgres.url());
    db::pg::migrate(connection);
    for (const std::string& table : copied) {
        const TableShape shape = sqlite_shape(sqlite, table);
        // A table that neither query knows would give two empty shapes, and those would be equal.
        // Asking for more than two lines rules that out.
        EXPECT_GT(shape.size(), 2u) << table;
        EXPECT_EQ(postgres_shape(connection, table), shape) << table;
    }
}

}  // namespace
}  // namespace kawira::testing
