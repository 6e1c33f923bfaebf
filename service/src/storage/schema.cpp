#include "storage/schema.hpp"

#include <SQLiteCpp/Statement.h>

#include <array>
#include <stdexcept>

#include "storage/derived_schema.hpp"
#include "storage/transaction.hpp"

namespace kawira::db {
namespace {

constexpr const char* kSchema = R"sql(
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

// Version 1 to 2: title and copy ids come from AUTOINCREMENT, so a deleted
// title's BK-/KAWIRA-BK- codes and a deleted copy's INV- number are never
// given out again; operators can be disabled. The copy counter starts past
// every inventory number that a past loan still names.
constexpr const char* kUpgradeTo2 = R"sql(
CREATE TABLE titles_next (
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
INSERT INTO titles_next SELECT * FROM titles;
DROP TABLE titles;
ALTER TABLE titles_next RENAME TO titles;
CREATE INDEX titles_barcode ON titles(school_id, barcode);
CREATE INDEX titles_qr ON titles(school_id, qr_code);
CREATE INDEX titles_isbn ON titles(school_id, isbn);
CREATE INDEX titles_call_number ON titles(school_id, call_number);
CREATE INDEX titles_ddc_class ON titles(school_id, ddc_class);
CREATE TABLE copies_next (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title_id INTEGER NOT NULL REFERENCES titles(id) ON DELETE CASCADE,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    barcode TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'available' CHECK (status IN ('available', 'borrowed', 'lost')),
    UNIQUE (school_id, barcode)
);
INSERT INTO copies_next SELECT * FROM copies;
DROP TABLE copies;
ALTER TABLE copies_next RENAME TO copies;
CREATE INDEX copies_title ON copies(title_id, status);
INSERT INTO sqlite_sequence (name, seq) SELECT 'copies', 0 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'copies');
UPDATE sqlite_sequence SET seq = MAX(seq, (SELECT COALESCE(MAX(CAST(substr(copy_barcode, 5) AS INTEGER)), 0)
    FROM loans WHERE copy_barcode GLOB 'INV-[0-9]*')) WHERE name = 'copies';
ALTER TABLE operators ADD COLUMN disabled INTEGER NOT NULL DEFAULT 0;
)sql";

// Version 2 to 3: a loan or a return remembers the key the desk sent with it,
// so a request repeated after a lost answer finds what it wrote instead of
// writing again. A key names one loan of the school.
constexpr const char* kUpgradeTo3 = R"sql(
ALTER TABLE loans ADD COLUMN request_key TEXT;
ALTER TABLE loans ADD COLUMN return_request_key TEXT;
CREATE UNIQUE INDEX loans_request_key ON loans(school_id, request_key) WHERE request_key IS NOT NULL;
)sql";

// Version 3 to 4: fines are paid in payments, which may settle a loan's fine
// in part; a loan keeps how much of its fine is settled. A fine marked paid
// before payments were recorded counts as settled in full. The figures'
// loan triggers are dropped so that the derived schema makes them anew with
// the settled amounts (its running totals already hold for the old data).
constexpr const char* kUpgradeTo4 = R"sql(
CREATE TABLE fine_payments (
    id INTEGER PRIMARY KEY,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    member_id INTEGER NOT NULL REFERENCES members(id),
    amount INTEGER NOT NULL CHECK (amount > 0),
    paid_on TEXT NOT NULL,
    operator_id INTEGER REFERENCES operators(id) ON DELETE SET NULL,
    operator_name TEXT NOT NULL,
    request_key TEXT,
    created_at TEXT NOT NULL
);
CREATE UNIQUE INDEX fine_payments_request_key ON fine_payments(school_id, request_key) WHERE request_key IS NOT NULL;
CREATE INDEX fine_payments_member ON fine_payments(member_id, paid_on);
ALTER TABLE loans ADD COLUMN fine_settled INTEGER NOT NULL DEFAULT 0;
UPDATE loans SET fine_settled = fine_amount WHERE fine_paid = 1;
DROP TRIGGER IF EXISTS figures_loan_insert;
DROP TRIGGER IF EXISTS figures_loan_update;
DROP TRIGGER IF EXISTS figures_loan_delete;
)sql";

