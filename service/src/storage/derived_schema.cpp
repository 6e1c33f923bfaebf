/*
 * Builds, fills and removes what is computed from the base tables: lookup indexes, trigram and
 * short-piece search tables, card codes, search counters and dashboard figures.
 * create_derived_schema fills a table group once from the rows already stored; from then on
 * triggers on the base tables keep it current inside the write that changes them. The fill and its
 * triggers therefore have to compute the same values, which is why the title_grams SQL for both is
 * assembled from the same string helpers. The base tables must exist first. After
 * drop_derived_schema, create_derived_schema computes the dropped tables afresh from the base
 * rows.
 */
#include "storage/derived_schema.hpp"

#include "storage/prepared_statement.hpp"

#include <array>
#include <string>

namespace kawira::db {
namespace {

// loans_member_out serves a member's loans still out, newest first, and
// their count (older databases have loans_member in its place, dropped here);
// loans_member_owed a member's unpaid fines and what is settled of them.
// titles_isbn_bare finds an ISBN typed without hyphens; it carries isbn
// itself so that the planner, without statistics, sees it covers the lookup.
constexpr const char* kIndexes = R"sql(
DROP INDEX IF EXISTS loans_member;
CREATE INDEX IF NOT EXISTS loans_member_out ON loans(member_id, status, loan_date);
CREATE INDEX IF NOT EXISTS loans_school_copy ON loans(school_id, copy_barcode);
DROP INDEX IF EXISTS loans_member_unpaid;
CREATE INDEX IF NOT EXISTS loans_member_owed ON loans(member_id, fine_amount, fine_settled)
    WHERE fine_paid = 0 AND fine_amount > 0;
DROP INDEX IF EXISTS titles_isbn_digits;
CREATE INDEX IF NOT EXISTS titles_isbn_bare ON titles(school_id, replace(isbn, '-', ''), isbn);
CREATE INDEX IF NOT EXISTS titles_call_number_nocase ON titles(school_id, call_number COLLATE NOCASE);
)sql";

// Substring search without walking the table: trigram indexes over the
// searched columns, lower-cased the way LIKE folds case (ASCII only), so a
// match is exactly what `LIKE '%text%'` would find. Contentless: the texts
// stay in their own tables.
constexpr const char* kSearchTables = R"sql(
CREATE VIRTUAL TABLE titles_search USING fts5(title, author, publisher, call_number, isbn, isbn_digits,
    content = '', tokenize = 'trigram case_sensitive 1');
INSERT INTO titles_search (rowid, title, author, publisher, call_number, isbn, isbn_digits)
    SELECT id, lower(title), lower(author), lower(publisher), lower(call_number), lower(isbn),
           lower(replace(isbn, '-', '')) FROM titles;
CREATE VIRTUAL TABLE members_search USING fts5(name, nisn, nis, nip, nik, member_code, class_name, job_title,
    content = '', tokenize = 'trigram case_sensitive 1');
INSERT INTO members_search (rowid, name, nisn, nis, nip, nik, member_code, class_name, job_title)
    SELECT id, lower(name), lower(nisn), lower(nis), lower(nip), lower(nik), lower(member_code), lower(class_name),
           lower(job_title) FROM members;
)sql";

// A contentless FTS5 table cannot look up what it indexed, so its 'delete' command has to be
// handed the old texts exactly as they went in. The lower() and replace() expressions here
// therefore have to stay equal to those of kSearchTables: a mismatch would leave old trigrams
// behind or damage the index. An update removes the OLD texts first and then adds the NEW ones
// under the same rowid. A column added to a search table must be added to its UPDATE OF list too,
// or edits to it would not reach the index.
constexpr const char* kSearchTriggers = R"sql(
CREATE TRIGGER IF NOT EXISTS titles_search_insert AFTER INSERT ON titles BEGIN
    INSERT INTO titles_search (rowid, title, author, publisher, call_number, isbn, isbn_digits)
    VALUES (NEW.id, lower(NEW.title), lower(NEW.author), lower(NEW.publisher), lower(NEW.call_number),
            lower(NEW.isbn), lower(replace(NEW.isbn, '-', '')));
END;
CREATE TRIGGER IF NOT EXISTS titles_search_delete AFTER DELETE ON titles BEGIN
    INSERT INTO titles_search (titles_search, rowid, title, author, publisher, call_number, isbn, isbn_digits)
    VALUES ('delete', OLD.id, lower(OLD.title), lower(OLD.author), lower(OLD.publisher), lower(OLD.call_number),
            lower(OLD.isbn), lower(replace(OLD.isbn, '-', '')));
