// The trigram searches and the kept figures give what the plain queries over
// every row give: on the demo library, and on a (smaller) large school from
// the same generator as `--seed-demo large`.
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/calendar.hpp"
#include "repositories/book_repository.hpp"
#include "repositories/like_pattern.hpp"
#include "repositories/member_repository.hpp"
#include "seed/demo_account.hpp"
#include "storage/database.hpp"
#include "storage/search_results.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// The catalogue search as it was: LIKE over every title.
std::pair<std::int64_t, std::vector<std::int64_t>> books_by_like(SQLite::Database& db, std::int64_t school_id,
                                                                 const std::string& search,
                                                                 const std::string& ddc_class, std::int64_t offset,
                                                                 std::int64_t limit) {
    // An empty ?2 or ?3 switches its filter off. The text sees one backslash per ESCAPE clause,
    // the character that makes a wildcard in the pattern literal. The ISBN is compared twice, the
    // second time without hyphens, so that 978602 finds 978-602. ?5 and ?6 stay free for the page
    // query.
    const std::string where =
        "WHERE school_id = ?1 AND (?2 = '' OR ddc_class = ?2) AND (?3 = '' OR title LIKE ?4 ESCAPE '\\' OR "
        "author LIKE ?4 ESCAPE '\\' OR publisher LIKE ?4 ESCAPE '\\' OR call_number LIKE ?4 ESCAPE '\\' OR "
        "isbn LIKE ?4 ESCAPE '\\' OR replace(isbn, '-', '') LIKE ?4 ESCAPE '\\') ";
    // Binds the parameters both statements share, so the count and the page cannot end up asking
    // different questions.
    const auto bind = [&](SQLite::Statement& statement) {
        statement.bind(1, school_id);
        statement.bind(2, ddc_class);
        statement.bind(3, search);
        statement.bind(4, db::contains_pattern(search));
    };
    // Counts all matches, without the limit, as the total of a page has to.
    SQLite::Statement count(db, "SELECT COUNT(*) FROM titles " + where);
    bind(count);
    count.executeStep();
    // Newest title first. The order is part of what the tests compare, so it must be the same as
    // that of list_books.
    SQLite::Statement page(db, "SELECT id FROM titles " + where + "ORDER BY id DESC LIMIT ?5 OFFSET ?6");
    bind(page);
    page.bind(5, limit);
    page.bind(6, offset);
    std::vector<std::int64_t> ids;
    while (page.executeStep()) ids.push_back(page.getColumn(0).getInt64());
    // The count statement still stands on its only row, so its value can be read after the page
    // has been walked.
    return {count.getColumn(0).getInt64(), ids};
}

// The member search as it was: LIKE over every member, by name.
std::pair<std::int64_t, std::vector<std::int64_t>> members_by_like(SQLite::Database& db, std::int64_t school_id,
                                                                   const std::string& type, const std::string& search,
                                                                   std::int64_t offset, std::int64_t limit) {
    // Eight columns are searched here, among them the class name and the job title. Unlike the
    // book search, there is no second comparison without hyphens.
    const std::string where =
        "WHERE school_id = ?1 AND (?2 = '' OR member_type = ?2) AND (?3 = '' OR name LIKE ?4 ESCAPE '\\' OR "
        "nisn LIKE ?4 ESCAPE '\\' OR nis LIKE ?4 ESCAPE '\\' OR nip LIKE ?4 ESCAPE '\\' OR nik LIKE ?4 ESCAPE '\\' OR "
        "member_code LIKE ?4 ESCAPE '\\' OR class_name LIKE ?4 ESCAPE '\\' OR job_title LIKE ?4 ESCAPE '\\') ";
    // As in books_by_like, one place binds what the count and the page have in common.
    const auto bind = [&](SQLite::Statement& statement) {
        statement.bind(1, school_id);
        statement.bind(2, type);
        statement.bind(3, search);
        statement.bind(4, db::contains_pattern(search));
    };
    SQLite::Statement count(db, "SELECT COUNT(*) FROM members " + where);
    bind(count);
    count.executeStep();
    // Names are sorted without regard to ASCII case. The id breaks ties between equal names;
    // without it their order would be open and pages could not be compared row by row.
    SQLite::Statement page(db,
                           "SELECT id FROM members " + where + "ORDER BY name COLLATE NOCASE, id LIMIT ?5 OFFSET ?6");
    bind(page);
    page.bind(5, limit);
    page.bind(6, offset);
    std::vector<std::int64_t> ids;
    while (page.executeStep()) ids.push_back(page.getColumn(0).getInt64());
    return {count.getColumn(0).getInt64(), ids};
}

// Works for books and members alike, as it needs only an id member. The order of the rows is kept,
// so comparing two results checks their sorting as well as their content.
template <typename Record>
std::vector<std::int64_t> ids_of(const std::vector<Record>& rows) {
    std::vector<std::int64_t> ids;
    for (const Record& row : rows) ids.push_back(row.id);
    return ids;
}

// Texts an operator types: pieces of the library's own values in several
// cases, ISBNs with and without hyphens, call-number prefixes, short texts,
// LIKE's wildcards taken literally, quotes, non-ASCII letters.
std::set<std::string> search_texts(SQLite::Database& db, const char* sql) {
    // These are tried whatever the library holds; some, such as "xyzzy", are there to find
    // nothing.
    std::set<std::string> texts{"",    "a",   "la",    "ka'",     "%",       "_",    "\\",    "\"",      "\"la",
                                "50%", "a_b", "Jilid", "SEJARAH", "sEjArAh", "813 ", "959.8", "978-602", "978602",
                                "-",   "é",   "ée",    "Café",    "xyzzy",   "  ",   "S.Pd",  ", S."};
    SQLite::Statement values(db, sql);
    int n = 0;
    while (values.executeStep()) {
        const std::string value = values.getColumn(0).getString();
        // Values under four bytes are skipped, as size() - 4 below would wrap around. The counter
        // moves only for values that are long enough, so every third one of those is used,
        // beginning with the first.
        if (value.size() < 4 || n++ % 3 != 0) continue;
        texts.insert(value.substr(0, 3));
        // A piece from the middle, so that matches inside a word are tried too. For ten bytes it
        // starts at 4 and takes four; for four bytes it starts at 1 and gets the remaining three.
        texts.insert(value.substr(value.size() / 2 - 1, 4));
        texts.insert(value.substr(value.size() - 4));
    }
    return texts;
}