// Version 4 to 5: each school keeps the time zone its day is counted in; a
// school without one (every school before this step) has the service's default.
constexpr const char* kUpgradeTo5 = R"sql(
ALTER TABLE schools ADD COLUMN time_zone TEXT;
)sql";

// Version 5 to 6: a session remembers the versions of the school's and the
// operator's credentials it was opened under; a new API token, a new
// password, a disabled operator or ended sessions raise them, so every
// session opened before, even by a sign-in still under way, stops answering.
constexpr const char* kUpgradeTo6 = R"sql(
ALTER TABLE schools ADD COLUMN credentials_version INTEGER NOT NULL DEFAULT 0;
ALTER TABLE operators ADD COLUMN credentials_version INTEGER NOT NULL DEFAULT 0;
ALTER TABLE sessions ADD COLUMN school_version INTEGER NOT NULL DEFAULT 0;
ALTER TABLE sessions ADD COLUMN operator_version INTEGER NOT NULL DEFAULT 0;
)sql";

// Version 6 to 7: a school remembers which rows of which catalogue spreadsheet
// it imported (the file named by the key the workstation made from its
// content), so the same file brought in again adds nothing twice.
constexpr const char* kUpgradeTo7 = R"sql(
CREATE TABLE imported_book_rows (
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    file_key TEXT NOT NULL,
    row_number INTEGER NOT NULL,
    title_id INTEGER REFERENCES titles(id) ON DELETE SET NULL,
    copies INTEGER NOT NULL,
    imported_at TEXT NOT NULL,
    PRIMARY KEY (school_id, file_key, row_number)
) WITHOUT ROWID;
)sql";

// Version 7 to 8: each school keeps the days it is closed, which move due
// dates and are left out of the days a fine counts. Ids are never reused, so
// removing a closure again finds nothing else to remove.
constexpr const char* kUpgradeTo8 = R"sql(
CREATE TABLE closed_days (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    first_day TEXT NOT NULL,
    last_day TEXT NOT NULL,
    CHECK (last_day >= first_day)
);
CREATE INDEX closed_days_school ON closed_days(school_id, first_day);
)sql";

// Version 8 to 9: the school's member lists keep a member's sex, and a
// member who left the school stays (with their loans and fines) but inactive.
constexpr const char* kUpgradeTo9 = R"sql(
ALTER TABLE members ADD COLUMN gender TEXT NOT NULL DEFAULT '';
ALTER TABLE members ADD COLUMN inactive INTEGER NOT NULL DEFAULT 0;
)sql";

// Version 9 to 10: a copy can also be damaged (kept, not lent) or withdrawn
// (no longer owned), and copies added at once remember the key they were
// added under, so a repeated add finds them instead of adding again. SQLite
// cannot change a CHECK, so the table is rebuilt under its own ids and its
// counter (no INV- number is given out twice); this runs
// before foreign keys are switched on, so dropping the old table leaves the
// loans' copy_id as it was, and the check after the upgrade proves it.
constexpr const char* kUpgradeTo10 = R"sql(
CREATE TABLE copies_next (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title_id INTEGER NOT NULL REFERENCES titles(id) ON DELETE CASCADE,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    barcode TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'available'
        CHECK (status IN ('available', 'borrowed', 'lost', 'damaged', 'withdrawn')),
    request_key TEXT,
    UNIQUE (school_id, barcode)
);
INSERT INTO copies_next (id, title_id, school_id, barcode, status)
    SELECT id, title_id, school_id, barcode, status FROM copies;