END;
CREATE TRIGGER IF NOT EXISTS titles_search_update AFTER UPDATE OF title, author, publisher, call_number, isbn ON titles
BEGIN
    INSERT INTO titles_search (titles_search, rowid, title, author, publisher, call_number, isbn, isbn_digits)
    VALUES ('delete', OLD.id, lower(OLD.title), lower(OLD.author), lower(OLD.publisher), lower(OLD.call_number),
            lower(OLD.isbn), lower(replace(OLD.isbn, '-', '')));
    INSERT INTO titles_search (rowid, title, author, publisher, call_number, isbn, isbn_digits)
    VALUES (NEW.id, lower(NEW.title), lower(NEW.author), lower(NEW.publisher), lower(NEW.call_number),
            lower(NEW.isbn), lower(replace(NEW.isbn, '-', '')));
END;
CREATE TRIGGER IF NOT EXISTS members_search_insert AFTER INSERT ON members BEGIN
    INSERT INTO members_search (rowid, name, nisn, nis, nip, nik, member_code, class_name, job_title)
    VALUES (NEW.id, lower(NEW.name), lower(NEW.nisn), lower(NEW.nis), lower(NEW.nip), lower(NEW.nik),
            lower(NEW.member_code), lower(NEW.class_name), lower(NEW.job_title));
END;
CREATE TRIGGER IF NOT EXISTS members_search_delete AFTER DELETE ON members BEGIN
    INSERT INTO members_search (members_search, rowid, name, nisn, nis, nip, nik, member_code, class_name, job_title)
    VALUES ('delete', OLD.id, lower(OLD.name), lower(OLD.nisn), lower(OLD.nis), lower(OLD.nip), lower(OLD.nik),
            lower(OLD.member_code), lower(OLD.class_name), lower(OLD.job_title));
END;
CREATE TRIGGER IF NOT EXISTS members_search_update
AFTER UPDATE OF name, nisn, nis, nip, nik, member_code, class_name, job_title ON members BEGIN
    INSERT INTO members_search (members_search, rowid, name, nisn, nis, nip, nik, member_code, class_name, job_title)
    VALUES ('delete', OLD.id, lower(OLD.name), lower(OLD.nisn), lower(OLD.nis), lower(OLD.nip), lower(OLD.nik),
            lower(OLD.member_code), lower(OLD.class_name), lower(OLD.job_title));
    INSERT INTO members_search (rowid, name, nisn, nis, nip, nik, member_code, class_name, job_title)
    VALUES (NEW.id, lower(NEW.name), lower(NEW.nisn), lower(NEW.nis), lower(NEW.nip), lower(NEW.nik),
            lower(NEW.member_code), lower(NEW.class_name), lower(NEW.job_title));
END;
)sql";

// Searches of one or two characters, which no trigram serves: each title's
// distinct one- and two-character pieces of the texts the trigram index holds,
// lower-cased alike, with the title's main class so that a class filter and
// the count need not visit the titles. Keyed for the newest-first page.
constexpr const char* kTitleGramTable = R"sql(
CREATE TABLE title_grams (
    school_id INTEGER NOT NULL,
    gram TEXT NOT NULL,
    title_id INTEGER NOT NULL,
    ddc_class TEXT NOT NULL,
    PRIMARY KEY (school_id, gram, title_id)
) WITHOUT ROWID;
)sql";

// The texts of a title that a search matches, as the trigram index holds them.
constexpr std::array<const char*, 6> kSearchedTexts{"lower(@title)",     "lower(@author)",
                                                    "lower(@publisher)", "lower(@call_number)",
                                                    "lower(@isbn)",      "lower(replace(@isbn, '-', ''))"};