// The one- and two-character texts an operator may type before a third: every
// printable ASCII character, and each value's characters and pairs of them
// (whole UTF-8 characters, as typed).
std::set<std::string> short_search_texts(SQLite::Database& db, const char* sql) {
    // A set, so that a character found in many values is searched only once.
    std::set<std::string> texts;
    for (char c = ' '; c <= '~'; ++c) texts.insert(std::string(1, c));
    SQLite::Statement values(db, sql);
    while (values.executeStep()) {
        const std::string value = values.getColumn(0).getString();
        std::vector<std::string> characters;
        for (std::size_t i = 0; i < value.size();) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so end moves on until the
            // next character begins. For é, stored as C3 A9, the piece is two bytes long.
            std::size_t end = i + 1;
            while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) ++end;
            characters.push_back(value.substr(i, end - i));
            i = end;
        }
        // The pairs overlap: "Ani" gives A, n, i, An and ni. The last character has no partner and
        // is added alone.
        for (std::size_t i = 0; i < characters.size(); ++i) {
            texts.insert(characters[i]);
            if (i + 1 < characters.size()) texts.insert(characters[i] + characters[i + 1]);
        }
    }
    return texts;
}

// The same five columns that books_by_like searches, each as rows of a single text column.
constexpr const char* kSearchedTitleTexts =
    "SELECT title FROM titles UNION ALL SELECT author FROM titles UNION ALL SELECT publisher FROM titles "
    "UNION ALL SELECT call_number FROM titles UNION ALL SELECT isbn FROM titles";

// Searches keep their ids here while the test runs, as on a pooled connection.
class KeptSearches {
public:
    // Registers the address of results_, so the object must stay alive and in place for as long as
    // searches run.
    KeptSearches() { db::SearchResults::set_current(&results_); }
    // Runs before results_ itself is destroyed, so no search is left with a pointer to a dead
    // object.
    ~KeptSearches() { db::SearchResults::set_current(nullptr); }
    // A copy would share the one registration, and whichever object was destroyed first would
    // clear it for the other.
    KeptSearches(const KeptSearches&) = delete;
    KeptSearches& operator=(const KeptSearches&) = delete;

private:
    db::SearchResults results_;
};

// GoogleTest builds a new fixture for each test, so the edits one test makes to the library do not
// reach the next.
class DemoLibrary : public ::testing::Test {
protected:
    // dir_ has to exist before the database path is formed, which holds because it is declared
    // before db_.
    DemoLibrary() : db_(db::open_database((dir_.path() / "demo.db").string())) {
        seed::seed_demo_library(*db_, seed::kDemoAccount, library_today());
        // Reads the first row only, which is enough because the seeded library is the only school
        // in this database.
        school_id_ = db_->execAndGet("SELECT id FROM schools").getInt64();
    }
    // The total counts all matches, not just the 15 rows of the page, so it can be compared with
    // any expected number.
    std::int64_t book_total(const std::string& search, const std::string& ddc_class = "") {
        return db::list_books(*db_, school_id_, search, ddc_class, 0, 15).total;
    }
    // list_members takes the type before the search text, while list_books takes the search text
    // before the class. Both are strings, so swapping them would still compile.
    std::int64_t member_total(const std::string& search, const std::string& type = "") {
        return db::list_members(*db_, school_id_, type, search, 0, 15).total;
    }
    // The order of these members matters: they are destroyed from the last to the first, so the
    // kept searches go first, then the database is closed, and only then does its directory go.
    TempDir dir_;
    std::unique_ptr<SQLite::Database> db_;
    std::int64_t school_id_ = 0;
    KeptSearches kept_;
};

TEST_F(DemoLibrary, BookSearchFindsWhatTheScanOfEveryTitleFinds) {
    const auto texts = search_texts(*db_,
                                    "SELECT title FROM titles UNION ALL SELECT author FROM titles UNION ALL "
                                    "SELECT publisher FROM titles UNION ALL SELECT call_number FROM titles "
                                    "UNION ALL SELECT isbn FROM titles");
    // Guards the test itself: if the sampling shrank to a few texts, the loop below would still
    // pass but prove little.
    ASSERT_GT(texts.size(), 300u);
    for (const std::string& text : texts) {
        // Covers the first page, the second, a page larger than usual, and one class, as the total
        // and the offset could go wrong independently of the matching.
        for (const auto& [ddc_class, offset, limit] : std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>{
                 {"", 0, 15}, {"", 15, 15}, {"", 0, 100}, {"800", 0, 15}}) {
            const domain::BookPage page = db::list_books(*db_, school_id_, text, ddc_class, offset, limit);
            const auto expected = books_by_like(*db_, school_id_, text, ddc_class, offset, limit);
            EXPECT_EQ(page.total, expected.first) << "'" << text << "' " << ddc_class;
            // Compares ids in order, so a wrong sort or a shifted page fails even where the total
            // is right.
            EXPECT_EQ(ids_of(page.rows), expected.second) << "'" << text << "' " << ddc_class << " " << offset;
        }
    }
}

// One and two characters go through the index of title pieces, which must give the rows and
// totals of the scan, in its order, on every page and with a class filter.
TEST_F(DemoLibrary, ShortBookSearchesFindWhatTheScanOfEveryTitleFinds) {
    const auto texts = short_search_texts(*db_, kSearchedTitleTexts);
    // As above, a floor under the number of texts keeps the comparison from becoming trivially
    // true.
    ASSERT_GT(texts.size(), 500u);
    for (const std::string& text : texts) {
        // Offsets beyond the last match are wanted too: a text with few hits must then give an
        // empty page while its total stays the same.
        for (const auto& [ddc_class, offset, limit] : std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>{
                 {"", 0, 15}, {"", 30, 15}, {"800", 0, 15}, {"000", 15, 15}}) {
            const domain::BookPage page = db::list_books(*db_, school_id_, text, ddc_class, offset, limit);
            const auto expected = books_by_like(*db_, school_id_, text, ddc_class, offset, limit);
            EXPECT_EQ(page.total, expected.first) << "'" << text << "' " << ddc_class;
            EXPECT_EQ(ids_of(page.rows), expected.second) << "'" << text << "' " << ddc_class << " " << offset;
        }
    }
}

