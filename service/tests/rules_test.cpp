// Pure rules of the service: no database, no server.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>

#include "api/api_error.hpp"
#include "api/json_body.hpp"
#include "api/routes.hpp"
#include "http/connection_slots.hpp"
#include "http/cors_policy.hpp"
#include "http/host_policy.hpp"
#include "http/peer_allow_list.hpp"
#include "http/request_target.hpp"
#include "model/calendar.hpp"
#include "model/catalogue_csv.hpp"
#include "model/ddc_standard.hpp"
#include "model/library_settings.hpp"
#include "model/time_zone.hpp"
#include "text/plain_text.hpp"
#include "text/text.hpp"

namespace kawira {
namespace {

// One row of the origin table. Each table-driven rule here has the same shape: a plain struct
// holds the input and the expected answer, PrintTo names the row, an empty TestWithParam fixture
// carries it, a single TEST_P body reads it through GetParam(), and INSTANTIATE_TEST_SUITE_P runs
// that body once per row. A new case is therefore a new row, not a new test.
struct OriginCase {
    const char* origin;
    bool allowed;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.origin;
}

class OriginTest : public ::testing::TestWithParam<OriginCase> {};

// Each row states an exact answer, so the test fails both when a client's origin is turned away
// and when a foreign one is let in.
TEST_P(OriginTest, OnlyTheClientsOwnOriginsAreAllowed) {
    EXPECT_EQ(http::is_allowed_origin(GetParam().origin), GetParam().allowed) << GetParam().origin;
}

INSTANTIATE_TEST_SUITE_P(
    Origins, OriginTest,
    ::testing::Values(OriginCase{"kawira://localhost", true}, OriginCase{"http://127.0.0.1:5173", true},
                      OriginCase{"http://127.0.0.1", true}, OriginCase{"http://localhost:4173", true},
                      OriginCase{"http://localhost", true}, OriginCase{"kawira://localhost.evil", false},
                      OriginCase{"http://127.0.0.1.evil.com", false}, OriginCase{"http://localhost:80x", false},
                      OriginCase{"http://localhost:123456", false}, OriginCase{"https://example.sch.id", false},
                      OriginCase{"null", false}, OriginCase{"", false}));

struct PeerCase {
    const char* peer;
    bool allowed;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PeerCase& c, std::ostream* os) {
    *os << c.peer;
}

class PeerAllowListTest : public ::testing::TestWithParam<PeerCase> {};

// The list is parsed again for each row. parse() reports failure through its result and the error
// text, so the ASSERT must come before the list is dereferenced.
TEST_P(PeerAllowListTest, MatchesPeersAgainstTheNetworks) {
    std::string error;
    const auto list = http::PeerAllowList::parse({"127.0.0.0/8", "::1/128", "192.168.10.0/23"}, error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->allows(GetParam().peer), GetParam().allowed) << GetParam().peer;
}

INSTANTIATE_TEST_SUITE_P(Peers, PeerAllowListTest,
                         ::testing::Values(PeerCase{"127.0.0.1", true}, PeerCase{"127.200.1.9", true},
                                           PeerCase{"::1", true}, PeerCase{"::ffff:127.0.0.1", true},
                                           PeerCase{"192.168.10.7", true}, PeerCase{"192.168.11.254", true},
                                           PeerCase{"192.168.12.1", false}, PeerCase{"10.0.0.5", false},
                                           PeerCase{"::2", false}, PeerCase{"not-an-address", false},
                                           PeerCase{"", false}));

TEST(PeerAllowList, RefusesMalformedNetworks) {
    // The prefix may be at most 32 for IPv4 and 128 for IPv6, so 33 and 129 are one too many. An
    // octet stops at 255, and a slash must be followed by a number.
    for (const char* network : {"127.0.0.0/33", "300.1.1.1", "10.0.0.0/", "10.0.0.0/x", "::1/129"}) {
        // Declared inside the loop so that the message for one network cannot satisfy the check
        // for the next.
        std::string error;
        EXPECT_FALSE(http::PeerAllowList::parse({network}, error)) << network;
        // A refusal must also explain itself, because the caller has only this text to show.
        EXPECT_FALSE(error.empty());
    }
}

// All calls share one params vector, so its content is checked directly after the match that
// filled it, before another call can change it.
TEST(RouteMatching, FillsIdSegmentsAndRejectsOtherShapes) {
    std::vector<std::string> params;
    EXPECT_TRUE(
        api::match_path("/modules/perpustakaan/loans/{id}/return", "/modules/perpustakaan/loans/42/return", params));
    // The segment under {id} is handed over as text; turning "42" into a number is left to the
    // caller.
    EXPECT_EQ(params, std::vector<std::string>{"42"});
    // One trailing slash makes no difference to the match.
    EXPECT_TRUE(api::match_path("/modules/perpustakaan/books", "/modules/perpustakaan/books/", params));
    // An empty segment does not fill {id}, so a doubled slash never yields an empty id.
    EXPECT_FALSE(
        api::match_path("/modules/perpustakaan/loans/{id}/return", "/modules/perpustakaan/loans//return", params));
    // A longer path does not match a shorter pattern, and the next check holds the reverse: a
    // missing segment is not taken as an empty id.
    EXPECT_FALSE(api::match_path("/modules/perpustakaan/books", "/modules/perpustakaan/books/7", params));
    EXPECT_FALSE(api::match_path("/modules/perpustakaan/books/{id}", "/modules/perpustakaan/books", params));
}

TEST(Calendar, ParsesOnlyRealDates) {
    // 2024 is a leap year, so 29 February exists. The result is dereferenced unchecked, which is
    // valid only because this text must parse.
    EXPECT_EQ(domain::format_iso_date(*domain::parse_iso_date("2024-02-29")), "2024-02-29");
    // A full timestamp is accepted, and only its date part is kept.
    EXPECT_EQ(domain::format_iso_date(*domain::parse_iso_date("2025-03-01T10:00:00Z")), "2025-03-01");
    // The accepted years run from 1900 to 2100, both ends included; the list below holds the day
    // before and the day after that range.
    EXPECT_TRUE(domain::parse_iso_date("1900-01-01"));
    EXPECT_TRUE(domain::parse_iso_date("2100-12-31"));
    // 2025 has no 29 February, months and days need two digits, and text after the date is refused
    // when it is not a time, as in "2025-03-01x".
    for (const char* text : {"2025-02-29", "2025-13-01", "2025-1-01", "01-03-2025", "", "2025-03-01x", "abcd-ef-gh",
                             "1899-12-31", "2101-01-01", "9999-12-31", "0000-01-01"}) {
        EXPECT_FALSE(domain::parse_iso_date(text)) << text;
    }
    // 2025 is not a leap year, so the step from 28 February to 1 March is one day and to 2 March
    // is two.
    EXPECT_EQ(domain::days_between(*domain::parse_iso_date("2025-02-28"), *domain::parse_iso_date("2025-03-02")), 2);
}

// The expected fine follows from the other three numbers: days beyond the grace period times the
// daily rate, and zero when there are none.
struct FineCase {
    // May be negative: a book brought back three days early is -3.
    std::int64_t days_late;
    std::int64_t grace;
    std::int64_t per_day;
    std::int64_t expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FineCase& c, std::ostream* os) {
    *os << c.days_late << " hari";
}

class LateFineTest : public ::testing::TestWithParam<FineCase> {};

// Only the two settings that the fine depends on are set; the rest keep their defaults.
TEST_P(LateFineTest, ChargesWholeDaysBeyondTheGracePeriod) {
    domain::LibrarySettings settings;
    settings.grace_period_days = GetParam().grace;
    settings.fine_per_day = GetParam().per_day;
    EXPECT_EQ(domain::late_fine(GetParam().days_late, settings), GetParam().expected);
}

// Five days late with two days of grace leaves three days at 500, so 1500. Exactly two days late
// with two of grace still costs nothing. An early return gives 0 and not a negative fine, and a
// rate of 0 charges nothing however late the book is.
INSTANTIATE_TEST_SUITE_P(Fines, LateFineTest,
                         ::testing::Values(FineCase{-3, 0, 1000, 0}, FineCase{0, 0, 1000, 0},
                                           FineCase{1, 0, 1000, 1000}, FineCase{5, 2, 500, 1500},
                                           FineCase{2, 2, 500, 0}, FineCase{10, 0, 0, 0}));

// Ties the rule table to the settings struct: a rule added to the table without a matching field,
// or with a default that differs from the field's initial value, fails here.
TEST(LoanRuleTable, EveryRuleHasItsFieldStartingAtItsDefaultWithinItsRange) {
    domain::LibrarySettings settings;
    std::set<std::string_view> keys;
    for (const domain::SettingRule& rule : domain::kSettingRules) {
        // Adds the rule's key to each failure inside the loop, since the checks themselves print
        // only values.
        SCOPED_TRACE(std::string(rule.key));
        // insert() returns false in second when the key is already present, so a duplicate key
        // fails.
        EXPECT_TRUE(keys.insert(rule.key).second);
        EXPECT_FALSE(rule.label.empty());
        // Together with the next check this keeps min <= default <= max, so a library that never
        // changed a setting starts with an allowed value.
        EXPECT_LE(rule.min, rule.default_value);
        EXPECT_LE(rule.default_value, rule.max);
        const std::int64_t* field = settings.field(rule.key);
        // Must stop the test, because the next line reads through the pointer.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(*field, rule.default_value);
    }
    // An unknown key is answered with a null pointer, which callers have to check.
    EXPECT_EQ(settings.field("no_such_rule"), nullptr);
}

struct LendingBlockCase {
    const char* name;
    // A number used as a switch. With 0 neither a late loan nor unpaid fines block lending, as the
    // "off" row shows.
    std::int64_t block_when_overdue;
    std::int64_t fine_limit;
    bool has_overdue_loan;
    std::int64_t unpaid_fines;
    // Holds the message expected for the operator, or nullopt when lending may go ahead.
    std::optional<std::string> reason;
};

// Prints the short name; the same name becomes the test's suffix below.
void PrintTo(const LendingBlockCase& c, std::ostream* os) {
    *os << c.name;
}

class LendingBlockRuleTest : public ::testing::TestWithParam<LendingBlockCase> {};

// The name "Ani" passed here comes back inside the expected messages, so the rows check the whole
// sentence and not just that lending is blocked.
TEST_P(LendingBlockRuleTest, NamesTheLateLoanFirstThenFinesAboveTheLimit) {
    domain::LibrarySettings settings;
    settings.block_lending_when_overdue = GetParam().block_when_overdue;
    settings.block_lending_fine_above = GetParam().fine_limit;
    EXPECT_EQ(domain::lending_block(settings, "Ani", GetParam().has_overdue_loan, GetParam().unpaid_fines),
              GetParam().reason);
}

// A late loan wins over fines: with 12500 unpaid against a limit of 0, only the loan is named.
// Fines block only above the limit, so 12500 against 12500 passes while 12500 against 10000 does
// not. The name of a row ends up in the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Blocks, LendingBlockRuleTest,
    ::testing::Values(LendingBlockCase{"off", 0, 0, true, 90000, std::nullopt},
                      LendingBlockCase{"clear", 1, 0, false, 0, std::nullopt},
                      LendingBlockCase{"late_loan", 1, 5000, true, 0,
                                       "Ani masih memiliki pinjaman yang terlambat dikembalikan."},
                      LendingBlockCase{"late_loan_and_fines", 1, 0, true, 12500,
                                       "Ani masih memiliki pinjaman yang terlambat dikembalikan."},
                      LendingBlockCase{"fines_above", 1, 10000, false, 12500,
                                       "Denda belum lunas Ani Rp 12.500 melebihi batas Rp 10.000."},
                      LendingBlockCase{"fines_at_the_limit", 1, 12500, false, 12500, std::nullopt}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(DdcStandard, HoldsTheMainClassesAndDivisionsOnce) {
    const auto entries = domain::standard_ddc_classes();
    // A fixed count, to be changed together with the table whenever an entry is added or removed.
    EXPECT_EQ(entries.size(), 51u);
    std::set<std::string_view> codes;
    // Each code may occur once; insert() reports a repeated one through second.
    for (const auto& entry : entries) EXPECT_TRUE(codes.insert(entry.code).second) << entry.code;
    // The main class keeps the hundreds digit and drops the rest, decimals included. A call number
    // without a DDC number, such as "Fiksi", gives an empty class and not an error.
    EXPECT_EQ(domain::ddc_main_class("813.5"), "800");
    EXPECT_EQ(domain::ddc_main_class("Fiksi"), "");
    EXPECT_EQ(domain::ddc_class_name("813"), "Fiksi Indonesia");
    // In the Dewey scheme 515 belongs to division 510, and it is answered with the name for
    // mathematics.
    EXPECT_EQ(domain::ddc_class_name("515"), "Matematika");
    EXPECT_EQ(domain::ddc_class_name("899"), "Kesusastraan & Puisi");
}

TEST(CatalogueCsv, StartsWithByteOrderMarkAndQuotesEveryCell) {
    domain::Book book;
    // The title holds both characters that would break an unquoted cell: a double quote and a
    // comma.
    book.title = "Buku \"Kutip\", Koma";
    // A spreadsheet would run a cell that starts with an equals sign as a formula; the output is
    // expected to carry an apostrophe in front of it.
    book.author = "=HYPERLINK(\"x\")";
    book.total_copies = 2;
    const std::string csv = domain::catalogue_csv({book});
    ASSERT_TRUE(
        csv.starts_with("\xEF\xBB\xBF"
                        "No,Judul Buku,"));
    // Inside a quoted cell each double quote is written twice. The row number stands unquoted, and
    // the row before it ends with CR LF.
    EXPECT_NE(csv.find("\r\n1,\"Buku \"\"Kutip\"\", Koma\",\"'=HYPERLINK(\"\"x\"\")\""), std::string::npos) << csv;
    // The number of copies is written as a quoted cell, too.
    EXPECT_NE(csv.find(",\"2\","), std::string::npos);
}

TEST(Rupiah, GroupsThousandsWithPoints) {
    EXPECT_EQ(domain::format_rupiah(0), "Rp 0");
    EXPECT_EQ(domain::format_rupiah(12500), "Rp 12.500");
    // Groups of three are counted from the right, so 1234567 splits into 1, 234 and 567.
    EXPECT_EQ(domain::format_rupiah(1234567), "Rp 1.234.567");
}

// The body is the whole JSON request; the integer under test sits in its field "n".
struct IntegerCase {
    const char* body;
    api::ErrorKind expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.body;
}

class IntegerFieldTest : public ::testing::TestWithParam<IntegerCase> {};

// Two refusals are kept apart: a value of the wrong JSON type is a bad request, while a number
// that is not whole or not in range is unprocessable.
TEST_P(IntegerFieldTest, RefusesWrongTypesAndOutOfRangeValues) {
    const auto body = api::RequestBody::parse(GetParam().body);
    try {
        api::optional_integer(body, "n", "Nilai", 1, 100);
        // Reached only when nothing was thrown. FAIL records the failure and returns, so the catch
        // below does not see it.
        FAIL() << GetParam().body;
    } catch (const api::ApiError& error) {
        EXPECT_EQ(error.kind(), GetParam().expected) << GetParam().body;
    }
}

// 0 and 101 lie just outside the range 1 to 100. An empty string counts as unprocessable, unlike
// "7", which is a wrong type. 18446744073709551615 is the largest unsigned 64-bit number and does
// not fit a signed one, so it must not wrap around to -1.
INSTANTIATE_TEST_SUITE_P(Integers, IntegerFieldTest,
                         ::testing::Values(IntegerCase{R"({"n":"7"})", api::ErrorKind::bad_request},
                                           IntegerCase{R"({"n":true})", api::ErrorKind::bad_request},
                                           IntegerCase{R"({"n":[1]})", api::ErrorKind::bad_request},
                                           IntegerCase{R"({"n":""})", api::ErrorKind::unprocessable},
                                           IntegerCase{R"({"n":-1})", api::ErrorKind::unprocessable},
                                           IntegerCase{R"({"n":0})", api::ErrorKind::unprocessable},
                                           IntegerCase{R"({"n":101})", api::ErrorKind::unprocessable},
                                           IntegerCase{R"({"n":2.5})", api::ErrorKind::unprocessable},
                                           IntegerCase{R"({"n":18446744073709551615})", api::ErrorKind::unprocessable},
                                           IntegerCase{R"({"n":1e300})", api::ErrorKind::unprocessable}));

// The type of the JSON number does not matter as long as its value is whole: 7.0 is read as 7. An
// explicit null means no value and gives nullopt, not an error and not 0.
TEST(IntegerField, AcceptsWholeNumbersInRange) {
    EXPECT_EQ(api::optional_integer(api::RequestBody::parse(R"({"n":7})"), "n", "Nilai", 0, 100), 7);
    EXPECT_EQ(api::optional_integer(api::RequestBody::parse(R"({"n":0})"), "n", "Nilai", 0, 100), 0);
    EXPECT_EQ(api::optional_integer(api::RequestBody::parse(R"({"n":7.0})"), "n", "Nilai", 0, 100), 7);
    EXPECT_EQ(api::optional_integer(api::RequestBody::parse(R"({"n":null})"), "n", "Nilai", 0, 100), std::nullopt);
}

TEST(IntegerField, RefusesFractionsAtTheEdgeOfTheIntegersBeforeConverting) {
    // A double cannot hold 9223372036854775807; it rounds to 2^63, one above INT64_MAX. Converting
    // such a value to a 64-bit integer is undefined in C++, so the range has to be checked while
    // it is still a double.
    for (const char* body : {R"({"n":9223372036854775807.0})", R"({"n":9.3e18})", R"({"n":-9.3e18})"}) {
        EXPECT_THROW(api::optional_integer(api::RequestBody::parse(body), "n", "Nilai", 0, INT64_MAX), api::ApiError)
            << body;
    }
    // 2^53 is held exactly by a double, so this whole number must come through unchanged.
    EXPECT_EQ(api::optional_integer(api::RequestBody::parse(R"({"n":9007199254740992.0})"), "n", "Nilai", 0, INT64_MAX),
              9007199254740992);
}

struct PlainTextCase {
    const char* name;
    // A std::string and not a char pointer, so that a text can hold a zero byte.
    std::string text;
    // The length in characters, not bytes; nullopt means that the text is refused.
    std::optional<std::size_t> length;
};

// Prints the name because several texts hold control characters or broken UTF-8.
void PrintTo(const PlainTextCase& c, std::ostream* os) {
    *os << c.name;
}

class PlainTextTest : public ::testing::TestWithParam<PlainTextCase> {};

TEST_P(PlainTextTest, CountsCharactersAndRefusesControlsAndBrokenUtf8) {
    EXPECT_EQ(domain::plain_text_length(GetParam().text), GetParam().length);
}

// "Café" takes five bytes but counts as 4. The zero byte needs the explicit length 3, or the
// string would end after "a". U+0085 is valid UTF-8 and still refused as a control character. C0
// AF spells a slash in two bytes where one is enough, ED A0 80 encodes a surrogate, and F4 90 80
// 80 would be U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainTextTest,
    ::testing::Values(PlainTextCase{"empty", "", 0}, PlainTextCase{"ascii", "Laskar Pelangi", 14},
                      PlainTextCase{"two_byte", "Caf\u00e9", 4}, PlainTextCase{"three_byte", "\u20ac10", 3},
                      PlainTextCase{"four_byte", "\U0001F4DA", 1},
                      PlainTextCase{"nul", std::string("a\0b", 3), std::nullopt},
                      PlainTextCase{"newline", "a\nb", std::nullopt}, PlainTextCase{"tab", "a\tb", std::nullopt},
                      PlainTextCase{"delete", "a\x7f", std::nullopt}, PlainTextCase{"c1", "a\u0085", std::nullopt},
                      PlainTextCase{"lone_continuation", "\x80", std::nullopt},
                      PlainTextCase{"truncated", "\xe2\x82", std::nullopt},
                      PlainTextCase{"overlong_slash", "\xc0\xaf", std::nullopt},
                      PlainTextCase{"surrogate", "\xed\xa0\x80", std::nullopt},
                      PlainTextCase{"beyond_unicode", "\xf4\x90\x80\x80", std::nullopt}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct HostCase {
    const char* listen;
    const char* host;  // nullptr: no Host header
    bool allowed;
};

// Streaming a null char pointer is undefined, so a missing header is printed as "(none)".
void PrintTo(const HostCase& c, std::ostream* os) {
    *os << c.listen << " " << (c.host ? c.host : "(none)");
}

class HostPolicyTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostPolicyTest, AnswersOnlyItsOwnNames) {
    // The configured name has capitals and a closing dot, while the rows ask for it in lower case
    // with and without the dot: none of these differences may matter.
    const http::HostPolicy policy(GetParam().listen, {"Perpustakaan.SMPN3.sch.id."});
    const std::string host = GetParam().host == nullptr ? std::string() : GetParam().host;
    // The policy takes a pointer to tell a missing header (null, allowed) from one that is present
    // but empty (refused).
    EXPECT_EQ(policy.allows(GetParam().host == nullptr ? nullptr : &host), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostPolicyTest,
    ::testing::Values(HostCase{"127.0.0.1", "127.0.0.1", true}, HostCase{"127.0.0.1", "127.0.0.1:8787", true},
                      HostCase{"127.0.0.1", "localhost:5173", true}, HostCase{"127.0.0.1", "LOCALHOST", true},
                      HostCase{"127.0.0.1", "perpustakaan.smpn3.sch.id:8787", true},
                      HostCase{"127.0.0.1", "perpustakaan.smpn3.sch.id.", true}, HostCase{"127.0.0.1", nullptr, true},
                      HostCase{"127.0.0.1", "", false}, HostCase{"127.0.0.1", "evil.example", false},
                      HostCase{"127.0.0.1", "127.0.0.2", false}, HostCase{"127.0.0.1", "localhost.evil.example", false},
                      HostCase{"0.0.0.0", "192.168.1.10:8787", true}, HostCase{"0.0.0.0", "evil.example:8787", false},
                      HostCase{"192.168.1.10", "192.168.1.10:8787", true},
                      HostCase{"192.168.1.10", "192.168.1.11", false}));

struct ZoneOffsetCase {
    const char* zone;
    // The offset from UTC that holds on 1 March 2025, the day the test uses; New York is still on
    // winter time then, hence -5.
    std::int64_t hours;
};

void PrintTo(const ZoneOffsetCase& c, std::ostream* os) {
    *os << c.zone;
}

class ZoneOffsetTest : public ::testing::TestWithParam<ZoneOffsetCase> {};

TEST_P(ZoneOffsetTest, ReadsTheZonesOffsetFromTheZoneDatabase) {
    const auto zone = domain::TimeZone::named(GetParam().zone);
    ASSERT_TRUE(zone.has_value());
    // 20:00 UTC leaves four hours to midnight, so zones from +4 on are already in the next day.
    const auto now = std::chrono::sys_seconds(*domain::parse_iso_date("2025-03-01")) + std::chrono::hours(20);
    EXPECT_EQ(zone->offset_at(now), std::chrono::hours(GetParam().hours));
    // In Jakarta 20:00 plus 7 hours is 03:00 on 2 March; in New York it is 15:00 on 1 March. This
    // catches a date taken from UTC in place of the zone.
    EXPECT_EQ(domain::format_iso_date(zone->date_at(now)), GetParam().hours >= 4 ? "2025-03-02" : "2025-03-01");
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneOffsetTest,
                         ::testing::Values(ZoneOffsetCase{"Asia/Jakarta", 7}, ZoneOffsetCase{"Asia/Makassar", 8},
                                           ZoneOffsetCase{"Asia/Jayapura", 9}, ZoneOffsetCase{"UTC", 0},
                                           ZoneOffsetCase{"America/New_York", -5}));

// Amsterdam is one hour ahead of UTC in winter and two in July, so a zone stored as one fixed
// offset would fail here.
TEST(TimeZone, SummerTimeFollowsTheZonesTransitions) {
    const auto zone = domain::TimeZone::named("Europe/Amsterdam");
    ASSERT_TRUE(zone.has_value());
    const auto july = std::chrono::sys_seconds(*domain::parse_iso_date("2025-07-01"));
    EXPECT_EQ(zone->offset_at(july), std::chrono::hours(2));
}

TEST(TimeZone, RefusesNamesOutsideTheZoneDatabase) {
    // Besides unknown names, the list holds path-like ones: climbing out of a directory, an
    // absolute path, a doubled slash, and a region without a city. A name must not be usable as a
    // way to some other file.
    for (const char* name : {"", "Mars/Olympus", "../../etc/passwd", "/etc/localtime", "Asia//Jakarta", "Asia/"}) {
        EXPECT_FALSE(domain::TimeZone::named(name).has_value()) << name;
    }
}

struct TargetCase {
    const char* target;
    bool refused;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.target;
}

class RequestTargetTest : public ::testing::TestWithParam<TargetCase> {};

// Only the path counts. The argument is the raw target, before its percent codes are decoded.
TEST_P(RequestTargetTest, FindsControlCharactersInThePathWrittenOutOrEncoded) {
    EXPECT_EQ(http::path_has_control_character(GetParam().target), GetParam().refused);
}

// Hex digits may be in either case. %c2%9F is the UTF-8 form of the control character U+009F and
// is refused, while %C3%A9 is the letter é and passes. "%2" and "%zz" are not complete escapes and
// are no control characters. The last row has its %00 after the question mark, outside the path.
INSTANTIATE_TEST_SUITE_P(Targets, RequestTargetTest,
                         ::testing::Values(TargetCase{"/api/modules/perpustakaan/loans/12/return", false},
                                           TargetCase{"/api/modules/perpustakaan/loans/%00/return", true},
                                           TargetCase{"/api/modules/perpustakaan/loans%00", true},
                                           TargetCase{"/api/x%0a", true}, TargetCase{"/api/x%0D", true},
                                           TargetCase{"/api/x%7f", true}, TargetCase{"/api/x%c2%9F", true},
                                           TargetCase{"/api/x\x01", true}, TargetCase{"/api/x\x7f", true},
                                           TargetCase{"/api/buku%20lama", false}, TargetCase{"/api/%C3%A9", false},
                                           TargetCase{"/api/x%2", false}, TargetCase{"/api/x%zz", false},
                                           TargetCase{"/api/books?search=%00", false}));

struct SlotCase {
    const char* name;
    std::vector<std::pair<std::string, unsigned>> held;  // open connections by peer
    std::string newcomer;
    bool admitted;
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectionSlotsTest : public ::testing::TestWithParam<SlotCase> {};

// 20 slots, 8 per peer, the last 5 kept for peers holding fewer than 2.
TEST_P(ConnectionSlotsTest, KeepsAShareForPeersHoldingFewConnections) {
    http::ConnectionSlots slots(http::ConnectionSlots::Limits{20, 8, 5, 2});
    for (const auto& [peer, count] : GetParam().held) {
        // Connections are opened without asking admits() first, so a row can set up whatever state
        // it needs.
        for (unsigned i = 0; i < count; ++i) slots.opened(peer);
    }
    EXPECT_EQ(slots.admits(GetParam().newcomer), GetParam().admitted);
}

// Of 20 slots 5 are kept back, so 15 are common. With a holding 8 and b holding 7 these are used
// up: b is refused although it is below its own cap of 8, while c with none or one connection
// still gets in. At 8 + 7 + 5 = 20 even a new peer is refused. With 14 open, b may still take the
// fifteenth slot.
INSTANTIATE_TEST_SUITE_P(
    Shares, ConnectionSlotsTest,
    ::testing::Values(
        SlotCase{"empty", {}, "a", true}, SlotCase{"peer_at_its_cap", {{"a", 8}}, "a", false},
        SlotCase{"common_part_full_busy_peer", {{"a", 8}, {"b", 7}}, "b", false},
        SlotCase{"common_part_full_new_peer", {{"a", 8}, {"b", 7}}, "c", true},
        SlotCase{"common_part_full_peer_with_one", {{"a", 8}, {"b", 7}, {"c", 1}}, "c", true},
        SlotCase{"all_slots_full", {{"a", 8}, {"b", 7}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}}, "h", false},
        SlotCase{"below_the_common_bound", {{"a", 8}, {"b", 6}}, "b", true}));

TEST(ConnectionSlots, AClosedConnectionGivesItsSlotBack) {
    // The cap per peer is only 2 here, so with two connections open the cap alone decides and the
    // kept share plays no part.
    http::ConnectionSlots slots(http::ConnectionSlots::Limits{20, 2, 5, 2});
    slots.opened("a");
    slots.opened("a");
    EXPECT_FALSE(slots.admits("a"));
    slots.closed("a");
    EXPECT_TRUE(slots.admits("a"));
}

}  // namespace
}  // namespace kawira