// A FROM term of one row per searched text (`text`), with `columns` before
// it, for the title `row` ("NEW", "OLD") or, with `from`, every title.
std::string searched_texts(const std::string& row, const std::string& columns = "", const std::string& from = "") {
    // For row "NEW" the result starts "(SELECT lower(NEW.title) AS text UNION ALL SELECT
    // lower(NEW.author) AS text" and goes on through the six texts. With an empty row the names
    // stay bare, as in lower(title), and `from` supplies the table they are read from.
    std::string texts = "(";
    for (const char* text : kSearchedTexts) {
        // A length above 1 means that something already follows the opening parenthesis, so the
        // first SELECT gets no UNION ALL before it.
        if (texts.size() > 1) texts += " UNION ALL ";
        std::string expression = text;
        // Only the first '@' is replaced, so an entry of kSearchedTexts must hold exactly one. An
        // entry without it would make find return npos and replace throw std::out_of_range.
        expression.replace(expression.find('@'), 1, row.empty() ? "" : row + ".");
        // The pieces are joined as they are: `columns` has to end with a comma and a space, and
        // `from` has to begin with a space.
        texts += "SELECT " + columns + expression + " AS text" + from;
    }
    // The parenthesised term has no alias; grams_from names it x and reads x.text from it.
    return texts + ")";
}

// Every one- and two-character piece of the texts of `texts`, as gram:
// json_each over an array of length(text) + 1 zeros yields each start
// position, with no table of numbers to outgrow and nothing a trigger may not hold.
std::string grams_from(const std::string& texts) {
    // For the text 'abc', hex(zeroblob(3)) is '000000', which becomes '0,0,0,' and then the array
    // [0,0,0,0] with keys 0 to 3. Width 1 passes the WHERE for keys 0 to 2 and gives a, b, c;
    // width 2 passes for keys 0 and 1 and gives ab, bc. The extra zero closes the list after the
    // last comma and keeps the array valid for an empty text, which yields no piece because 0 + 1
    // exceeds its length. A NULL text yields none either, since its length is NULL.
    return "substr(x.text, p.key + 1, w.width) FROM " + texts +
           " x, json_each('[' || replace(hex(zeroblob(length(x.text))), '00', '0,') || '0]') p, "
           "(SELECT 1 AS width UNION ALL SELECT 2) w WHERE p.key + w.width <= length(x.text)";
}

// One statement for a trigger body that stores the pieces of the title `row`. A piece found twice,
// within one text or in two of them, meets the primary key (school_id, gram, title_id) again and
// is ignored: 'aa' gives a, a and aa, but two rows. A row already present also keeps its old
// ddc_class, so a changed class is only written once the old rows are gone.
std::string insert_grams_of(const std::string& row) {
    // gram comes last in the column list because the text from grams_from begins with the piece's
    // expression and runs straight on into FROM.
    return "INSERT OR IGNORE INTO title_grams (school_id, title_id, ddc_class, gram) SELECT " + row + ".school_id, " +
           row + ".id, " + row + ".ddc_class, " + grams_from(searched_texts(row)) + ";\n";
}

// Works out the pieces of the title again instead of deleting by title_id alone. With school, gram
// and title all given, each row is found through the primary key; without gram, which stands
// before title_id in that key, the school's whole range of pieces would have to be read. It
// removes just what the current kSearchedTexts produce, so a change to that list calls for
// rebuilding the table.
std::string delete_grams_of(const std::string& row) {
    // The texts are taken from the values in `row` and not from the titles table, so this also
    // works in an AFTER DELETE trigger, when the title's row is already gone.
    return "DELETE FROM title_grams WHERE school_id = " + row + ".school_id AND title_id = " + row +
           ".id AND gram IN (SELECT " + grams_from(searched_texts(row)) + ");\n";
}

// Filled in key order, so the table is written page after page.
std::string fill_title_grams() {
    // ORDER BY 1, 4, 2 counts the result columns: school_id, the piece, then the title's id, which
    // is the order of the primary key. Pieces repeated within a title are dropped by OR IGNORE, as
    // in the insert trigger. x.school_id, x.id and x.ddc_class exist only because `columns` puts
    // them before each text.
    return "INSERT OR IGNORE INTO title_grams (school_id, title_id, ddc_class, gram) "
           "SELECT x.school_id, x.id, x.ddc_class, " +
           grams_from(searched_texts("", "school_id, id, ddc_class, ", " FROM titles")) + " ORDER BY 1, 4, 2;";
}