// The pieces follow every change of a searched text, a class, a new title and a deletion.
TEST_F(DemoLibrary, ShortBookSearchesFollowEditsAndDeletions) {
    // Chosen to touch the values written below: "Qx" and "xz" lie in the new title, "Z" in the new
    // author, "-" and "97" in the new ISBN. Searches in the other case, and with é against É, must
    // agree with the scan whichever way LIKE decides.
    const std::vector<std::string> texts{"q", "Qx", "xz", "Z", "-", "9", "97", "7-", "é", "éq"};
    // Compares each text without a class and in the two classes the title moves between; the label
    // tells after which change a difference appeared.
    const auto expect_alike = [&](const std::string& when) {
        for (const std::string& text : texts) {
            for (const std::string ddc_class : {"", "800", "900"}) {
                const domain::BookPage page = db::list_books(*db_, school_id_, text, ddc_class, 0, 100);
                const auto expected = books_by_like(*db_, school_id_, text, ddc_class, 0, 100);
                EXPECT_EQ(page.total, expected.first) << when << " '" << text << "' " << ddc_class;
                EXPECT_EQ(ids_of(page.rows), expected.second) << when << " '" << text << "' " << ddc_class;
            }
        }
    };
    // Kept as text because it is only ever spliced into the statements below.
    const std::string title =
        std::to_string(db_->execAndGet("SELECT id FROM titles WHERE ddc_class = '800' ORDER BY id LIMIT 1").getInt64());
    // The changes are plain SQL, not repository calls, so the index has to follow writes to the
    // table itself.
    db_->exec("UPDATE titles SET title = 'Qxz Éq', author = 'Zé' WHERE id = " + title);
    expect_alike("retitled");
    // Without its hyphens this ISBN reads 97897, so the pair 97 at its end exists only across a
    // hyphen, which the scan finds through its second ISBN comparison.
    db_->exec("UPDATE titles SET isbn = '978-9-7', publisher = 'Qx' WHERE id = " + title);
    expect_alike("new ISBN");
    // No searched text changes here, only the class: the title has to leave the results for 800
    // and appear in those for 900.
    db_->exec("UPDATE titles SET ddc_class = '900' WHERE id = " + title);
    expect_alike("moved class");
    // The new title has the highest id, so it must come first in the results. The columns not
    // named here are left to the table's defaults.
    db_->exec("INSERT INTO titles (school_id, title, author, ddc_class, created_at) VALUES (" +
              std::to_string(school_id_) + ", 'Xz Baru', 'Qq', '800', '2026-01-01')");
    expect_alike("added");
    // The loans refer to the title, so they are removed before it.
    db_->exec("DELETE FROM loans WHERE title_id = " + title);
    db_->exec("DELETE FROM titles WHERE id = " + title);
    expect_alike("deleted");
    // Looks into the index table directly, since pieces left behind by a deleted title might not
    // show in any search result.
    EXPECT_EQ(db_->execAndGet("SELECT COUNT(*) FROM title_grams WHERE title_id = " + title).getInt64(), 0);
}

TEST_F(DemoLibrary, MemberSearchFindsWhatTheScanOfEveryMemberFinds) {
    // The sampled columns need not be all the searched ones; the scan still compares NIS and NIK
    // for each text.
    const auto texts = search_texts(*db_,
                                    "SELECT name FROM members UNION ALL SELECT nisn FROM members UNION ALL "
                                    "SELECT nip FROM members UNION ALL SELECT class_name FROM members UNION ALL "
                                    "SELECT job_title FROM members UNION ALL SELECT member_code FROM members");
    for (const std::string& text : texts) {
        // An empty type means all members; the other two check that the filter limits the total as
        // well as the rows.
        for (const std::string type : {"", "student", "employee"}) {
            const domain::MemberPage page = db::list_members(*db_, school_id_, type, text, 0, 15);
            const auto expected = members_by_like(*db_, school_id_, type, text, 0, 15);
            EXPECT_EQ(page.total, expected.first) << "'" << text << "' " << type;
            EXPECT_EQ(ids_of(page.rows), expected.second) << "'" << text << "' " << type;
        }
    }
}

TEST_F(DemoLibrary, SearchFollowsEditsAndDeletions) {
    const auto before = db::list_books(*db_, school_id_, "Laskar", "", 0, 15);
    // Stops the test if the demo library no longer has exactly one such title, since the next line
    // reads the first row.
    ASSERT_EQ(before.total, 1);
    const std::int64_t id = before.rows[0].id;
    db_->exec("UPDATE titles SET title = 'Pelangi di Timur' WHERE id = " + std::to_string(id));
    EXPECT_EQ(db::list_books(*db_, school_id_, "Laskar", "", 0, 15).total, 0);
    // The search is in lower case and the title has "Timur", so this also needs matching without
    // regard to case.
    EXPECT_EQ(ids_of(db::list_books(*db_, school_id_, "di timur", "", 0, 15).rows), std::vector<std::int64_t>{id});
    // Loans point at the title and have to go before it can be deleted.
    db_->exec("DELETE FROM loans WHERE title_id = " + std::to_string(id));
    db_->exec("DELETE FROM titles WHERE id = " + std::to_string(id));
    EXPECT_EQ(db::list_books(*db_, school_id_, "di timur", "", 0, 15).total, 0);
    const std::int64_t member = db_->execAndGet("SELECT id FROM members ORDER BY id LIMIT 1").getInt64();
    db_->exec("UPDATE members SET name = 'Zulkarnain Baru' WHERE id = " + std::to_string(member));
    // "karnain" begins in the middle of a word, which an index of whole words or of prefixes would
    // miss.
    EXPECT_EQ(ids_of(db::list_members(*db_, school_id_, "", "karnain", 0, 15).rows), std::vector<std::int64_t>{member});
}