DELETE FROM sqlite_sequence WHERE name = 'copies_next';
INSERT INTO sqlite_sequence (name, seq) SELECT 'copies_next', seq FROM sqlite_sequence WHERE name = 'copies';
DROP TABLE copies;
ALTER TABLE copies_next RENAME TO copies;
CREATE INDEX copies_title ON copies(title_id, status);
CREATE INDEX copies_request_key ON copies(school_id, request_key) WHERE request_key IS NOT NULL;
CREATE INDEX loans_copy ON loans(copy_id, loan_date);
)sql";

// Version 10 to 11: a loan counts its renewals and remembers the key of the
// last one, so a renewal sent again is not counted twice, and the late fine
// it had run up when it was renewed late, charged at its return; a lending undone
// at the counter stays in the log as cancelled, its copy back on the shelf.
// The figures' triggers that count a title's loans are made again without
// the cancelled ones.
constexpr const char* kUpgradeTo11 = R"sql(
ALTER TABLE loans ADD COLUMN renewals INTEGER NOT NULL DEFAULT 0;
ALTER TABLE loans ADD COLUMN renewal_request_key TEXT;
ALTER TABLE loans ADD COLUMN carried_late_fine INTEGER NOT NULL DEFAULT 0;
ALTER TABLE loans ADD COLUMN cancelled_at TEXT;
DROP TRIGGER IF EXISTS figures_title_delete;
DROP TRIGGER IF EXISTS figures_title_class;
DROP TRIGGER IF EXISTS figures_loan_delete;
)sql";

// Version 11 to 12: stock-takes of a DDC class or a shelf, kept here so that a
// count paused at one counter goes on at another; each copy is counted once
// per session, and the copies a finished session marked lost are kept with it
// (they are no longer on the shelf, so its report could not find them again).
constexpr const char* kUpgradeTo12 = R"sql(
CREATE TABLE stocktakes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    scope_kind TEXT NOT NULL CHECK (scope_kind IN ('class', 'shelf')),
    scope_value TEXT NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('open', 'paused', 'finished')),
    operator_id INTEGER REFERENCES operators(id) ON DELETE SET NULL,
    request_key TEXT,
    started_at TEXT NOT NULL,
    finished_at TEXT,
    expected_copies INTEGER,
    seen_copies INTEGER
);
CREATE UNIQUE INDEX stocktakes_request_key ON stocktakes(school_id, request_key) WHERE request_key IS NOT NULL;
CREATE INDEX stocktakes_school ON stocktakes(school_id, status);
CREATE TABLE stocktake_scans (
    id INTEGER PRIMARY KEY,
    stocktake_id INTEGER NOT NULL REFERENCES stocktakes(id) ON DELETE CASCADE,
    copy_id INTEGER NOT NULL REFERENCES copies(id) ON DELETE CASCADE,
    status_at_scan TEXT NOT NULL,
    in_scope INTEGER NOT NULL,
    scanned_at TEXT NOT NULL,
    UNIQUE (stocktake_id, copy_id)
);
CREATE TABLE stocktake_missing (
    stocktake_id INTEGER NOT NULL REFERENCES stocktakes(id) ON DELETE CASCADE,
    copy_id INTEGER NOT NULL REFERENCES copies(id) ON DELETE CASCADE,
    PRIMARY KEY (stocktake_id, copy_id)
) WITHOUT ROWID;
CREATE INDEX titles_shelf ON titles(school_id, shelf_location);
)sql";

// Version 12 to 13: members queue for a title that has no copy on the shelf.
// A returned copy is kept for the first in the queue until a date (the copy
// stays "available" and the ready hold names it, so no copy row changes);
// a hold remembers the desk's key and the borrow request it came from.
constexpr const char* kUpgradeTo13 = R"sql(
CREATE TABLE holds (
    id INTEGER PRIMARY KEY,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    title_id INTEGER NOT NULL REFERENCES titles(id) ON DELETE CASCADE,
    member_id INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,
    state TEXT NOT NULL CHECK (state IN ('queued', 'ready', 'fulfilled', 'cancelled', 'expired')),
    queued_at TEXT NOT NULL,
    copy_id INTEGER REFERENCES copies(id) ON DELETE SET NULL,
    ready_until TEXT,
    loan_id INTEGER REFERENCES loans(id) ON DELETE SET NULL,
    borrow_request_id INTEGER REFERENCES borrow_requests(id) ON DELETE SET NULL,
    request_key TEXT,
    closed_at TEXT
);
CREATE INDEX holds_title ON holds(title_id, state, id);
CREATE INDEX holds_member ON holds(member_id, state);
CREATE UNIQUE INDEX holds_ready_copy ON holds(copy_id) WHERE state = 'ready';
CREATE UNIQUE INDEX holds_open ON holds(title_id, member_id) WHERE state IN ('queued', 'ready');
CREATE UNIQUE INDEX holds_request_key ON holds(school_id, request_key) WHERE request_key IS NOT NULL;
)sql";