// The helpers' statements end in a semicolon and a newline, so they can be set one after another
// between BEGIN and END. IF NOT EXISTS compares names only: a database that has these triggers
// keeps their old bodies until drop_derived_schema removes them.
std::string title_gram_triggers() {
    // In the update trigger the delete has to come before the insert. Take a text changed from
    // 'ab' to 'abc': a, b and ab are removed, then a, b, c, ab and bc are written. The other way
    // round, a, b and ab would be ignored as present and then deleted, leaving only c and bc.
    // ddc_class and school_id are in the UPDATE OF list because the rows carry copies of them.
    return "CREATE TRIGGER IF NOT EXISTS title_grams_insert AFTER INSERT ON titles BEGIN\n" + insert_grams_of("NEW") +
           "END;\n"
           "CREATE TRIGGER IF NOT EXISTS title_grams_delete AFTER DELETE ON titles BEGIN\n" +
           delete_grams_of("OLD") +
           "END;\n"
           "CREATE TRIGGER IF NOT EXISTS title_grams_update "
           "AFTER UPDATE OF title, author, publisher, call_number, isbn, ddc_class, school_id ON titles BEGIN\n" +
           delete_grams_of("OLD") + insert_grams_of("NEW") + "END;\n";
}

// Every code a member card may carry, in one index: a scan finds its member
// with one lookup instead of one per kind of code. A code may be shared (one
// member's NIS another's NIK), so the member's id is part of the key, and the
// lowest id is the index's first entry for the code.
constexpr const char* kMemberCodeTable = R"sql(
CREATE TABLE member_codes (
    school_id INTEGER NOT NULL,
    code TEXT NOT NULL,
    member_id INTEGER NOT NULL,
    PRIMARY KEY (school_id, code, member_id)
) WITHOUT ROWID;
INSERT OR IGNORE INTO member_codes (school_id, code, member_id)
    SELECT school_id, code, id FROM (
        SELECT school_id, nisn AS code, id FROM members UNION ALL
        SELECT school_id, nis, id FROM members UNION ALL
        SELECT school_id, nip, id FROM members UNION ALL
        SELECT school_id, nik, id FROM members UNION ALL
        SELECT school_id, member_code, id FROM members)
    WHERE code <> '';
)sql";

// An update removes all five old codes and adds all five new ones, since one code may stand in two
// columns. If member 7 has 123 as both nis and member_code, one row holds it; when nis becomes
// 456, the delete takes 123 out and the insert puts 456 and 123 back. Removing just the old nis
// would lose a code still in use. The member_id condition leaves another member's row for the same
// code alone. NULL codes fail the <> comparison and are not stored.
constexpr const char* kMemberCodeTriggers = R"sql(
CREATE TRIGGER IF NOT EXISTS member_codes_insert AFTER INSERT ON members BEGIN
    INSERT OR IGNORE INTO member_codes (school_id, code, member_id)
        SELECT NEW.school_id, code, NEW.id FROM (
            SELECT NEW.nisn AS code UNION ALL SELECT NEW.nis UNION ALL SELECT NEW.nip UNION ALL
            SELECT NEW.nik UNION ALL SELECT NEW.member_code)
        WHERE code <> '';
END;
CREATE TRIGGER IF NOT EXISTS member_codes_delete AFTER DELETE ON members BEGIN
    DELETE FROM member_codes WHERE school_id = OLD.school_id AND member_id = OLD.id
        AND code IN (OLD.nisn, OLD.nis, OLD.nip, OLD.nik, OLD.member_code);
END;
CREATE TRIGGER IF NOT EXISTS member_codes_update AFTER UPDATE OF school_id, nisn, nis, nip, nik, member_code ON members
BEGIN
    DELETE FROM member_codes WHERE school_id = OLD.school_id AND member_id = OLD.id
        AND code IN (OLD.nisn, OLD.nis, OLD.nip, OLD.nik, OLD.member_code);
    INSERT OR IGNORE INTO member_codes (school_id, code, member_id)
        SELECT NEW.school_id, code, NEW.id FROM (
            SELECT NEW.nisn AS code UNION ALL SELECT NEW.nis UNION ALL SELECT NEW.nip UNION ALL
            SELECT NEW.nik UNION ALL SELECT NEW.member_code)
        WHERE code <> '';
END;
)sql";

