// Requests that must change nothing: client dates far from the library's day,
// control characters, numbers beyond any integer, foreign Host names, paths
// that only look like /api, oversized bodies however they are sent. Each case
// runs against a fresh service and compares the whole library before and after.
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include <functional>
#include <ostream>

#include "model/calendar.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Sends requests the service must refuse and checks that the stored library reads the same
// afterwards. A row of the parameter table pairs a request, wrapped in a lambda, with the status
// it must get; the parameterized test builds a Library, takes library_state, sends the request and
// takes library_state again. The setup has to be complete before the first snapshot, sign-in
// included, because settings and sessions are part of the compared text. The plain tests at the
// end cover what needs steps of its own: a limit just met, codes after a deletion, and a damaged
// stored date.
const std::string kLoans = "/api/modules/perpustakaan/loans";
const std::string kBooks = "/api/modules/perpustakaan/books";

// Counting from library_today() keeps a case equally far from the library's day whenever the suite
// runs; day(-20) is twenty days earlier.
std::string day(int offset) {
    return domain::format_iso_date(library_today() + std::chrono::days(offset));
}

// Everything a refused request could have touched, as one text.
std::string library_state(SQLite::Database& db) {
    // In SQLite, || with a NULL operand gives NULL and group_concat skips NULLs. Without the
    // COALESCE a loan with no return date would drop out of the text, and a change to it would go
    // unseen. A nullable column added here needs the same treatment. The outer SELECT has no FROM,
    // so it yields exactly one row and a single executeStep is enough.
    SQLite::Statement query(
        db,
        "SELECT (SELECT group_concat(id || title || barcode, '|') FROM titles), "
        "(SELECT group_concat(id || status, '|') FROM copies), "
        "(SELECT group_concat(id || status || due_date || COALESCE(return_date, '-') || fine_amount, '|') FROM loans), "
        "(SELECT group_concat(name || nisn, '|') FROM members), "
        "(SELECT group_concat(key || value, '|') FROM settings), "
        "(SELECT COUNT(*) FROM sessions)");
    query.executeStep();
    std::string state;
    for (int i = 0; i < query.getColumnCount(); ++i) state += query.getColumn(i).getString() + "\n";
    return state;
}

// The library every case starts from: a pupil, a title on the shelf and a
// loan twenty days old, thirteen days overdue.
struct Library {
    TestService service;
    std::int64_t member = 0;
    std::int64_t book = 0;
    std::int64_t overdue_loan = 0;

    // The two titles have one copy each, so lending the second leaves the first free for the loan
    // cases. The fine setting and the token come last but still before any snapshot, so neither
    // can show up as a difference caused by the request under test.
    Library() {
        member = service.add_student("Ani", "0011111111");
        book = service.add_book("Laskar Pelangi", 1);
        overdue_loan = service.lend(member, service.add_book("Bumi Manusia", 1), day(-20), 7);
        service.set_setting("fine_per_day", 1000);
        service.token();
    }
    std::string return_path() const { return kLoans + "/" + std::to_string(overdue_loan) + "/return"; }
    // Starts from a plain seven-day loan and lets extra add or replace fields, so a case departs
    // from it just in what it names. The argument must be a JSON object, since update throws on
    // other types; an empty object leaves the body as it is.
    json loan(const json& extra) const {
        json body{{"borrower_id", member}, {"book_id", book}, {"loan_days", 7}};
        body.update(extra);
        return body;
    }
};

