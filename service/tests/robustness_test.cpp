// Hostile or broken requests get a 4xx with a message, never a 500 or a crash.
#include <gtest/gtest.h>

#include <ostream>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

struct BadRequest {
    const char* name;
    std::string method;
    std::string target;
    std::string body;
    int status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadRequest& c, std::ostream* os) {
    *os << c.name;
}

// One service is shared by all cases of the suite, so each request must leave it fit for the next.
// The data is added once and the tests count on it staying unchanged.
class RobustnessTest : public ::testing::TestWithParam<BadRequest> {
protected:
    static void SetUpTestSuite() {
        service_ = new TestService();
        service_->add_student("Ani", "0011111111");
        service_->add_book("Laskar Pelangi", 1);
    }
    static void TearDownTestSuite() { delete service_; }
    // Static because SetUpTestSuite runs before any fixture object exists.
    static TestService* service_;
};
TestService* RobustnessTest::service_ = nullptr;

TEST_P(RobustnessTest, AnswersWithAClientErrorAndAMessage) {
    const HttpResult answer = service_->raw(GetParam().method, GetParam().target, GetParam().body);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body.substr(0, 200);
    // The answer has to be a JSON object with a message that is not empty. Failure output is cut
    // to 200 bytes to stay readable.
    EXPECT_FALSE(answer.json().value("message", "").empty()) << answer.body.substr(0, 200);
    // The service is still there and sound afterwards.
    EXPECT_EQ(service_->get("/api/modules/perpustakaan/settings").status, 200);
}

// Opens depth arrays and closes them all, so the text is valid JSON of twice that many bytes. With
// 400000 levels it takes 800000 bytes, below one mebibyte, so the nesting is refused with 400 and
// not the size with 413.
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

const std::string kLoans = "/api/modules/perpustakaan/loans";

// A body that cannot be read as a JSON object gives 400, and a readable one with an unacceptable
// value gives 422. 1e999 is beyond the range of a double and fails in parsing, while the 30-digit
// integer parses and is refused as a value. The title alone fills 1048576 bytes, so the JSON
// around it pushes the body 13 bytes over a mebibyte. Ids that are negative or too long in the
// path give 404, like an unknown book.
INSTANTIATE_TEST_SUITE_P(
    Requests, RobustnessTest,
    ::testing::Values(BadRequest{"malformed_json", "POST", kLoans, "{\"borrower_id\": 1,", 400},
                      BadRequest{"array_body", "POST", kLoans, "[1, 2]", 400},
                      BadRequest{"string_body", "POST", kLoans, "\"halo\"", 400},
                      BadRequest{"invalid_utf8", "POST", kLoans, "{\"borrower_id\": \"\xff\xfe\"}", 400},
                      BadRequest{"deep_nesting", "POST", kLoans, nested_arrays(400000), 400},
                      BadRequest{"number_overflow", "POST", kLoans,
                                 "{\"borrower_id\": 1, \"book_id\": 1, \"loan_days\": 1e999}", 400},
                      BadRequest{"huge_integer", "POST", kLoans,
                                 "{\"borrower_id\": 123456789012345678901234567890, \"book_id\": 1}", 422},
                      BadRequest{"body_over_one_mebibyte", "POST", "/api/modules/perpustakaan/books",
                                 "{\"title\": \"" + std::string(1024 * 1024, 'a') + "\"}", 413},
                      BadRequest{"unknown_path", "GET", "/api/modules/perpustakaan/unknown", "", 404},
                      BadRequest{"outside_api", "GET", "/index.html", "", 404},
                      BadRequest{"wrong_method", "GET", kLoans + "/1/return", "", 405},
                      BadRequest{"negative_id", "POST", kLoans + "/-1/return", "{}", 404},
                      BadRequest{"overlong_id", "POST", kLoans + "/99999999999999999999999/return", "{}", 404},
                      BadRequest{"unknown_id", "DELETE", "/api/modules/perpustakaan/books/424242", "", 404},
                      BadRequest{"page_not_a_number", "GET", "/api/modules/perpustakaan/books?page=satu", "", 422}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(RobustnessTest, SearchTextNeverReachesTheSqlAsCode) {
    // Decoded, the search text closes a quote and a bracket and then drops the titles table. It
    // must match as plain text, so nothing is found, and the one book added for the suite must
    // still be there afterwards.
    const HttpResult answer =
        service_->get("/api/modules/perpustakaan/books?search=%27%29%3B%20DROP%20TABLE%20titles%3B--");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json()["meta"]["total"], 0);
    EXPECT_EQ(service_->get("/api/modules/perpustakaan/books").json()["meta"]["total"], 1);
}

}  // namespace
}  // namespace kawira::testing