// A counter per search table, raised by every change a search of it could
// see (its searched texts, the filters, rows added or removed), so that the
// ids a search matched can be kept until then (see SearchResults).
constexpr const char* kSearchVersions = R"sql(
CREATE TABLE IF NOT EXISTS search_versions (name TEXT PRIMARY KEY, version INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
INSERT OR IGNORE INTO search_versions (name) VALUES ('titles'), ('members');
CREATE TRIGGER IF NOT EXISTS search_version_title_insert AFTER INSERT ON titles BEGIN
    UPDATE search_versions SET version = version + 1 WHERE name = 'titles';
END;
CREATE TRIGGER IF NOT EXISTS search_version_title_delete AFTER DELETE ON titles BEGIN
    UPDATE search_versions SET version = version + 1 WHERE name = 'titles';
END;
CREATE TRIGGER IF NOT EXISTS search_version_title_update
AFTER UPDATE OF title, author, publisher, call_number, isbn, ddc_class, school_id ON titles BEGIN
    UPDATE search_versions SET version = version + 1 WHERE name = 'titles';
END;
CREATE TRIGGER IF NOT EXISTS search_version_member_insert AFTER INSERT ON members BEGIN
    UPDATE search_versions SET version = version + 1 WHERE name = 'members';
END;
CREATE TRIGGER IF NOT EXISTS search_version_member_delete AFTER DELETE ON members BEGIN
    UPDATE search_versions SET version = version + 1 WHERE name = 'members';
END;
CREATE TRIGGER IF NOT EXISTS search_version_member_update
AFTER UPDATE OF name, nisn, nis, nip, nik, member_code, class_name, job_title, member_type, school_id ON members BEGIN
    UPDATE search_versions SET version = version + 1 WHERE name = 'members';
END;
)sql";

// The dashboard's figures, kept by triggers inside the write that changes
// them, instead of counting a million loans on every request. Fines received
// are what payments settled of the loans' fines; unpaid is the rest of the
// fines not yet paid in full.
constexpr const char* kFigureTables = R"sql(
CREATE TABLE school_figures (
    school_id INTEGER PRIMARY KEY REFERENCES schools(id) ON DELETE CASCADE,
    titles INTEGER NOT NULL DEFAULT 0,
    copies INTEGER NOT NULL DEFAULT 0,
    members INTEGER NOT NULL DEFAULT 0,
    loans_out INTEGER NOT NULL DEFAULT 0,
    fines_paid INTEGER NOT NULL DEFAULT 0,
    fines_unpaid INTEGER NOT NULL DEFAULT 0
);
INSERT INTO school_figures (school_id, titles, copies, members, loans_out, fines_paid, fines_unpaid)
    SELECT s.id,
           (SELECT COUNT(*) FROM titles WHERE school_id = s.id),
           (SELECT COUNT(*) FROM copies WHERE school_id = s.id AND status NOT IN ('lost', 'withdrawn')),
           (SELECT COUNT(*) FROM members WHERE school_id = s.id),
           (SELECT COUNT(*) FROM loans WHERE school_id = s.id AND status = 'borrowed'),
           (SELECT COALESCE(SUM(fine_settled), 0) FROM loans WHERE school_id = s.id),
           (SELECT COALESCE(SUM(fine_amount - fine_settled), 0) FROM loans WHERE school_id = s.id AND fine_paid = 0)
    FROM schools s;
CREATE TABLE circulation_days (
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    day TEXT NOT NULL,
    loans INTEGER NOT NULL DEFAULT 0,
    returns INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (school_id, day)
) WITHOUT ROWID;
INSERT INTO circulation_days (school_id, day, loans, returns)
    SELECT school_id, day, SUM(loans), SUM(returns) FROM (
        SELECT school_id, loan_date AS day, 1 AS loans, 0 AS returns FROM loans WHERE cancelled_at IS NULL
        UNION ALL
        SELECT school_id, return_date, 0, 1 FROM loans WHERE return_date IS NOT NULL)
    GROUP BY school_id, day;
CREATE TABLE loans_by_class (
    school_id INTEGER NOT NULL REFERENCES schools(id) ON DELETE CASCADE,
    ddc_class TEXT NOT NULL,
    loans INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (school_id, ddc_class)
) WITHOUT ROWID;
INSERT INTO loans_by_class (school_id, ddc_class, loans)
    SELECT l.school_id, t.ddc_class, COUNT(*) FROM loans l JOIN titles t ON t.id = l.title_id
    WHERE l.cancelled_at IS NULL GROUP BY l.school_id, t.ddc_class;
)sql";

// Changes are applied as NEW minus OLD, with a comparison counting as 0 or 1. A fine of 5000 with
// 2000 settled adds 3000 to fines_unpaid; settling the rest with fine_paid set moves those 3000 to
// fines_paid. A copy going from lost to withdrawn changes nothing, as neither is counted.
// figures_title_delete runs BEFORE the delete, while the title's loans can still be counted; a
// loan deleted after its title finds no ddc_class and leaves loans_by_class alone, so it is not
// subtracted twice.
constexpr const char* kFigureTriggers = R"sql(
CREATE TRIGGER IF NOT EXISTS figures_school_insert AFTER INSERT ON schools BEGIN
    INSERT OR IGNORE INTO school_figures (school_id) VALUES (NEW.id);
