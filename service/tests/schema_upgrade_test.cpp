// A school's database from before request keys reaches the current schema with every record kept.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include "model/calendar.hpp"
#include "repositories/book_repository.hpp"
#include "storage/database.hpp"
#include "support/test_service.hpp"
#include "usecases/circulation.hpp"
#include "usecases/closed_days.hpp"

namespace kawira::testing {
namespace {

// The tables as version 2 made them, as a school's database still holds them.
constexpr const char* kVersionTwoSchema = R"sql(
CREATE TABLE schools (
    id INTEGER PRIMARY KEY,
    code TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    api_token_digest TEXT NOT NULL
);
CREATE TABLE operators (
    id INTEGER PRIMARY KEY,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    email TEXT NOT NULL DEFAULT '',
    nip TEXT NOT NULL DEFAULT '',
    username TEXT NOT NULL DEFAULT '',
    password_hash TEXT NOT NULL,
    role TEXT NOT NULL DEFAULT 'librarian',
    disabled INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX operators_school ON operators(school_id);
CREATE TABLE sessions (
    token_digest TEXT PRIMARY KEY,
    operator_id INTEGER NOT NULL REFERENCES operators(id) ON DELETE CASCADE,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL,
    expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE members (
    id INTEGER PRIMARY KEY,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    member_type TEXT NOT NULL CHECK (member_type IN ('student', 'employee')),
    name TEXT NOT NULL,
    email TEXT NOT NULL DEFAULT '',
    nisn TEXT NOT NULL DEFAULT '',
    nis TEXT NOT NULL DEFAULT '',
    class_name TEXT NOT NULL DEFAULT '',
    nip TEXT NOT NULL DEFAULT '',
    nik TEXT NOT NULL DEFAULT '',
    job_title TEXT NOT NULL DEFAULT '',
    member_code TEXT NOT NULL,
    photo_url TEXT NOT NULL DEFAULT '',
    UNIQUE (school_id, member_code)
);
CREATE INDEX members_nisn ON members(school_id, nisn);
CREATE INDEX members_nis ON members(school_id, nis);
CREATE INDEX members_nip ON members(school_id, nip);
CREATE INDEX members_nik ON members(school_id, nik);
CREATE INDEX members_type_name ON members(school_id, member_type, name);
CREATE TABLE titles (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    title TEXT NOT NULL,
    author TEXT NOT NULL DEFAULT '',
    publisher TEXT NOT NULL DEFAULT '',
    year_published TEXT NOT NULL DEFAULT '',
    isbn TEXT NOT NULL DEFAULT '',
    call_number TEXT NOT NULL DEFAULT '',
    ddc_code TEXT NOT NULL DEFAULT '',
    ddc_class TEXT NOT NULL DEFAULT '',
    ddc_class_name TEXT NOT NULL DEFAULT '',
    category TEXT NOT NULL DEFAULT '',
    shelf_location TEXT NOT NULL DEFAULT '',
    barcode TEXT NOT NULL DEFAULT '',
    qr_code TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL
);
CREATE INDEX titles_barcode ON titles(school_id, barcode);
CREATE INDEX titles_qr ON titles(school_id, qr_code);
CREATE INDEX titles_isbn ON titles(school_id, isbn);
CREATE INDEX titles_call_number ON titles(school_id, call_number);
CREATE INDEX titles_ddc_class ON titles(school_id, ddc_class);
CREATE TABLE copies (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title_id INTEGER NOT NULL REFERENCES titles(id) ON DELETE CASCADE,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    barcode TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'available' CHECK (status IN ('available', 'borrowed', 'lost')),
    UNIQUE (school_id, barcode)
);
CREATE INDEX copies_title ON copies(title_id, status);
CREATE TABLE loans (
    id INTEGER PRIMARY KEY,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    member_id INTEGER NOT NULL REFERENCES members(id),
    title_id INTEGER REFERENCES titles(id) ON DELETE SET NULL,
    copy_id INTEGER REFERENCES copies(id) ON DELETE SET NULL,
    book_title TEXT NOT NULL,
    call_number TEXT NOT NULL DEFAULT '',
    copy_barcode TEXT NOT NULL DEFAULT '',
    loan_date TEXT NOT NULL,
    due_date TEXT NOT NULL,
    return_date TEXT,
    status TEXT NOT NULL CHECK (status IN ('borrowed', 'returned')),
    return_condition TEXT,
    late_fine INTEGER NOT NULL DEFAULT 0,
    extra_fine INTEGER NOT NULL DEFAULT 0,
    fine_amount INTEGER NOT NULL DEFAULT 0,
    fine_paid INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL
);
CREATE INDEX loans_title ON loans(title_id, status);
CREATE INDEX loans_school_date ON loans(school_id, loan_date);
CREATE INDEX loans_school_status ON loans(school_id, status, due_date);
CREATE TABLE borrow_requests (
    id INTEGER PRIMARY KEY,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    member_id INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    title_id INTEGER REFERENCES titles(id) ON DELETE SET NULL,
    book_title TEXT NOT NULL,
    call_number TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL CHECK (status IN ('pending', 'approved', 'rejected', 'cancelled')),
    created_at TEXT NOT NULL,
    decided_at TEXT
);
CREATE INDEX borrow_requests_school ON borrow_requests(school_id, status, created_at);
CREATE TABLE settings (
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    value INTEGER NOT NULL,
    PRIMARY KEY (school_id, key)
) WITHOUT ROWID;
CREATE TABLE ddc_classes (
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    code TEXT NOT NULL,
    name TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (school_id, code)
) WITHOUT ROWID;
)sql";

// One school's records: a title with two copies, one lent and one returned
// late with its fine paid, a rule changed from its default.
constexpr const char* kVersionTwoRecords = R"sql(
INSERT INTO schools (id, code, name, api_token_digest) VALUES (1, 'SMPLAMA', 'SMP Lama', 'digest');
INSERT INTO operators (id, school_id, name, password_hash) VALUES (1, 1, 'Petugas Lama', 'hash');
INSERT INTO members (id, school_id, member_type, name, nisn, member_code)
    VALUES (1, 1, 'student', 'Ani', '0011111111', 'SIS-0001');
INSERT INTO titles (id, school_id, title, barcode, qr_code, call_number, created_at)
    VALUES (1, 1, 'Laskar Pelangi', 'BK-00001', 'KAWIRA-BK-00001', '813 HIR l', '2025-01-02T08:00:00Z');
INSERT INTO copies (id, title_id, school_id, barcode, status) VALUES (1, 1, 1, 'INV-000001', 'borrowed');
INSERT INTO copies (id, title_id, school_id, barcode, status) VALUES (2, 1, 1, 'INV-000002', 'available');
INSERT INTO loans (id, school_id, member_id, title_id, copy_id, book_title, copy_barcode, loan_date, due_date,
                   status, created_at)
    VALUES (1, 1, 1, 1, 1, 'Laskar Pelangi', 'INV-000001', '2025-03-01', '2025-03-08', 'borrowed',
            '2025-03-01T08:00:00Z');
INSERT INTO loans (id, school_id, member_id, title_id, copy_id, book_title, copy_barcode, loan_date, due_date,
                   return_date, status, return_condition, late_fine, fine_amount, fine_paid, created_at)
    VALUES (2, 1, 1, 1, 2, 'Laskar Pelangi', 'INV-000002', '2025-02-01', '2025-02-08', '2025-02-10', 'returned',
            'good', 1000, 1000, 1, '2025-02-01T08:00:00Z');
INSERT INTO settings (school_id, key, value) VALUES (1, 'fine_per_day', 500);
PRAGMA user_version = 2;
)sql";

// Writes a version 2 file by hand, closes it, and lets db::open_database bring it forward, so
// every check below reads what the upgrade left. The checks go from the raw rows to list_books and
// then to lend_book, because a row can survive and still be unusable to the code that searches or
// lends it.
TEST(SchemaUpgrade, AVersionTwoLibraryKeepsItsRecordsAndTakesRequestKeys) {
    // Declared before the connection, so it is destroyed after it: locals go in reverse order, and
    // the database is closed by the time its directory's owner ends.
    TempDir dir;
    const std::string path = (dir.path() / "library.db").string();
    {
        // The inner block ends this plain SQLiteCpp connection before db::open_database opens the
        // same path. OPEN_CREATE is needed because the file does not exist yet.
        SQLite::Database old(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec(kVersionTwoSchema);
        // The last statement of the records sets user_version to 2. Without it the file would
        // report 0, SQLite's value for a database that never set one, and would not pass for a
        // version 2 library.
        old.exec(kVersionTwoRecords);
    }
    const auto db = db::open_database(path);
    // At least 3 rather than exactly 3, so the test still holds when later versions are added on
    // top of the one that brought request keys.
    EXPECT_GE(db->execAndGet("PRAGMA user_version").getInt(), 3);

    // Ordering by id fixes which row is which: loan 1 is the open one, loan 2 the returned one.
    // Naming the two key columns also makes the statement fail to prepare if the upgrade did not
    // add them.
    SQLite::Statement loans(*db,
                            "SELECT id, status, copy_barcode, fine_amount, fine_paid, request_key, return_request_key "
                            "FROM loans ORDER BY id");
    ASSERT_TRUE(loans.executeStep());
    EXPECT_EQ(loans.getColumn(1).getString(), "borrowed");
    EXPECT_EQ(loans.getColumn(2).getString(), "INV-000001");
    // Loans from before keys carry NULL, not some filler text. SQLite treats NULLs as distinct
    // from one another in a unique index, so any number of loans without a key can stand side by
    // side in one school.
    EXPECT_TRUE(loans.getColumn(5).isNull());
    EXPECT_TRUE(loans.getColumn(6).isNull());
    ASSERT_TRUE(loans.executeStep());
    EXPECT_EQ(loans.getColumn(1).getString(), "returned");
    // Loan 2 was due on 8 February and came back on the 10th: two days at 500 make the 1000
    // stored. The upgrade must carry that amount and its paid mark over as they are, not work them
    // out again.
    EXPECT_EQ(loans.getColumn(3).getInt(), 1000);
    EXPECT_EQ(loans.getColumn(4).getInt(), 1);
    // A third step finding no row shows that no loan was added or doubled. It also runs the
    // statement to its end, so its read is over before lend_book writes on the same connection.
    EXPECT_FALSE(loans.executeStep());
    // Joining all copies into one text checks the number of rows, their barcodes and their
    // statuses at once: a lost, doubled or altered copy changes the text.
    EXPECT_EQ(db->execAndGet("SELECT group_concat(barcode || ':' || status) FROM copies").getString(),
              "INV-000001:borrowed,INV-000002:available");
    EXPECT_EQ(db->execAndGet("SELECT name FROM members WHERE member_code = 'SIS-0001'").getString(), "Ani");
    // Members from before the school's lists were imported are all still members.
    EXPECT_EQ(db->execAndGet("SELECT inactive || ':' || gender FROM members WHERE id = 1").getString(), "0:");
    EXPECT_EQ(db->execAndGet("SELECT value FROM settings WHERE key = 'fine_per_day'").getInt(), 500);
    // The old school has no zone of its own: its day is the service's default zone's.
    EXPECT_TRUE(db->execAndGet("SELECT time_zone FROM schools WHERE id = 1").isNull());
    EXPECT_EQ(db->execAndGet("SELECT title FROM titles WHERE barcode = 'BK-00001'").getString(), "Laskar Pelangi");
    // Version 2 had no search table, so a hit means the upgrade indexed the titles already there.
    // The three lengths matter because one- and two-character pieces have an index of their own;
    // "pe" also has to match the capital in "Pelangi".
    for (const std::string search : {"L", "pe", "Laskar"}) {
        EXPECT_EQ(db::list_books(*db, 1, search, "", 0, 15).total, 1) << search;
    }

    // The old school lends under a key at once, and a key names one loan of the school.
    domain::LendRequest request;
    // The request names a member and a title but no copy, so lend_book has to choose one from the
    // upgraded rows.
    request.member_id = 1;
    request.title_id = 1;
    request.loan_date = library_today();
    request.request_key = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    const domain::LoanAnswer lent = domain::lend_book(*db, 1, request);
    EXPECT_FALSE(lent.repeat);
    // Loan 1 still holds INV-000001, which leaves INV-000002 as the only copy that can be lent. A
    // different answer would mean the copies' statuses were lost on the way.
    EXPECT_EQ(lent.loan.copy_barcode, "INV-000002");
    // The same request under the same key must be answered with the first loan. By now both copies
    // are out, so an attempt to lend afresh would find no copy left.
    const domain::LoanAnswer again = domain::lend_book(*db, 1, request);
    EXPECT_TRUE(again.repeat);
    EXPECT_EQ(again.loan.id, lent.loan.id);
    // Writes past lend_book to show that the database itself holds the rule. Loan 1 belongs to the
    // same school as the new loan, so giving it that key must fail whatever the calling code
    // checks.
    EXPECT_THROW(db->exec("UPDATE loans SET request_key = '0f1e2d3c4b5a69788796a5b4c3d2e1f0' WHERE id = 1"),
                 SQLite::Exception);
    // The refused update changed nothing: loans 1 and 2 still have no key, and the loan just made
    // is the only one with a key.
    EXPECT_EQ(db->execAndGet("SELECT COUNT(*) FROM loans WHERE request_key IS NULL").getInt(), 2);
    // integrity_check answers with the single row "ok" when it finds nothing wrong with the tables
    // and indexes, including those the upgrade and the lending wrote to.
    EXPECT_EQ(db->execAndGet("PRAGMA integrity_check").getString(), "ok");
}

// The copies table is rebuilt for the damaged and withdrawn statuses: every
// copy keeps its id, every loan its copy, and a deleted copy's number stays retired.
TEST(SchemaUpgrade, CopiesTakeTheNewStatusesAndKeepTheirIdsLoansAndNumbers) {
    TempDir dir;
    const std::string path = (dir.path() / "library.db").string();
    {
        SQLite::Database old(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec(kVersionTwoSchema);
        old.exec(kVersionTwoRecords);
        // copies.id is AUTOINCREMENT, so SQLite remembers the highest id ever given in
        // sqlite_sequence, apart from the rows themselves. The rows stop at 2; setting 9 imitates
        // seven more copies that were made and deleted. A rebuild that copied only the rows would
        // forget them and start again at 3.
        old.exec("UPDATE sqlite_sequence SET seq = 9 WHERE name = 'copies'");  // INV-000003 … 9 were deleted
    }
    const auto db = db::open_database(path);
    // loans.copy_id is declared ON DELETE SET NULL, and with foreign keys on SQLite treats
    // dropping a table as deleting its rows first. A rebuild done that way would empty these
    // links. A loan with a NULL copy_id would drop out of the text, since group_concat skips NULL.
    EXPECT_EQ(db->execAndGet("SELECT group_concat(id || ':' || copy_id) FROM loans ORDER BY id").getString(),
              "1:1,2:2");
    // Ids are compared together with barcodes, because the loans point at ids: the same barcodes
    // under new ids would leave a loan pointing at the wrong copy.
    EXPECT_EQ(db->execAndGet("SELECT group_concat(id || ':' || barcode || ':' || status) FROM copies").getString(),
              "1:INV-000001:borrowed,2:INV-000002:available");
    // The version 2 CHECK allowed only available, borrowed and lost, so this update would have
    // failed before the rebuild.
    db->exec("UPDATE copies SET status = 'damaged' WHERE id = 2");
    // A status outside the list is still refused, so the rebuild widened the CHECK and did not
    // simply drop it.
    EXPECT_THROW(db->exec("UPDATE copies SET status = 'rusak' WHERE id = 2"), SQLite::Exception);
    {
        // The new copy counts only once the transaction is committed. If add_copies throws, the
        // transaction's destructor rolls back and the exception ends the test.
        SQLite::Transaction transaction(*db);
        db::add_copies(*db, 1, 1, 1);
        transaction.commit();
    }
    // The new copy has the highest id, so this reads its barcode. The number follows the
    // remembered 9, not the highest id still present, which is 2. INV-000003 would hand a deleted
    // copy's number to another book.
    EXPECT_EQ(db->execAndGet("SELECT barcode FROM copies WHERE id = (SELECT MAX(id) FROM copies)").getString(),
              "INV-000010");
    // The title's counts and the dashboard's figure still see every copy the library owns.
    EXPECT_EQ(db->execAndGet("SELECT copies FROM school_figures WHERE school_id = 1").getInt(), 3);
    db->exec("UPDATE copies SET status = 'withdrawn' WHERE id = 2");
    // Withdrawing copy 2 takes the figure from 3 to 2. It has to follow a plain UPDATE of the
    // status, with no repository call in between.
    EXPECT_EQ(db->execAndGet("SELECT copies FROM school_figures WHERE school_id = 1").getInt(), 2);
    // foreign_key_check gives one row for each reference without its parent, so no row means none
    // is broken. It is asked separately because integrity_check does not look at foreign keys.
    SQLite::Statement broken(*db, "PRAGMA foreign_key_check");
    EXPECT_FALSE(broken.executeStep());
    EXPECT_EQ(db->execAndGet("PRAGMA integrity_check").getString(), "ok");
}

// An old school closes days at once, and its loan out from before is fined
// around them when it comes back.
TEST(SchemaUpgrade, AVersionTwoLibraryKeepsClosedDaysAndFinesItsOldLoanAroundThem) {
    TempDir dir;
    const std::string path = (dir.path() / "library.db").string();
    {
        SQLite::Database old(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec(kVersionTwoSchema);
        old.exec(kVersionTwoRecords);
        // The stored operator has the version 2 default role, librarian, while closed days are
        // changed by a school's administrator. The role is raised in the old file, so it too has
        // to come through the upgrade.
        old.exec("UPDATE operators SET role = 'admin' WHERE id = 1");
    }
    const auto db = db::open_database(path);
    // The closure runs from 10 to 14 March with both ends closed. It starts after the old loan's
    // due date of 8 March, so it bears on the fine and not on the due date.
    const domain::ClosedDaysAnswer closed =
        domain::add_closed_days(*db, 1, 1,
                                domain::ClosedDays{0, "Libur Semester", *domain::parse_iso_date("2025-03-10"),
                                                   *domain::parse_iso_date("2025-03-14")});
    EXPECT_FALSE(closed.repeat);
    // Asserted rather than expected, because the fine worked out below means nothing unless
    // exactly this one closure was kept.
    ASSERT_EQ(domain::school_closed_days(*db, 1).size(), 1U);

    // Due 8 March, back 17 March: nine days, five of them closed, at Rp 500 a day.
    domain::ReturnRequest request;
    request.condition = "good";
    // The day is given outright, so the result does not depend on the day the test runs.
    request.return_date = domain::parse_iso_date("2025-03-17");
    const domain::LoanAnswer returned = domain::return_book(*db, 1, 1, request);
    // The days counted are 9, 15, 16 and 17 March. The weekend days among them count like any
    // others, since no closure covers them. Four days at 500 make 2000.
    EXPECT_EQ(returned.loan.days_late, 4);
    EXPECT_EQ(returned.loan.fine_amount, 2000);
    EXPECT_EQ(db->execAndGet("PRAGMA integrity_check").getString(), "ok");
}

// A library whose search tables predate the index of one- and two-character
// pieces gets it, filled from its titles, when the service opens it.
TEST(SchemaUpgrade, ALibraryWithoutTheShortSearchIndexGetsItOnOpen) {
    TempDir dir;
    const std::string path = (dir.path() / "library.db").string();
    {
        // This first opening makes a complete library from nothing, and the SQL below then takes
        // the short index away. The block closes the connection, so the second opening starts from
        // the file alone.
        const auto db = db::open_database(path);
        // The title is inserted before the drops, so whatever was indexed for it goes with
        // title_grams. None of these statements touches user_version, so the second opening has to
        // put the index back at whatever version the first one left.
        db->exec(
            "INSERT INTO schools (id, code, name, api_token_digest) VALUES (1, 'SMPLAMA', 'SMP Lama', 'digest'); "
            "INSERT INTO titles (id, school_id, title, created_at) VALUES (1, 1, 'Laskar Pelangi', '2025-01-02'); "
            "DROP TRIGGER title_grams_insert; DROP TRIGGER title_grams_delete; DROP TRIGGER title_grams_update; "
            "DROP TABLE title_grams;");
    }
    const auto db = db::open_database(path);
    // The title was stored before this opening, so the hit can come only from an index filled from
    // the existing rows, not from one that starts empty.
    EXPECT_EQ(db::list_books(*db, 1, "pe", "", 0, 15).total, 1);
    // No title has a q yet. This zero shows that a short search does narrow the list, and sets up
    // the change below.
    EXPECT_EQ(db::list_books(*db, 1, "q", "", 0, 15).total, 0);
    // Changing the title after the opening checks that the index is kept up as well as filled: the
    // new title's "q" must be found and the old title's "pe" must be gone.
    db->exec("UPDATE titles SET title = 'Qadarullah' WHERE id = 1");
    EXPECT_EQ(db::list_books(*db, 1, "q", "", 0, 15).total, 1);
    EXPECT_EQ(db::list_books(*db, 1, "pe", "", 0, 15).total, 0);
}

}  // namespace
}  // namespace kawira::testing