// A card scan finds the member that the five code columns name (the oldest
// where a code is shared), as members are added, edited and deleted.
TEST_F(DemoLibrary, CardScansFindTheMemberTheCodeColumnsName) {
    // min(id) picks the oldest member when a code is shared, and COALESCE turns no match into 0.
    // The test for an empty code is needed because many code columns may be empty, and an empty
    // scan must name nobody.
    const auto the_slow_way = [&](const std::string& code) {
        SQLite::Statement query(*db_,
                                "SELECT COALESCE(min(id), 0) FROM members WHERE school_id = ?1 AND ?2 <> '' "
                                "AND ?2 IN (nisn, nis, nip, nik, member_code)");
        query.bind(1, school_id_);
        query.bind(2, code);
        query.executeStep();
        return query.getColumn(0).getInt64();
    };
    // Gives 0 when no member is found, the same answer as the_slow_way, so the two can be compared
    // directly.
    const auto scanned = [&](const std::string& code) {
        const auto member = db::find_member_by_codes(*db_, school_id_, {code});
        return member ? member->id : std::int64_t{0};
    };
    // Outlives each call of expect_alike and only grows, so codes that an edit has removed are
    // still tried afterwards and must then name nobody or somebody else.
    std::set<std::string> codes{"", "0", "PEG-", "xyzzy"};
    const auto expect_alike = [&] {
        SQLite::Statement all(*db_,
                              "SELECT nisn FROM members UNION SELECT nis FROM members UNION SELECT nip FROM members "
                              "UNION SELECT nik FROM members UNION SELECT member_code FROM members");
        while (all.executeStep()) codes.insert(all.getColumn(0).getString());
        // Makes sure that the loop has plenty to compare. Inside a lambda, ASSERT leaves only the
        // lambda, not the whole test.
        ASSERT_GT(codes.size(), 300u);
        for (const std::string& code : codes) EXPECT_EQ(scanned(code), the_slow_way(code)) << "'" << code << "'";
    };
    expect_alike();

    const std::int64_t oldest = db_->execAndGet("SELECT min(id) FROM members").getInt64();
    const std::int64_t newest = db_->execAndGet("SELECT max(id) FROM members").getInt64();
    // The query returns many rows, of which execAndGet reads the first: the NIS of the oldest
    // member that has one.
    const std::string older_nis = db_->execAndGet("SELECT nis FROM members WHERE nis <> '' ORDER BY id").getString();
    // Remembered before the update below replaces it, to check that the old card stops working.
    const std::string newer_code =
        db_->execAndGet("SELECT member_code FROM members WHERE id = " + std::to_string(newest)).getString();
    // A newer member given an older one's NIS as its NIK: the older one keeps the code.
    db_->exec("UPDATE members SET nik = '" + older_nis +
              "', member_code = 'KARTU-BARU' WHERE id = " + std::to_string(newest));
    EXPECT_EQ(scanned("KARTU-BARU"), newest);
    // The replaced code must be gone, not just joined by the new one.
    EXPECT_EQ(scanned(newer_code), 0);
    // The oldest member deleted (with its loans and requests): its codes are gone or name the next member.
    for (const char* table : {"loans", "borrow_requests"}) {
        // Both tables refer to the member by member_id, so their rows are removed first.
        db_->exec(std::string("DELETE FROM ") + table + " WHERE member_id = " + std::to_string(oldest));
    }
    // Where the deleted member owned a shared code, the member with the next lowest id has to take
    // it over.
    db_->exec("DELETE FROM members WHERE id = " + std::to_string(oldest));
    // Brings the NIS taken above back on a member with a higher id, so that code is shared again
    // and the lower id must win.
    db_->exec("INSERT INTO members (school_id, member_type, name, nis, member_code) VALUES (" +
              std::to_string(school_id_) + ", 'student', 'Siswa Baru', '" + older_nis + "', 'KARTU-LAIN')");
    expect_alike();
}

// Every change a kept search could see is seen by the next search of the same text.
TEST_F(DemoLibrary, KeptSearchesFollowEveryChangeTheyCouldSee) {
    // Taken from outside class 800, so that moving it there later changes the result of a search
    // in that class.
    const std::int64_t title = db_->execAndGet("SELECT id FROM titles WHERE ddc_class <> '800' LIMIT 1").getInt64();
    const std::string where_title = " WHERE id = " + std::to_string(title);
    // This first search also leaves an empty result that could be kept; the checks after the edit
    // fail if it is served again.
    const std::int64_t books = book_total("zanzibar");
    ASSERT_EQ(books, 0);
    db_->exec("UPDATE titles SET author = 'Zanzibar Putra'" + where_title);
    EXPECT_EQ(book_total("zanzibar"), 1);
    // Asks for class 800 while the title is elsewhere, which puts a zero for this class in reach
    // of being kept.
    EXPECT_EQ(book_total("zanzibar", "800"), 0);
    // Only the class changes, not the text. The search in class 800 must notice that as well.
    db_->exec("UPDATE titles SET ddc_class = '800'" + where_title);
    EXPECT_EQ(book_total("zanzibar", "800"), 1);
    db_->exec(
        "INSERT INTO titles (school_id, title, ddc_class, created_at) "
        "VALUES (" +
        std::to_string(school_id_) + ", 'Zanzibar Kedua', '800', '2026-01-01')");
    // An added row must invalidate both the search over all classes and the one limited to 800.
    EXPECT_EQ(book_total("zanzibar"), 2);
    EXPECT_EQ(book_total("zanzibar", "800"), 2);

    const std::int64_t member =
        db_->execAndGet("SELECT id FROM members WHERE member_type = 'student' LIMIT 1").getInt64();
    const std::string where_member = " WHERE id = " + std::to_string(member);
    // No class has this name at first, so each hit that follows comes from the edits below.
    EXPECT_EQ(member_total("VII Z"), 0);
    db_->exec("UPDATE members SET class_name = 'VII Z'" + where_member);
    // The same text is asked with both types, so each has its own answer before the member changes
    // type.
    EXPECT_EQ(member_total("VII Z", "student"), 1);
    EXPECT_EQ(member_total("VII Z", "employee"), 0);
    // Moves the member from one filter to the other without touching a searched text; both answers
    // have to change.
    db_->exec("UPDATE members SET member_type = 'employee'" + where_member);
    EXPECT_EQ(member_total("VII Z", "student"), 0);
    EXPECT_EQ(member_total("VII Z", "employee"), 1);
}

// A kept book search is never the answer to a member search of the same text, even while the
// two tables' versions are the same.
TEST_F(DemoLibrary, KeptBookSearchesAreNotMemberSearches) {
    // Puts all tables on the same version, so the version number alone can no longer tell a book
    // search from a member search.
    db_->exec("UPDATE search_versions SET version = 7");
    for (const std::string text : {"santoso", "sejarah", "ani"}) {
        // The result is not used; the call is there to leave a book search of this text behind for
        // the next one to stumble on.
        db::list_books(*db_, school_id_, text, "", 0, 15);
        const domain::MemberPage members = db::list_members(*db_, school_id_, "", text, 0, 15);
        const auto expected = members_by_like(*db_, school_id_, "", text, 0, 15);
        EXPECT_EQ(members.total, expected.first) << text;
        EXPECT_EQ(ids_of(members.rows), expected.second) << text;
    }
}