END;
CREATE TRIGGER IF NOT EXISTS figures_title_insert AFTER INSERT ON titles BEGIN
    UPDATE school_figures SET titles = titles + 1 WHERE school_id = NEW.school_id;
END;
CREATE TRIGGER IF NOT EXISTS figures_title_delete BEFORE DELETE ON titles BEGIN
    UPDATE school_figures SET titles = titles - 1 WHERE school_id = OLD.school_id;
    UPDATE loans_by_class SET loans = loans - (SELECT COUNT(*) FROM loans WHERE title_id = OLD.id AND cancelled_at IS NULL)
        WHERE school_id = OLD.school_id AND ddc_class = OLD.ddc_class;
END;
CREATE TRIGGER IF NOT EXISTS figures_title_class AFTER UPDATE OF ddc_class ON titles
WHEN OLD.ddc_class IS NOT NEW.ddc_class BEGIN
    UPDATE loans_by_class SET loans = loans - (SELECT COUNT(*) FROM loans WHERE title_id = OLD.id AND cancelled_at IS NULL)
        WHERE school_id = OLD.school_id AND ddc_class = OLD.ddc_class;
    INSERT INTO loans_by_class (school_id, ddc_class, loans)
        SELECT NEW.school_id, NEW.ddc_class, COUNT(*) FROM loans WHERE title_id = NEW.id AND cancelled_at IS NULL
        ON CONFLICT (school_id, ddc_class) DO UPDATE SET loans = loans + excluded.loans;
END;
CREATE TRIGGER IF NOT EXISTS figures_copy_insert AFTER INSERT ON copies WHEN NEW.status NOT IN ('lost', 'withdrawn') BEGIN
    UPDATE school_figures SET copies = copies + 1 WHERE school_id = NEW.school_id;
END;
CREATE TRIGGER IF NOT EXISTS figures_copy_delete AFTER DELETE ON copies WHEN OLD.status NOT IN ('lost', 'withdrawn') BEGIN
    UPDATE school_figures SET copies = copies - 1 WHERE school_id = OLD.school_id;
END;
CREATE TRIGGER IF NOT EXISTS figures_copy_status AFTER UPDATE OF status ON copies
WHEN (OLD.status IN ('lost', 'withdrawn')) <> (NEW.status IN ('lost', 'withdrawn')) BEGIN
    UPDATE school_figures SET copies = copies + (CASE WHEN NEW.status IN ('lost', 'withdrawn') THEN -1 ELSE 1 END)
        WHERE school_id = NEW.school_id;
END;
CREATE TRIGGER IF NOT EXISTS figures_member_insert AFTER INSERT ON members BEGIN
    UPDATE school_figures SET members = members + 1 WHERE school_id = NEW.school_id;
END;
CREATE TRIGGER IF NOT EXISTS figures_member_delete AFTER DELETE ON members BEGIN
    UPDATE school_figures SET members = members - 1 WHERE school_id = OLD.school_id;
END;
CREATE TRIGGER IF NOT EXISTS figures_loan_insert AFTER INSERT ON loans BEGIN
    UPDATE school_figures SET loans_out = loans_out + (NEW.status = 'borrowed'),
        fines_paid = fines_paid + NEW.fine_settled,
        fines_unpaid = fines_unpaid + (CASE WHEN NEW.fine_paid = 0 THEN NEW.fine_amount - NEW.fine_settled ELSE 0 END)
        WHERE school_id = NEW.school_id;
    INSERT INTO circulation_days (school_id, day, loans) VALUES (NEW.school_id, NEW.loan_date, 1)
        ON CONFLICT (school_id, day) DO UPDATE SET loans = loans + 1;
    INSERT INTO circulation_days (school_id, day, returns) SELECT NEW.school_id, NEW.return_date, 1
        WHERE NEW.return_date IS NOT NULL
        ON CONFLICT (school_id, day) DO UPDATE SET returns = returns + 1;
    INSERT INTO loans_by_class (school_id, ddc_class, loans) SELECT NEW.school_id, ddc_class, 1 FROM titles
        WHERE id = NEW.title_id
        ON CONFLICT (school_id, ddc_class) DO UPDATE SET loans = loans + 1;