// Version 13 to 14: refused sign-ins are counted in the database, so every instance of the
// service serving it holds a guesser to the same limits. A window's rows go
// once it has run out; a check's row goes when its verdict is in, or after a
// minute when the process that made it stopped before.
constexpr const char* kUpgradeTo14 = R"sql(
CREATE TABLE sign_in_login_windows (
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    login_key TEXT NOT NULL,
    started INTEGER NOT NULL,
    PRIMARY KEY (school_id, login_key)
) WITHOUT ROWID;
CREATE TABLE sign_in_login_failures (
    school_id INTEGER NOT NULL,
    login_key TEXT NOT NULL,
    peer TEXT NOT NULL,
    failures INTEGER NOT NULL,
    PRIMARY KEY (school_id, login_key, peer),
    FOREIGN KEY (school_id, login_key) REFERENCES sign_in_login_windows(school_id, login_key) ON DELETE CASCADE
) WITHOUT ROWID;
CREATE TABLE sign_in_peer_windows (
    peer TEXT PRIMARY KEY,
    started INTEGER NOT NULL,
    failures INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE sign_in_checks (
    id INTEGER PRIMARY KEY,
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    login_key TEXT NOT NULL,
    peer TEXT NOT NULL,
    started INTEGER NOT NULL
);
CREATE INDEX sign_in_checks_login ON sign_in_checks(school_id, login_key);
CREATE INDEX sign_in_checks_peer ON sign_in_checks(peer);
CREATE INDEX sign_in_login_windows_started ON sign_in_login_windows(started);
CREATE INDEX sign_in_peer_windows_started ON sign_in_peer_windows(started);
)sql";

// Each step takes a database of the version before it to its own; a new
// database gets the version 2 schema and then every later step, so there is
// one way to each column whatever version a school starts from.
struct Upgrade {
    int version;
    const char* sql;
};
constexpr std::array kUpgrades{
    Upgrade{2, kUpgradeTo2},   Upgrade{3, kUpgradeTo3},   Upgrade{4, kUpgradeTo4},   Upgrade{5, kUpgradeTo5},
    Upgrade{6, kUpgradeTo6},   Upgrade{7, kUpgradeTo7},   Upgrade{8, kUpgradeTo8},   Upgrade{9, kUpgradeTo9},
    Upgrade{10, kUpgradeTo10}, Upgrade{11, kUpgradeTo11}, Upgrade{12, kUpgradeTo12}, Upgrade{13, kUpgradeTo13},
    Upgrade{14, kUpgradeTo14},
};
constexpr int kSchemaVersion = kUpgrades.back().version;

}  // namespace

void migrate(SQLite::Database& db) {
    Transaction transaction(db, Transaction::Begin::immediate);
    int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version < kSchemaVersion) {
        if (version == 0) {
            db.exec(kSchema);
            version = 2;
        }
        for (const Upgrade& upgrade : kUpgrades) {
            if (upgrade.version > version) db.exec(upgrade.sql);
        }
        if (SQLite::Statement broken(db, "PRAGMA foreign_key_check"); broken.executeStep()) {
            throw std::runtime_error("schema upgrade left a broken reference");
        }
        db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    }
    create_derived_schema(db);
    transaction.commit();
}

}  // namespace kawira::db