// A search inside a write that is rolled back is not kept, so a later change
// that brings the table to the same version is still seen.
TEST_F(DemoLibrary, ASearchInsideARolledBackWriteIsNotKept) {
    // Writes a title of class 800 directly; both titles below contain "lumping" and differ only in
    // the last word.
    const auto add_title = [&](const std::string& name) {
        db_->exec("INSERT INTO titles (school_id, title, ddc_class, created_at) VALUES (" + std::to_string(school_id_) +
                  ", '" + name + "', '800', '2026-01-01')");
    };
    {
        // The transaction is never committed, so its destructor rolls the insert back at the end
        // of this block.
        SQLite::Transaction transaction(*db_);
        add_title("Kuda Lumping Lama");
        // Within the transaction the new row is visible, so the search finds one title whose id
        // must not outlive the rollback.
        EXPECT_EQ(ids_of(db::list_books(*db_, school_id_, "lumping", "", 0, 15).rows).size(), 1u);
    }
    add_title("Kuda Lumping Baru");
    const auto page = db::list_books(*db_, school_id_, "lumping", "", 0, 15);
    // One row is expected in either case, so the title is checked next: it tells the new row from
    // the one that was rolled back, even if both got the same id.
    ASSERT_EQ(page.rows.size(), 1u);
    EXPECT_EQ(page.rows[0].title, "Kuda Lumping Baru");
}

// The large school's generator at a tenth of a tenth of its size, beside the
// test school, read through the real service.
class LargeSchool : public ::testing::Test {
protected:
    // Names the school in the seeding, the id lookup, the login and the export address, so all
    // four must use this one constant.
    static constexpr const char* kCode = "SMPUJI-BESAR";
    // Seeds the school straight into the service's database, then logs in over HTTP like a client,
    // so the calls below take the service's ordinary route.
    LargeSchool() {
        const seed::DemoAccount account{kCode, "SMP Uji Besar", kSchoolToken, kOperatorEmail, kOperatorPassword};
        // The three sizes are titles, members and loans, in this order; the first test below
        // checks the same numbers.
        seed::seed_large_school(service_.db(), account, library_today(), seed::LargeSchoolSize{1000, 200, 20000});
        // The database also holds the test school, so the id has to be looked up by code and not
        // taken from the first row.
        school_id_ =
            service_.db().execAndGet(std::string("SELECT id FROM schools WHERE code = '") + kCode + "'").getInt64();
        const HttpResult signed_in = service_.anonymous("POST", "/api/perpustakaan/desktop/login",
                                                        json{{"school_identifier", kCode},
                                                             {"api_token", kSchoolToken},
                                                             {"login", kOperatorEmail},
                                                             {"password", kOperatorPassword}}
                                                            .dump());
        // Read without checking the status: a failed login shows up here as an exception from the
        // JSON access.
        token_ = signed_in.json()["data"]["token"].get<std::string>();
    }

    // Without a body argument the request is sent with an empty body and not with the text "null".
    // Each call carries the token from the login.
    HttpResult call(const std::string& method, const std::string& target, const json& body = nullptr) {
        return http_request(service_.port(), method, target, body.is_null() ? std::string() : body.dump(),
                            {{"Authorization", "Bearer " + token_}, {"Content-Type", "application/json"}});
    }

    // The query has to contain ?1, which is bound to the large school's id, and to give a number
    // in its first column. Binding a parameter the text does not have would throw.
    std::int64_t count(const std::string& sql) {
        SQLite::Statement query(service_.db(), sql);
        query.bind(1, school_id_);
        query.executeStep();
        return query.getColumn(0).getInt64();
    }