END;
CREATE TRIGGER IF NOT EXISTS figures_loan_update
AFTER UPDATE OF status, fine_amount, fine_paid, fine_settled, loan_date, return_date ON loans BEGIN
    UPDATE school_figures SET loans_out = loans_out + (NEW.status = 'borrowed') - (OLD.status = 'borrowed'),
        fines_paid = fines_paid + NEW.fine_settled - OLD.fine_settled,
        fines_unpaid = fines_unpaid + (CASE WHEN NEW.fine_paid = 0 THEN NEW.fine_amount - NEW.fine_settled ELSE 0 END)
                                    - (CASE WHEN OLD.fine_paid = 0 THEN OLD.fine_amount - OLD.fine_settled ELSE 0 END)
        WHERE school_id = NEW.school_id;
    UPDATE circulation_days SET loans = loans - 1
        WHERE school_id = OLD.school_id AND day = OLD.loan_date AND OLD.loan_date IS NOT NEW.loan_date;
    INSERT INTO circulation_days (school_id, day, loans) SELECT NEW.school_id, NEW.loan_date, 1
        WHERE OLD.loan_date IS NOT NEW.loan_date
        ON CONFLICT (school_id, day) DO UPDATE SET loans = loans + 1;
    UPDATE circulation_days SET returns = returns - 1
        WHERE school_id = OLD.school_id AND day = OLD.return_date AND OLD.return_date IS NOT NEW.return_date;
    INSERT INTO circulation_days (school_id, day, returns) SELECT NEW.school_id, NEW.return_date, 1
        WHERE NEW.return_date IS NOT NULL AND OLD.return_date IS NOT NEW.return_date
        ON CONFLICT (school_id, day) DO UPDATE SET returns = returns + 1;
END;
-- An undone lending leaves the loans it was counted in; its status change
-- has already taken it out of the loans out.
CREATE TRIGGER IF NOT EXISTS figures_loan_cancel AFTER UPDATE OF cancelled_at ON loans
WHEN OLD.cancelled_at IS NULL AND NEW.cancelled_at IS NOT NULL BEGIN
    UPDATE circulation_days SET loans = loans - 1 WHERE school_id = OLD.school_id AND day = OLD.loan_date;
    UPDATE loans_by_class SET loans = loans - 1
        WHERE school_id = OLD.school_id AND ddc_class = (SELECT ddc_class FROM titles WHERE id = OLD.title_id);
END;
CREATE TRIGGER IF NOT EXISTS figures_loan_delete AFTER DELETE ON loans WHEN OLD.cancelled_at IS NULL BEGIN
    UPDATE school_figures SET loans_out = loans_out - (OLD.status = 'borrowed'),
        fines_paid = fines_paid - OLD.fine_settled,
        fines_unpaid = fines_unpaid - (CASE WHEN OLD.fine_paid = 0 THEN OLD.fine_amount - OLD.fine_settled ELSE 0 END)
        WHERE school_id = OLD.school_id;
    UPDATE circulation_days SET loans = loans - 1 WHERE school_id = OLD.school_id AND day = OLD.loan_date;
    UPDATE circulation_days SET returns = returns - 1 WHERE school_id = OLD.school_id AND day = OLD.return_date;
    UPDATE loans_by_class SET loans = loans - 1
        WHERE school_id = OLD.school_id AND ddc_class = (SELECT ddc_class FROM titles WHERE id = OLD.title_id);
END;
)sql";

