// Loans and returns sent again under their request key: the first answer again, never a second write.
#include <gtest/gtest.h>

#include <ostream>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

const std::string kLoans = "/api/modules/perpustakaan/loans";
// 32 characters, within the accepted length of 16 to 64 that MalformedKeysAreRefused probes.
const std::string kKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// Builds the same body from the same arguments each time, so a test sends an exact repeat by
// calling it again and a reused key by changing the member or the book.
json loan_body(std::int64_t member, std::int64_t book, const std::string& key) {
    return json{{"borrower_id", member}, {"book_id", book}, {"loan_days", 7}, {"request_key", key}};
}

std::string return_path(std::int64_t loan) {
    return kLoans + "/" + std::to_string(loan) + "/return";
}

// Asks the database itself, so a test does not rely on the service's own answers to show what was
// written. The statement must yield a single number.
int count_of(TestService& service, const std::string& sql) {
    return service.db().execAndGet(sql).getInt();
}

TEST(RequestKey, ALoanSentAgainIsAnsweredWithTheFirstOneAndWrittenOnce) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    // Three copies, so a second loan would be possible; only the key keeps the counts below at
    // one.
    const auto book = service.add_book("Laskar Pelangi", 3);

    const HttpResult first = service.post(kLoans, loan_body(ani, book, kKey));
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_FALSE(first.json().contains("repeat"));
    EXPECT_EQ(first.json()["data"]["request_key"], kKey);

    const HttpResult again = service.post(kLoans, loan_body(ani, book, kKey));
    ASSERT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    EXPECT_EQ(again.json()["message"], "Peminjaman ini sudah tercatat sebelumnya.");
    // The loan's whole record is compared, so a repeat may differ from the first answer only
    // outside "data", in its flag and message.
    EXPECT_EQ(again.json()["data"], first.json()["data"]);
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM loans"), 1);
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM copies WHERE status = 'borrowed'"), 1);
}

TEST(RequestKey, ARepeatIsAnsweredEvenWhenTheMemberHasReachedTheQuotaSince) {
    TestService service;
    // After the first loan the quota of one is used up and the only copy is out. A repeat checked
    // against either rule would be refused, so the key has to be looked up before them.
    service.set_setting("student_max_books", 1);
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Satu Eksemplar", 1);
    ASSERT_EQ(service.post(kLoans, loan_body(ani, book, kKey)).status, 201);
    const HttpResult again = service.post(kLoans, loan_body(ani, book, kKey));
    EXPECT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
}

// The flags say which part of the second request differs from the first. At least one must be set,
// since with neither the request would be a plain repeat and be answered with 201.
struct KeyReuse {
    const char* name;
    bool other_member;
    bool other_book;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeyReuse& c, std::ostream* os) {
    *os << c.name;
}

class KeyReuseTest : public ::testing::TestWithParam<KeyReuse> {};

TEST_P(KeyReuseTest, AKeyUsedForAnotherLoanIsRefusedAndWritesNothing) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    // Two copies of each book, so the refusal cannot come from a lack of stock and must come from
    // the key.
    const auto book = service.add_book("Laskar Pelangi", 2);
    const auto other_book = service.add_book("Bumi Manusia", 2);
    ASSERT_EQ(service.post(kLoans, loan_body(ani, book, kKey)).status, 201);

    const HttpResult reused = service.post(
        kLoans, loan_body(GetParam().other_member ? budi : ani, GetParam().other_book ? other_book : book, kKey));
    EXPECT_EQ(reused.status, 409) << reused.body;
    EXPECT_EQ(reused.json()["message"], "Kunci permintaan ini sudah dipakai untuk peminjaman lain.");
    EXPECT_FALSE(reused.json().contains("repeat"));
    // Still only the loan made at the start: the refused request took no copy and did not alter
    // the loan that owns the key.
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM loans"), 1);
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM copies WHERE status = 'borrowed'"), 1);
}

