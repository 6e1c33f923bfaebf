/*
 * Checks how query parameters turn into typed values or into a refusal with an Indonesian message.
 * Requests are built in memory and handed straight to the readers, so no server runs. A helper
 * catches the refusal, checks its kind and returns its text for comparison. Choices are tested
 * through a table, while pages, ids and texts are tried at and just beyond their limits.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "api/api_error.hpp"
#include "api/query_readers.hpp"

namespace kawira {
namespace {

http::HttpRequest query(std::map<std::string, std::string> values) {
    http::HttpRequest request;
    request.method = "GET";
    request.path = "/api/modules/perpustakaan/loans";
    request.query = std::move(values);
    return request;
}

// The message of the refusal the reader raises, or "" when it reads the value.
template <typename Read>
std::string refusal_of(const Read& read) {
    // A wrong kind is recorded as a failure, yet the message is still returned, so the caller's
    // comparison reports too. An exception of another type passes through and fails the test.
    try {
        read();
    } catch (const api::ApiError& error) {
        EXPECT_EQ(error.kind(), api::ErrorKind::unprocessable);
        return error.what();
    }
    return {};
}

struct ChoiceCase {
    const char* name;
    std::map<std::string, std::string> query;
    const char* read;  // the value read, when accepted
    bool refused;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}
std::string case_name(const ::testing::TestParamInfo<ChoiceCase>& param) {
    return param.param.name;
}

class QueryChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(QueryChoiceTest, ReadsOneOfTheChoicesOrNothing) {
    const http::HttpRequest request = query(GetParam().query);
    // Wrapped in a lambda so that the same call can run inside the try block of refusal_of or be
    // compared directly.
    const auto read = [&] {
        return api::query_choice(request, "status", {"borrowed", "returned", "overdue"}, "Status tidak dikenal.");
    };
    if (GetParam().refused) {
        EXPECT_EQ(refusal_of(read), "Status tidak dikenal.");
    } else {
        EXPECT_EQ(read(), GetParam().read);
    }
}

// An absent and an empty parameter both count as no choice, without a refusal. The comparison is
// exact, so Overdue with a capital is refused.
INSTANTIATE_TEST_SUITE_P(Values, QueryChoiceTest,
                         ::testing::Values(ChoiceCase{"absent", {}, "", false},
                                           ChoiceCase{"empty", {{"status", ""}}, "", false},
                                           ChoiceCase{"one_of_them", {{"status", "overdue"}}, "overdue", false},
                                           ChoiceCase{"other_case", {{"status", "Overdue"}}, "", true},
                                           ChoiceCase{"unknown", {{"status", "lost"}}, "", true}),
                         case_name);

TEST(PageRequest, DefaultsAndBounds) {
    const api::PageRequest fallback = api::page_request(query({}), 15);
    EXPECT_EQ(fallback.page, 1);
    EXPECT_EQ(fallback.per_page, 15);
    // Page 3 with 100 rows a page skips the two pages before it: (3 - 1) * 100 = 200. The 100 is
    // also the highest size accepted, as 101 below is refused.
    const api::PageRequest third = api::page_request(query({{"page", "3"}, {"per_page", "100"}}), 15);
    EXPECT_EQ(third.offset(), 200);
    EXPECT_EQ(refusal_of([] {
                  api::page_request(query({{"per_page", "101"}}), 15);
              }),
              "Parameter per_page harus bilangan bulat antara 1 dan 100.");
    EXPECT_EQ(refusal_of([] {
                  api::page_request(query({{"page", "0"}}), 15);
              }),
              "Parameter page harus bilangan bulat antara 1 dan 100000000.");
}

TEST(QueryId, DigitsOrNothing) {
    // An absent id reads as 0, so 0 stands for no id given. The minus sign of -1 is not a digit,
    // hence the message about digits.
    EXPECT_EQ(api::query_id(query({}), "book_id", "Parameter book_id"), 0);
    EXPECT_EQ(api::query_id(query({{"book_id", "42"}}), "book_id", "Parameter book_id"), 42);
    EXPECT_EQ(refusal_of([] {
                  api::query_id(query({{"book_id", "-1"}}), "book_id", "Parameter book_id");
              }),
              "Parameter book_id harus berupa angka.");
}

TEST(QueryText, TrimmedPlainAndShortEnough) {
    EXPECT_EQ(api::query_text(query({{"search", "  laskar  "}}), "search", "Teks pencarian", 200), "laskar");
    EXPECT_EQ(refusal_of([] {
                  // The explicit length 3 keeps the NUL and the b; built from the bare literal,
                  // the string would end after the a.
                  api::query_text(query({{"search", std::string("a\0b", 3)}}), "search", "Teks pencarian", 200);
              }),
              "Teks pencarian berisi karakter yang tidak diizinkan.");
    EXPECT_EQ(refusal_of([] {
                  // Four characters against a limit of 3, one too many.
                  api::query_text(query({{"search", "abcd"}}), "search", "Teks pencarian", 3);
              }),
              "Teks pencarian terlalu panjang.");
}

}  // namespace
}  // namespace kawira