// The triggers hang on the base tables, so dropping a derived table does not remove them, and one
// left behind would make the next write to its base table fail on the missing table. They are
// therefore dropped first. IF EXISTS lets this run on a database that has only some of these
// objects. A new derived table or trigger needs its line here, or a rebuild would keep the old
// one. The indexes of kIndexes are not dropped.
constexpr const char* kDropDerived = R"sql(
DROP TRIGGER IF EXISTS titles_search_insert;
DROP TRIGGER IF EXISTS titles_search_delete;
DROP TRIGGER IF EXISTS titles_search_update;
DROP TRIGGER IF EXISTS members_search_insert;
DROP TRIGGER IF EXISTS members_search_delete;
DROP TRIGGER IF EXISTS members_search_update;
DROP TRIGGER IF EXISTS search_version_title_insert;
DROP TRIGGER IF EXISTS search_version_title_delete;
DROP TRIGGER IF EXISTS search_version_title_update;
DROP TRIGGER IF EXISTS search_version_member_insert;
DROP TRIGGER IF EXISTS search_version_member_delete;
DROP TRIGGER IF EXISTS search_version_member_update;
DROP TRIGGER IF EXISTS figures_school_insert;
DROP TRIGGER IF EXISTS figures_title_insert;
DROP TRIGGER IF EXISTS figures_title_delete;
DROP TRIGGER IF EXISTS figures_title_class;
DROP TRIGGER IF EXISTS figures_copy_insert;
DROP TRIGGER IF EXISTS figures_copy_delete;
DROP TRIGGER IF EXISTS figures_copy_status;
DROP TRIGGER IF EXISTS figures_member_insert;
DROP TRIGGER IF EXISTS figures_member_delete;
DROP TRIGGER IF EXISTS figures_loan_insert;
DROP TRIGGER IF EXISTS figures_loan_update;
DROP TRIGGER IF EXISTS figures_loan_delete;
DROP TRIGGER IF EXISTS figures_loan_cancel;
DROP TRIGGER IF EXISTS title_grams_insert;
DROP TRIGGER IF EXISTS title_grams_delete;
DROP TRIGGER IF EXISTS title_grams_update;
DROP TRIGGER IF EXISTS member_codes_insert;
DROP TRIGGER IF EXISTS member_codes_delete;
DROP TRIGGER IF EXISTS member_codes_update;
DROP TABLE IF EXISTS title_grams;
DROP TABLE IF EXISTS member_codes;
DROP TABLE IF EXISTS titles_search;
DROP TABLE IF EXISTS members_search;
DROP TABLE IF EXISTS search_versions;
DROP TABLE IF EXISTS school_figures;
DROP TABLE IF EXISTS circulation_days;
DROP TABLE IF EXISTS loans_by_class;
)sql";

// sqlite_master lists a virtual table with type 'table' as well, so this also finds the FTS5 table
// titles_search. The name is compared exactly, including case.
bool table_exists(SQLite::Database& db, const char* name) {
    PreparedStatement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, name);
    // Table names are unique within a database, so there is one row or none, and a single step
    // answers the question.
    return query.executeStep();
}

}  // namespace

// Can be called on a new database and on one already complete: each step either tolerates what
// exists or is guarded by a check for its table. It opens no transaction of its own, so whether a
// failure halfway also undoes the earlier steps depends on the caller having one open.
void create_derived_schema(SQLite::Database& db) {
    // exec runs the statements of the string in turn and throws at the first that fails, which
    // also ends this function. An existing index is recognised by its name alone, so a changed
    // definition needs a new name and a DROP of the old one, as loans_member_out does with
    // loans_member.
    db.exec(kIndexes);
    // titles_search answers for members_search too, as one string creates both. The guard is
    // needed because these CREATE statements have no IF NOT EXISTS and the fill must happen only
    // once.
    if (!table_exists(db, "titles_search")) db.exec(kSearchTables);
    db.exec(kSearchTriggers);
    // Needs no guard: the table is created only if absent, and INSERT OR IGNORE leaves existing
    // counters at their value instead of setting them back to 0.
    db.exec(kSearchVersions);
    // Creation and fill belong together under this check. Once the table exists, its rows are left
    // to the triggers and the whole catalogue is not cut into pieces again at each call.
    if (!table_exists(db, "title_grams")) {
        db.exec(kTitleGramTable);
        db.exec(fill_title_grams());
    }
    // Set up after the fill, which has covered the titles stored so far; the triggers take over
    // with the next write to titles.
    db.exec(title_gram_triggers());
    // This string both creates and fills the table, so an existing member_codes is not filled
    // again.
    if (!table_exists(db, "member_codes")) db.exec(kMemberCodeTable);
    db.exec(kMemberCodeTriggers);
    // school_figures answers for circulation_days and loans_by_class as well. A table added to
    // this group would not reach a database that already has school_figures until the derived
    // schema is dropped and created again.
    if (!table_exists(db, "school_figures")) db.exec(kFigureTables);
    // These triggers only add to and subtract from the totals counted by the fill, so a write that
    // came between the two would stay missing from the figures. figures_school_insert matters for
    // later schools: the other triggers change school_figures with a plain UPDATE, which would
    // find no row for a school without one.
    db.exec(kFigureTriggers);
}

// Leaves the base tables' rows alone. Until create_derived_schema has run again, the search
// tables, card codes and figures do not exist and writes to the base tables are not recorded in
// them. Running the two in turn is how changed table or trigger definitions reach an existing
// database.
void drop_derived_schema(SQLite::Database& db) {
    db.exec(kDropDerived);
}

}  // namespace kawira::db
