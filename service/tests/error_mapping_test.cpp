/*
 * Checks how a domain error turns into an HTTP answer. Each case builds an error from a kind and
 * one fixed message, passes it to error_response, and compares the status and the JSON body with
 * the expected ones.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/api_error.hpp"
#include "model/domain_error.hpp"

namespace kawira {
namespace {

struct RefusalCase {
    domain::DomainErrorKind kind;
    int status;
};

class DomainRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DomainRefusalTest, BecomesItsStatusWithTheMessageAsWritten) {
    const http::HttpResponse response =
        api::error_response(domain::DomainError(GetParam().kind, "Buku \"Laskar Pelangi\" sedang dipinjam."));
    EXPECT_EQ(response.status, GetParam().status);
    const auto body = nlohmann::json::parse(response.body);
    // The whole body is compared, so an extra field would fail too. Parsing it first shows that
    // the quotes in the message were escaped.
    EXPECT_EQ(body, nlohmann::json({{"message", "Buku \"Laskar Pelangi\" sedang dipinjam."}}));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DomainRefusalTest,
                         ::testing::Values(RefusalCase{domain::DomainErrorKind::invalid_input, 422},
                                           RefusalCase{domain::DomainErrorKind::not_found, 404},
                                           RefusalCase{domain::DomainErrorKind::conflict, 409},
                                           RefusalCase{domain::DomainErrorKind::unauthorized, 401}));

}  // namespace
}  // namespace kawira