// The name becomes part of the GoogleTest test name, so it must be unique in the table and use
// just letters, digits and underscores. The lambda gets the Library by reference because paths and
// bodies need its ids and its session.
struct Refusal {
    const char* name;
    std::function<HttpResult(Library&)> send;
    int status;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class RefusedRequest : public ::testing::TestWithParam<Refusal> {};

// The checks are EXPECTs, so a wrong status does not hide a changed library. A missing message and
// an empty one fail alike, because value falls back to an empty string. The last request shows the
// service still answers after the refusal.
TEST_P(RefusedRequest, IsAnsweredWithItsStatusAndAMessageAndChangesNothing) {
    Library library;
    const std::string before = library_state(library.service.db());
    const HttpResult answer = GetParam().send(library);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body.substr(0, 300);
    EXPECT_FALSE(answer.json().value("message", "").empty()) << answer.body.substr(0, 300);
    EXPECT_EQ(library_state(library.service.db()), before);
    EXPECT_EQ(library.service.get("/api/modules/perpustakaan/settings").status, 200);
}

// The literal 10000 is the chunk length in hexadecimal, 65536 or 64 * 1024, so the two must change
// together. Whole chunks are sent, which rounds size up: 2 MiB makes exactly 32 chunks, while 100
// bytes would still make one of 65536. The zero-length chunk ends the body.
std::string chunked_body(std::size_t size) {
    std::string body;
    const std::string chunk(64 * 1024, 'a');
    for (std::size_t sent = 0; sent < size; sent += chunk.size()) body += "10000\r\n" + chunk + "\r\n";
    return body + "0\r\n\r\n";
}

// Both forms share a local Host and a valid token, so neither can be what the refusal is about.
// They differ in framing: one announces 2097152 bytes up front, the other gives no total, so its
// size shows only as the chunks arrive.
HttpResult send_oversized(Library& library, bool chunked) {
    const std::size_t size = 2 * 1024 * 1024;
    std::string head = "POST " + kBooks +
                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                       "Content-Type: application/json\r\nAuthorization: Bearer " +
                       library.service.token() + "\r\n";
    if (chunked)
        return http_exchange(library.service.port(), head + "Transfer-Encoding: chunked\r\n\r\n" + chunked_body(size));
    return http_exchange(library.service.port(),
                         head + "Content-Length: " + std::to_string(size) + "\r\n\r\n" + std::string(size, 'a'));
}

// Control characters in a path expect 400, unacceptable dates, numbers and text 422, a foreign
// Host 421, a path outside /api 404 and an oversized body 413. %C2%85 is the UTF-8 form of U+0085,
// which a check of single bytes below 0x20 would miss.
INSTANTIATE_TEST_SUITE_P(
    Hardening, RefusedRequest,
    ::testing::Values(
        Refusal{"nul_in_a_return_path_is_no_loan",
                [](Library& l) { return l.service.raw("POST", kLoans + "/%00/return", l.loan(json::object()).dump()); },
                400},
        Refusal{"nul_after_the_loans_path",
                [](Library& l) { return l.service.raw("POST", kLoans + "%00", l.loan(json::object()).dump()); }, 400},
        Refusal{"unit_separator_in_a_path",
                [](Library& l) { return l.service.raw("POST", kLoans + "/%1f/return", l.loan(json::object()).dump()); },
                400},
        Refusal{"del_in_a_path",
                [](Library& l) { return l.service.raw("POST", kLoans + "/%7F", l.loan(json::object()).dump()); }, 400},
        Refusal{"c1_control_in_a_path",
                [](Library& l) { return l.service.raw("POST", kLoans + "/%C2%85", l.loan(json::object()).dump()); },
                400},
        Refusal{"loan_dated_9999",
                [](Library& l) {
                    return l.service.post(kLoans, l.loan({{"loan_date", "9999-12-31"}}));
                },
                422},
        Refusal{"loan_dated_1899",
                [](Library& l) {
                    return l.service.post(kLoans, l.loan({{"loan_date", "1899-12-31"}}));
                },
                422},
        Refusal{"returned_in_the_future",
                [](Library& l) {
                    // 365 * 80 is 29200 days, so the date stays in the future whatever day the
                    // test runs.
                    return l.service.post(l.return_path(), json{{"return_date", day(365 * 80)}});
                },
                422},
        Refusal{"returned_in_2101",
                [](Library& l) {
                    return l.service.post(l.return_path(), json{{"return_date", "2101-01-01"}});
                },
                422},
        Refusal{"fine_of_two_to_the_63",
                [](Library& l) {
                    // Sent as raw text to keep the literal as written. The nearest double to
                    // 9223372036854775807.0 is 2^63, one more than a signed 64-bit integer can
                    // hold, so a range check made after rounding has to exclude that value itself.
                    return l.service.raw("POST", l.return_path(), R"({"fine_amount": 9223372036854775807.0})");
                },
                422},
        Refusal{"loan_days_beyond_any_integer",
                [](Library& l) {
                    // 1e19 lies above the signed 64-bit maximum of about 9.22e18, and the exponent
                    // means it is not written as an integer. Both ids are valid, which leaves
                    // loan_days as the field at issue.
                    return l.service.raw("POST", kLoans,
                                         "{\"borrower_id\": " + std::to_string(l.member) +
                                             ", \"book_id\": " + std::to_string(l.book) + ", \"loan_days\": 1e19}");
                },
                422},
        Refusal{"title_with_nul",
                [](Library& l) {
                    // The explicit length, 4 + 1 + 7 = 12, carries the NUL and what follows it;
                    // built from the bare literal, the string would end at "Buku".
                    return l.service.post(kBooks, json{{"title", std::string("Buku\0Rahasia", 12)}});
                },
                422},
        Refusal{"title_with_bell",
                [](Library& l) {
                    return l.service.post(kBooks, json{{"title", "Buku\aRahasia"}});
                },
                422},
        Refusal{"title_with_c1_control",
                [](Library& l) {
                    return l.service.post(kBooks, json{{"title", "Buku\u0085Rahasia"}});
                },
                422},
        Refusal{"title_of_501_characters",
                [](Library& l) {
                    // One character past the length that TextLimitsCountCharactersNotBytes expects
                    // to be accepted.
                    std::string title;
                    for (int i = 0; i < 501; ++i) title += "é";
                    return l.service.post(kBooks, json{{"title", title}});
                },
                422},
        Refusal{"scanned_code_with_nul",
                [](Library& l) {
                    return l.service.post("/api/modules/perpustakaan/qr/scan-book",
                                          json{{"barcode", std::string("BK-\0", 4)}});
                },
                422},
        Refusal{"book_search_with_nul", [](Library& l) { return l.service.get(kBooks + "?search=Laskar%00"); }, 422},
        Refusal{"member_search_with_nul",
                [](Library& l) { return l.service.get("/api/modules/perpustakaan/members?search=%00"); }, 422},
        Refusal{"search_with_escape", [](Library& l) { return l.service.get(kBooks + "?search=%1B%5B2J"); }, 422},
        Refusal{"foreign_host",
                [](Library& l) {
                    return l.service.get("/api/modules/perpustakaan/settings", {{"Host", "evil.example:8787"}});
                },
                421},
        Refusal{"foreign_host_on_export",
                [](Library& l) {
                    // Sent without credentials, and the Host must still be what decides the
                    // answer.
                    return l.service.anonymous("GET", kBooks + "/export", {}, {{"Host", "rebind.example"}});
                },
                421},
        Refusal{"prefix_without_slash", [](Library& l) { return l.service.get("/apimodules/perpustakaan/books"); },
                404},
        Refusal{"oversized_with_length", [](Library& l) { return send_oversized(l, false); }, 413},
        Refusal{"oversized_chunked", [](Library& l) { return send_oversized(l, true); }, 413}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(Hardening, TextLimitsCountCharactersNotBytes) {
    TestService service;
    std::string title;
    for (int i = 0; i < 500; ++i) title += "é";  // 1000 bytes
    const HttpResult answer = service.post(kBooks, json{{"title", title}});
    ASSERT_EQ(answer.status, 201) << answer.body.substr(0, 200);
    // The title must come back whole, so cutting it to fit would fail here.
    EXPECT_EQ(answer.json()["data"]["title"], title);
}

TEST(Hardening, ADeletedTitlesCodesAreNeverGivenOutAgain) {
    TestService service;
    service.add_book("Laskar Pelangi", 1);
    // The title deleted is the one with the highest id and codes. Numbering from the current
    // maximum, as SQLite does for a rowid without AUTOINCREMENT, would hand the same values out
    // again, and deleting an older title would not show it.
    const json newest = service.post(kBooks, json{{"title", "Bumi Manusia"}, {"total_copies", 2}}).json()["data"];
    ASSERT_EQ(service.del(kBooks + "/" + newest["id"].dump()).status, 200);
    const json next = service.post(kBooks, json{{"title", "Ronggeng Dukuh Paruk"}, {"total_copies", 1}}).json()["data"];
    EXPECT_NE(next["id"], newest["id"]);
    EXPECT_NE(next["barcode"], newest["barcode"]);
    EXPECT_NE(next["qr_code"], newest["qr_code"]);
    SQLite::Statement copies(service.db(), "SELECT barcode FROM copies WHERE title_id = ?");
    copies.bind(1, next["id"].get<std::int64_t>());
    ASSERT_TRUE(copies.executeStep());
    EXPECT_EQ(copies.getColumn(0).getString(), "INV-000004");  // 1 and 2-3 stay retired
}

TEST(Hardening, AnUnreadableStoredDateRefusesTheReturnInsteadOfCrashing) {
    TestService service;
    const auto loan =
        service.lend(service.add_student("Ani", "0011111111"), service.add_book("Laskar Pelangi", 1), day(0));
    // Written straight into the table so that the return has to read a due date with a five-digit
    // year.
    service.db().exec("UPDATE loans SET due_date = '10000-01-01' WHERE id = " + std::to_string(loan));
    const HttpResult answer = service.post(kLoans + "/" + std::to_string(loan) + "/return", json::object());
    EXPECT_EQ(answer.status, 409) << answer.body;
    EXPECT_EQ(service.get("/api/modules/perpustakaan/settings").status, 200);
}

}  // namespace
}  // namespace kawira::testing