// The generator puts each name into the test's full name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reuses, KeyReuseTest,
                         ::testing::Values(KeyReuse{"another_book", false, true},
                                           KeyReuse{"another_member", true, false},
                                           KeyReuse{"another_member_and_book", true, true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(RequestKey, ARefusedLoanLeavesItsKeyFreeForTheNextAttempt) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Satu Eksemplar", 1);
    // Budi holds the only copy, so Ani's first attempt fails for a reason that later goes away.
    const auto budis_loan = service.lend(budi, book, "2025-03-01");

    const HttpResult refused = service.post(kLoans, loan_body(ani, book, kKey));
    EXPECT_EQ(refused.status, 409) << refused.body;
    EXPECT_EQ(service.get(kLoans + "?request_key=" + kKey).json()["data"].size(), 0u);

    ASSERT_EQ(service.post(return_path(budis_loan), json::object()).status, 200);
    const HttpResult retried = service.post(kLoans, loan_body(ani, book, kKey));
    ASSERT_EQ(retried.status, 201) << retried.body;
    // The missing flag shows that the retry was judged afresh: the earlier refusal was not stored
    // under the key and played back.
    EXPECT_FALSE(retried.json().contains("repeat"));
    EXPECT_EQ(retried.json()["message"], "Buku berhasil dipinjamkan.");
    EXPECT_EQ(retried.json()["data"]["member_id"], ani);
}

TEST(RequestKey, MalformedKeysAreRefused) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    // The first two keys break the length limits, at 6 and 65 characters. The next three are of an
    // allowed length and fail for one character each: a space, a slash and a letter outside ASCII.
    // A number is a wrong type rather than a badly formed key, hence 400 instead of 422.
    for (const auto& [key, status] : std::vector<std::pair<json, int>>{
             {"pendek", 422},
             {std::string(65, 'a'), 422},
             {"0f1e2d3c4b5a6978 8796a5b4c3d2e1f0", 422},
             {"0f1e2d3c4b5a6978/8796a5b4c3d2e1f0", 422},
             {"kunci-ü-0f1e2d3c4b5a6978", 422},
             {12345678901234567, 400},
         }) {
        const HttpResult answer =
            service.post(kLoans, json{{"borrower_id", ani}, {"book_id", book}, {"request_key", key}});
        EXPECT_EQ(answer.status, status) << key.dump() << " " << answer.body;
    }
    // The list's filter applies the same check, so a malformed key there is an error and not an
    // empty result.
    EXPECT_EQ(service.get(kLoans + "?request_key=pendek").status, 422);
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM loans"), 0);
    // The accepted limits themselves, 16 and 64 characters, and a key of 18 with hyphens,
    // underscore, digits and both letter cases. Each loan gets a new book, so stock plays no part,
    // but all three go to Ani and must fit within the student quota, which is not set here.
    for (const std::string& key : {std::string(16, 'a'), std::string(64, 'Z'), std::string("a-b_c-0123456789AZ")}) {
        EXPECT_EQ(service.post(kLoans, loan_body(ani, service.add_book("Buku " + key, 1), key)).status, 201) << key;
    }
}

TEST(RequestKey, TheLoanListFindsTheLoanWrittenUnderAKey) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 3);
    // Three loans for the same member and book: one without a key, one under kKey and one under
    // another key. Only the filter can single out the middle one.
    service.lend(ani, book, "2025-03-01");
    const auto keyed = service.post(kLoans, loan_body(ani, book, kKey)).json()["data"]["id"].get<std::int64_t>();
    service.post(kLoans, loan_body(ani, book, "ffffffffffffffffffffffffffffffff"));

    const json found = service.get(kLoans + "?request_key=" + kKey).json();
    ASSERT_EQ(found["data"].size(), 1u);
    EXPECT_EQ(found["data"][0]["id"], keyed);
    EXPECT_EQ(found["data"][0]["request_key"], kKey);
    EXPECT_EQ(found["meta"]["total"], 1);
    // Filters are combined: the key matches, but the loan is still out, so nothing is left.
    EXPECT_EQ(service.get(kLoans + "?request_key=" + kKey + "&status=returned").json()["data"].size(), 0u);
    EXPECT_EQ(service.get(kLoans + "?request_key=00000000000000000000000000000000").json()["data"].size(), 0u);
    EXPECT_EQ(service.get(kLoans + "?request_key=").json()["data"].size(), 3u);
}

TEST(RequestKey, AReturnSentAgainWithItsKeyIsARepeatAnyOtherIsRefused) {
    TestService service;
    // Lent in March 2025 and returned on the real clock, the book is long overdue, so the return
    // carries a fine. Its amount depends on the day the test runs, which is why the two answers
    // are compared with each other and not with a fixed sum.
    service.set_setting("fine_per_day", 1000);
    service.set_setting("grace_period_days", 0);
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const auto loan = service.lend(ani, book, "2025-03-01");
    const json body{{"condition", "good"}, {"request_key", kKey}};

    const HttpResult first = service.post(return_path(loan), body);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_FALSE(first.json().contains("repeat"));
    EXPECT_EQ(first.json()["data"]["request_key"], nullptr);  // lent without a key

    const HttpResult again = service.post(return_path(loan), body);
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    EXPECT_EQ(again.json()["message"], "Pengembalian ini sudah tercatat sebelumnya.");
    EXPECT_EQ(again.json()["data"]["status"], "returned");
    EXPECT_EQ(again.json()["data"]["fine_amount"], first.json()["data"]["fine_amount"]);
    // The copy was put back on the shelf by the first return and is still there after the repeat.
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM copies WHERE status = 'available'"), 1);

    // A closed loan accepts only the key it was returned under: sending none is refused in the
    // same way as sending a different one.
    for (const json& other : {json{{"condition", "good"}}, json{{"request_key", "ffffffffffffffffffffffffffffffff"}}}) {
        const HttpResult refused = service.post(return_path(loan), other);
        EXPECT_EQ(refused.status, 409) << other.dump();
        EXPECT_EQ(refused.json()["message"], "Buku pada peminjaman ini sudah dikembalikan sebelumnya.");
    }
}

TEST(RequestKey, AReturnWithoutAKeyIsNotRepeatedByALaterKeyedOne) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto loan = service.lend(ani, service.add_book("Laskar Pelangi", 1), "2025-03-01");
    ASSERT_EQ(service.post(return_path(loan), json::object()).status, 200);
    // The first return stored no key, so there is nothing for this one to match, and it counts as
    // a second return of a closed loan.
    EXPECT_EQ(service.post(return_path(loan), json{{"request_key", kKey}}).status, 409);
}

}  // namespace
}  // namespace kawira::testing