    // The dashboard against the same figures counted over every row.
    void expect_dashboard_counted_the_slow_way() {
        const json figures = call("GET", "/api/modules/perpustakaan/dashboard").json()["data"];
        // Uses the library's own date, which can differ from the UTC date that SQLite's
        // date('now') gives.
        const std::string today = domain::format_iso_date(library_today());
        EXPECT_EQ(figures["total_books"], count("SELECT COUNT(*) FROM titles WHERE school_id = ?1"));
        // Lost copies are left out of the stock.
        EXPECT_EQ(figures["total_copies"],
                  count("SELECT COUNT(*) FROM copies WHERE school_id = ?1 AND status <> 'lost'"));
        EXPECT_EQ(figures["total_members"], count("SELECT COUNT(*) FROM members WHERE school_id = ?1"));
        EXPECT_EQ(figures["active_loans"],
                  count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND status = 'borrowed'"));
        // A loan due today is not overdue yet. ISO dates sort as text in the order of time, so a
        // plain string comparison is enough.
        EXPECT_EQ(figures["overdue_loans"], count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND "
                                                  "status = 'borrowed' AND due_date < '" +
                                                  today + "'"));
        EXPECT_EQ(figures["total_fines_collected"],
                  count("SELECT COALESCE(SUM(fine_settled), 0) FROM loans WHERE school_id = ?1"));
        // What is still owed is the fine less what has been settled, taken from loans not marked
        // as paid: a fine of 2500 with 1000 settled counts for 1500.
        EXPECT_EQ(figures["unpaid_fines_total"], count("SELECT COALESCE(SUM(fine_amount - fine_settled), 0) FROM loans "
                                                       "WHERE school_id = ?1 AND fine_paid = 0"));
        // The days come from the answer itself, and each is checked against the loans table by its
        // own date.
        for (const json& day : figures["daily_circulation"]) {
            const std::string date = day["date"];
            EXPECT_EQ(day["loans"],
                      count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND loan_date = '" + date + "'"))
                << date;
            EXPECT_EQ(day["returns"],
                      count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND return_date = '" + date + "'"))
                << date;
        }
        // The class is read from the title as it is now, so changing a book's class also moves its
        // earlier loans to the new class.
        for (const json& main_class : figures["loans_by_ddc"]) {
            const std::string code = main_class["class"];
            EXPECT_EQ(main_class["loans"], count("SELECT COUNT(*) FROM loans l JOIN titles t ON t.id = l.title_id "
                                                 "WHERE l.school_id = ?1 AND t.ddc_class = '" +
                                                 code + "'"))
                << code;
        }
        const json overdue = call("GET", "/api/modules/perpustakaan/loans?status=overdue&per_page=100").json();
        // The list and the dashboard answer the same question by different routes and must agree
        // on the number.
        EXPECT_EQ(overdue["meta"]["total"], figures["overdue_loans"]);
        // The reports' log: the latest loans, and the size of the whole log.
        const json log = call("GET", "/api/modules/perpustakaan/loans?per_page=50").json();
        EXPECT_EQ(log["meta"]["total"], count("SELECT COUNT(*) FROM loans WHERE school_id = ?1"));
        ASSERT_EQ(log["data"].size(), 50u);
        // Several loans share a day, so the id decides which of them is the latest.
        EXPECT_EQ(log["data"][0]["id"], count("SELECT id FROM loans WHERE school_id = ?1 "
                                              "ORDER BY loan_date DESC, id DESC LIMIT 1"));
    }

    TestService service_;
    std::int64_t school_id_ = 0;
    // Filled by the login in the constructor and sent with each request that call() makes.
    std::string token_;
};

TEST_F(LargeSchool, HoldsFiveYearsOfLoansSomeOutSomeOverdueSomeFined) {
    // The generator must deliver exactly the sizes the fixture asked for.
    EXPECT_EQ(count("SELECT COUNT(*) FROM titles WHERE school_id = ?1"), 1000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM members WHERE school_id = ?1"), 200);
    EXPECT_EQ(count("SELECT COUNT(*) FROM loans WHERE school_id = ?1"), 20000);
    // Loans older than four years show that the dates are spread over the whole span and not
    // bunched near today.
    EXPECT_GT(count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND loan_date < date('now', '-4 years')"), 0);
    // The groups checked from here on must not be empty, or the comparisons in the dashboard test
    // would only hold zero against zero.
    EXPECT_GT(
        count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND status = 'borrowed' AND due_date < date('now')"), 0);
    EXPECT_GT(
        count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND status = 'borrowed' AND due_date >= date('now')"),
        0);
    EXPECT_GT(count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND fine_amount > 0 AND fine_paid = 0"), 0);
    // Every copy marked lent is lent by exactly one loan still out.
    EXPECT_EQ(count("SELECT COUNT(*) FROM copies c WHERE c.school_id = ?1 AND c.status = 'borrowed'"),
              count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND status = 'borrowed'"));
}

// The load drops the indexes and turns off reference checks for speed; the
// database it leaves has every index a new one has, and sound references.
TEST_F(LargeSchool, LeavesTheIndexesAndReferencesOfANewDatabase) {
    // Takes the definition along with the name, so an index rebuilt with other columns is noticed.
    // SQLite stores no definition for the indexes it makes itself for keys and unique columns,
    // hence the test for null.
    const auto indexes = [](SQLite::Database& db) {
        SQLite::Statement query(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name");
        std::vector<std::pair<std::string, std::string>> found;
        while (query.executeStep()) {
            found.emplace_back(query.getColumn(0).getString(),
                               query.getColumn(1).isNull() ? std::string() : query.getColumn(1).getString());
        }
        return found;
    };
    TempDir fresh_dir;
    // A newly opened database is the measure, so the expected list needs no upkeep when the schema
    // gains an index.
    const auto fresh = db::open_database((fresh_dir.path() / "fresh.db").string());
    EXPECT_EQ(indexes(service_.db()), indexes(*fresh));
    // This setting belongs to the connection and not to the file, so it is asked on the connection
    // that did the load.
    EXPECT_EQ(service_.db().execAndGet("PRAGMA foreign_keys").getInt(), 1);
    // The check returns one row per broken reference, so having no row at all is the good result.
    SQLite::Statement broken(service_.db(), "PRAGMA foreign_key_check");
    // The text after the arrow is evaluated only on failure, when there is a row to read; its
    // first column names the table.
    EXPECT_FALSE(broken.executeStep()) << broken.getColumn(0).getString();
}

// The index of card codes, rebuilt after the bulk load, holds exactly the members' codes.
TEST_F(LargeSchool, IndexesEveryCardCodeOfItsMembers) {
    // Lists each non-empty code of a member once per column it stands in, in the shape of the
    // index rows.
    const std::string codes =
        "SELECT school_id, code, id FROM (SELECT school_id, nisn AS code, id FROM members UNION ALL "
        "SELECT school_id, nis, id FROM members UNION ALL SELECT school_id, nip, id FROM members UNION ALL "
        "SELECT school_id, nik, id FROM members UNION ALL SELECT school_id, member_code, id FROM members) "
        "WHERE school_id = ?1 AND code <> ''";
    const std::string indexed = "SELECT school_id, code, member_id FROM member_codes WHERE school_id = ?1";
    // More than one code per member for 200 members, so the two comparisons below do not pass on
    // empty tables.
    EXPECT_GT(count("SELECT COUNT(*) FROM (" + indexed + ")"), 200);
    // EXCEPT leaves the rows found only on the left. Run in both directions with nothing left
    // over, it shows that the two sets are equal. ?1 appears twice in the joined text but is one
    // parameter, so count() can bind it once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (" + codes + " EXCEPT " + indexed + ")"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (" + indexed + " EXCEPT " + codes + ")"), 0);
}

TEST_F(LargeSchool, DashboardFiguresEqualTheFiguresCountedOverEveryRow) {
    // Checks the figures as the bulk load left them, before any single change is made.
    expect_dashboard_counted_the_slow_way();

    // Loans, returns with fines, a part of a fine paid, a class change, deletions: the kept figures follow.
    const std::int64_t member = count("SELECT MAX(id) FROM members WHERE school_id = ?1 AND member_type = 'employee'");
    // The lowest title that still has a copy on the shelf, as lending needs an available one.
    const std::int64_t book = count(
        "SELECT MIN(t.id) FROM titles t WHERE t.school_id = ?1 AND EXISTS "
        "(SELECT 1 FROM copies c WHERE c.title_id = t.id AND c.status = 'available')");
    const HttpResult lent = call("POST", "/api/modules/perpustakaan/loans",
                                 json{{"borrower_id", member}, {"book_id", book}, {"loan_days", 7}});
    ASSERT_EQ(lent.status, 201) << lent.body;
    // Returned in damaged condition with a fine of 2500, which moves the active loans, the day's
    // returns and the unpaid total in one step.
    ASSERT_EQ(
        call("POST",
             "/api/modules/perpustakaan/loans/" + std::to_string(lent.json()["data"]["id"].get<int>()) + "/return",
             json{{"condition", "minor_damage"}, {"fine_amount", 2500}})
            .status,
        200);
    // Pays 1000 of the 2500, so the collected and the unpaid sums both have to change while the
    // fine stays open.
    ASSERT_EQ(call("POST", "/api/modules/perpustakaan/members/" + std::to_string(member) + "/fine-payments",
                   json{{"amount", 1000}, {"request_key", "5ca1e5ca1e5ca1e5ca1e5ca1e5ca1e50"}})
                  .status,
              201);
    // 920 lies in main class 900, so the loans of this title must move to that class in the
    // figures.
    ASSERT_EQ(call("PUT", "/api/modules/perpustakaan/books/" + std::to_string(book),
                   json{{"title", "Buku Pindah Kelas"}, {"ddc_code", "920"}})
                  .status,
              200);
    // A title with none of its copies lent out, chosen so that the deletion below is accepted.
    const std::int64_t idle = count(
        "SELECT MAX(t.id) FROM titles t WHERE t.school_id = ?1 AND NOT EXISTS "
        "(SELECT 1 FROM copies c WHERE c.title_id = t.id AND c.status = 'borrowed')");
    ASSERT_EQ(call("DELETE", "/api/modules/perpustakaan/books/" + std::to_string(idle)).status, 200);
    // This write and the next go past the service's own code, so figures kept only by its request
    // handlers would fall out of step.
    service_.db().exec("DELETE FROM loans WHERE id = (SELECT MIN(id) FROM loans WHERE status = 'returned')");
    // Moves one loan to the day before: one day's count must drop by one and the other's must
    // rise.
    service_.db().exec(
        "UPDATE loans SET loan_date = date(loan_date, '-1 day') WHERE id = (SELECT MAX(id) FROM loans "
        "WHERE status = 'returned')");
    // Compares everything again after all the changes, which shows whether a kept figure has
    // drifted.
    expect_dashboard_counted_the_slow_way();
}

// A report for last month, of the whole school and of one class, against the
// same figures counted over the loans themselves.
TEST_F(LargeSchool, ReportForLastMonthEqualsTheCountOverItsLoans) {
    const json whole = call("GET", "/api/modules/perpustakaan/reports?period=last_month").json()["data"];
    // The bounds are taken from the answer, so the counts below cover exactly the days the service
    // reported on.
    const std::string first = whole["first_day"];
    const std::string last = whole["last_day"];
    const std::string today = domain::format_iso_date(library_today());
    // Last month ends before today whatever the date, so later checks never meet a half-finished
    // period. Both are ISO dates, and comparing them as text is valid.
    ASSERT_LT(last, today);
    // The class with the most student loans in the period, so that its report has something to
    // count.
    const std::string class_name =
        service_.db()
            .execAndGet(
                "SELECT m.class_name FROM loans l JOIN members m ON m.id = l.member_id "
                "WHERE m.member_type = 'student' AND l.loan_date BETWEEN '" +
                first + "' AND '" + last + "' GROUP BY m.class_name ORDER BY COUNT(*) DESC LIMIT 1")
            .getString();
    // Replaces only spaces, the one character in the generated class names that is taken care of
    // here for use in a query string.
    std::string class_query;
    for (const char c : class_name) class_query += c == ' ' ? std::string("%20") : std::string(1, c);
    const json of_class =
        call("GET", "/api/modules/perpustakaan/reports?period=last_month&class_name=" + class_query).json()["data"];
    // Confirms that the encoded name arrived whole; otherwise the counts below would be compared
    // for the wrong class.
    ASSERT_EQ(of_class["class_name"], class_name);

    // The same checks run twice: for the whole school with an empty scope, and for the class with
    // an extra SQL condition and the matching parameter for the loan log.
    for (const auto& [report, scope, log_query] :
         {std::tuple{whole, std::string(), std::string()},
          std::tuple{of_class,
                     " AND member_id IN (SELECT id FROM members WHERE member_type = 'student' AND "
                     "class_name = '" +
                         class_name + "')",
                     "&class_name=" + class_query}}) {
        // The shared tail of the queries below, without SELECT, so that each can put its own
        // column or sum in front. Both bounds are included.
        const std::string lent =
            "FROM loans WHERE school_id = ?1 AND loan_date BETWEEN '" + first + "' AND '" + last + "'" + scope;
        // Keeps the equalities that follow from holding merely because both sides are zero.
        EXPECT_GT(report["loans"], 0) << scope;
        EXPECT_EQ(report["loans"], count("SELECT COUNT(*) " + lent)) << scope;
        EXPECT_EQ(report["returned_loans"], count("SELECT COUNT(*) " + lent + " AND status = 'returned'")) << scope;
        EXPECT_EQ(report["still_out"], count("SELECT COUNT(*) " + lent + " AND status = 'borrowed'")) << scope;
        // Overdue is judged as of today and not as of the end of the reported month.
        EXPECT_EQ(report["overdue_loans"],
                  count("SELECT COUNT(*) " + lent + " AND status = 'borrowed' AND due_date < '" + today + "'"))
            << scope;
        EXPECT_EQ(report["fines_charged"], count("SELECT COALESCE(SUM(fine_amount), 0) " + lent)) << scope;
        // The log of the same loans, newest first.
        const json log = call("GET", "/api/modules/perpustakaan/loans?per_page=50&lent_from=" + first +
                                         "&lent_to=" + last + log_query)
                             .json();
        // The log filtered by the same days and class must hold just as many loans as the report
        // counts.
        EXPECT_EQ(log["meta"]["total"], report["loans"]) << scope;
        ASSERT_FALSE(log["data"].empty());
        EXPECT_EQ(log["data"][0]["id"], count("SELECT id " + lent + " ORDER BY loan_date DESC, id DESC LIMIT 1"))
            << scope;
        // The daily figures have to begin and end with the period itself, even if nothing was lent
        // on those days.
        ASSERT_EQ(report["daily_circulation"].front()["date"], first);
        ASSERT_EQ(report["daily_circulation"].back()["date"], last);
        for (const json& day : report["daily_circulation"]) {
            const std::string date = day["date"];
            EXPECT_EQ(day["loans"],
                      count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND loan_date = '" + date + "'" + scope))
                << date << scope;
            // Returns are counted by the day the book came back, whenever it was lent. Their sum
            // can therefore differ from returned_loans, which counts only loans made within the
            // period.
            EXPECT_EQ(day["returns"],
                      count("SELECT COUNT(*) FROM loans WHERE school_id = ?1 AND return_date = '" + date + "'" + scope))
                << date << scope;
        }
        for (const json& main_class : report["loans_by_ddc"]) {
            const std::string code = main_class["class"];
            EXPECT_EQ(main_class["loans"],
                      count("SELECT COUNT(*) " + lent + " AND title_id IN (SELECT id FROM titles WHERE ddc_class = '" +
                            code + "')"))
                << code << scope;
        }
    }
    // A class filter that was ignored would give the same number in both reports.
    EXPECT_LT(of_class["loans"], whole["loans"]);
}

// The report's two tables as CSV files, fetched as the catalogue's export is: the
// same rows the report answers.
TEST_F(LargeSchool, ReportTablesExportAsTheReportShowsThem) {
    const std::string scope = "period=last_month&class_name=VII%20A";
    const json report = call("GET", "/api/modules/perpustakaan/reports?" + scope).json()["data"];
    // Sent without the login token of call(): the school is named by its code in the query. The
    // scope is the one used for the report, so both answers cover the same loans.
    const auto exported = [&](const std::string& table) {
        return http_request(
            service_.port(), "GET",
            std::string("/api/modules/perpustakaan/reports/export?school=") + kCode + "&table=" + table + "&" + scope);
    };
    const HttpResult days = exported("days");
    ASSERT_EQ(days.status, 200) << days.body;
    EXPECT_EQ(days.header("content-type"), "text/csv; charset=utf-8");
    // The file name joins the school code, the class and both dates. The space in "VII A" has
    // become an underscore.
    EXPECT_EQ(days.header("content-disposition"),
              std::string("attachment; filename=\"laporan-harian-SMPUJI-BESAR-VII_A-") +
                  report["first_day"].get<std::string>() + "-" + report["last_day"].get<std::string>() + ".csv\"");
    // The expected file is built from the JSON report, so the two outputs check each other. It
    // starts with a UTF-8 byte order mark, and lines end with CR LF.
    std::string expected = "\xEF\xBB\xBFTanggal,Peminjaman,Pengembalian\r\n";
    for (const json& day : report["daily_circulation"]) {
        // The date is quoted and the two numbers are not, as in the line "2025-03-01",4,2 with the
        // quotes around the date alone.
        expected += "\"" + day["date"].get<std::string>() + "\"," + std::to_string(day["loans"].get<int>()) + "," +
                    std::to_string(day["returns"].get<int>()) + "\r\n";
    }
    EXPECT_EQ(days.body, expected);

    const HttpResult classes = exported("classes");
    ASSERT_EQ(classes.status, 200) << classes.body;
    // Reuses the string for the second table; this assignment drops the first one entirely.
    expected = "\xEF\xBB\xBFKelas DDC,Nama Kelas,Peminjaman\r\n";
    for (const json& entry : report["loans_by_ddc"]) {
        // Code and label are quoted as they stand, without doubling quotes inside them, which
        // holds as long as no class name contains one.
        expected += "\"" + entry["class"].get<std::string>() + "\",\"" + entry["label"].get<std::string>() + "\"," +
                    std::to_string(entry["loans"].get<int>()) + "\r\n";
    }
    EXPECT_EQ(classes.body, expected);
    // A table other than the two known ones is answered with 422 and no file.
    EXPECT_EQ(exported("loans").status, 422);
}

TEST_F(LargeSchool, OverdueListIsTheLongestOverdueFirst) {
    const json first = call("GET", "/api/modules/perpustakaan/loans?status=overdue&per_page=50").json();
    ASSERT_FALSE(first["data"].empty());
    // Empty at first, which sorts before any date, so the first loan passes the comparison below.
    std::string previous;
    for (const json& loan : first["data"]) {
        EXPECT_EQ(loan["status"], "borrowed");
        // The longest overdue loan has the earliest due date, so the dates may only stay equal or
        // rise from row to row.
        EXPECT_GE(loan["due_date"].get<std::string>(), previous);
        // A loan due today has no days late and must not be in this list.
        EXPECT_GT(loan["days_late"], 0);
        previous = loan["due_date"];
    }
}

TEST_F(LargeSchool, TheOtherSchoolsCatalogueStaysOutOfTheSearch) {
    // Goes to the test school, which shares the database, and matches several of the texts
    // searched below.
    service_.add_book("Sejarah Sekolah Uji", 1);
    // Mixes longer texts with texts of one and two characters, since the two kinds go through
    // different indexes and each must keep the schools apart.
    for (const std::string text : {"sejarah", "Jilid", "978-602", "813", "s", "Se", "8", "97"}) {
        const domain::BookPage page = db::list_books(service_.db(), school_id_, text, "", 0, 15);
        const auto expected = books_by_like(service_.db(), school_id_, text, "", 0, 15);
        EXPECT_EQ(page.total, expected.first) << text;
        EXPECT_EQ(ids_of(page.rows), expected.second) << text;
    }
    // The reverse view: the small school finds its own book and none of the many history titles of
    // the large one.
    EXPECT_EQ(db::list_books(service_.db(), service_.school_id(), "sejarah", "", 0, 15).total, 1);
    // The same for a two-character text, found inside "Uji" regardless of case.
    EXPECT_EQ(db::list_books(service_.db(), service_.school_id(), "uj", "", 0, 15).total, 1);
}

// The pieces built in one pass after the bulk load give what the scan gives.
TEST_F(LargeSchool, ShortBookSearchesFindWhatTheScanOfEveryTitleFinds) {
    // A sample from both ends of the catalogue, as each text costs several scans of all titles.
    // The inner SELECTs are needed because SQLite takes ORDER BY and LIMIT only at the end of a
    // UNION, not on one of its parts.
    const auto texts = short_search_texts(service_.db(),
                                          "SELECT title FROM (SELECT title FROM titles ORDER BY id LIMIT 40) UNION ALL "
                                          "SELECT isbn FROM (SELECT isbn FROM titles ORDER BY id DESC LIMIT 40)");
    for (const std::string& text : texts) {
        // Offset 150 lies ten pages in, which only the common letters reach; for the rarer texts
        // both sides must give an empty page there.
        for (const auto& [ddc_class, offset] :
             std::vector<std::pair<std::string, std::int64_t>>{{"", 0}, {"", 150}, {"500", 0}}) {
            const domain::BookPage page = db::list_books(service_.db(), school_id_, text, ddc_class, offset, 15);
            const auto expected = books_by_like(service_.db(), school_id_, text, ddc_class, offset, 15);
            EXPECT_EQ(page.total, expected.first) << "'" << text << "' " << ddc_class;
            // Checks the ids in their order; with this many titles a page cut at the wrong place
            // would otherwise go unseen.
            EXPECT_EQ(ids_of(page.rows), expected.second) << "'" << text << "' " << ddc_class << " " << offset;
        }
    }
}

}  // namespace
}  // namespace kawira::testing
