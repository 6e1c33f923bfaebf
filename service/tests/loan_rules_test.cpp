// The loan rules as a whole: their revision, who may change them, and the rule that blocks lending.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "model/calendar.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

const std::string kSettings = "/api/modules/perpustakaan/settings";
const std::string kLoans = "/api/modules/perpustakaan/loans";
const std::string kScanMember = "/api/modules/perpustakaan/qr/scan-member";
// Compared with the 409 answer as a whole, so rewording the message in the service fails the test
// until this text is changed with it.
constexpr const char* kStale =
    "Aturan peminjaman sudah diubah oleh petugas lain sejak dibuka. Muat ulang untuk melihat aturan terbaru.";

// Negative days give a past date. A loan made at days_from_today(-10) for 7 days fell due three
// days ago, and one made at -7 falls due today.
std::string days_from_today(int days) {
    return domain::format_iso_date(library_today() + std::chrono::days(days));
}

// Follows the version through five saves: 1 at the start, 2 after the first, still 2 after the
// refused one, then 3 and 4.
TEST(RulesVersion, EverySaveRaisesItAndAFormLoadedBeforeAnotherSaveIsRefused) {
    TestService service;
    const std::string& admin = service.admin_token();
    const json loaded = service.get(kSettings).json()["data"];
    ASSERT_EQ(loaded["version"], 1);

    // Two forms opened at version 1: the first save lands, the second is told to reload.
    json first = loaded;
    first["fine_per_day"] = 500;
    first["block_lending_when_overdue"] = 1;
    const HttpResult saved = service.request_as(admin, "PUT", kSettings, first);
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(saved.json()["data"]["version"], 2);
    EXPECT_EQ(saved.json()["data"]["fine_per_day"], 500);

    // Copied from loaded and not from first, so it still carries version 1 and the old fine. Were
    // it accepted, the old fine would go back over the 500 just saved.
    json second = loaded;
    second["student_max_books"] = 9;
    const HttpResult stale = service.request_as(admin, "PUT", kSettings, second);
    EXPECT_EQ(stale.status, 409) << stale.body;
    EXPECT_EQ(stale.json()["message"], kStale);

    // Read again through the service to show the refusal left no part of the second form behind:
    // student_max_books is still 3 and the version has not moved.
    const json now = service.get(kSettings).json()["data"];
    EXPECT_EQ(now["version"], 2);
    EXPECT_EQ(now["fine_per_day"], 500);
    EXPECT_EQ(now["block_lending_when_overdue"], 1);
    EXPECT_EQ(now["student_max_books"], 3);

    // Reloaded, the form saves; a client that sends no version is not held to one.
    second = now;
    second["student_max_books"] = 9;
    EXPECT_EQ(service.request_as(admin, "PUT", kSettings, second).json()["data"]["version"], 3);
    // Sends a single field. The others keep their values, which is why student_max_books is still
    // 9 below, and the version goes up although none was sent.
    const HttpResult unversioned = service.request_as(admin, "PUT", kSettings, json{{"grace_period_days", 2}});
    ASSERT_EQ(unversioned.status, 200) << unversioned.body;
    EXPECT_EQ(unversioned.json()["data"]["version"], 4);
    EXPECT_EQ(unversioned.json()["data"]["student_max_books"], 9);
}

// The sent version has to equal the stored one; being newer is no better than being older. Version
// 7 against a stored 1 gets 409, and the fine keeps its starting value of 1000.
TEST(RulesVersion, AVersionFromTheFutureIsAsStaleAsAnOldOne) {
    TestService service;
    const HttpResult answer =
        service.request_as(service.admin_token(), "PUT", kSettings, json{{"version", 7}, {"fine_per_day", 0}});
    EXPECT_EQ(answer.status, 409);
    EXPECT_EQ(service.get(kSettings).json()["data"]["fine_per_day"], 1000);
}

class RulesRoleTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RulesRoleTest, OnlyAnAdministratorChangesTheRules) {
    TestService service;
    const std::string role = GetParam();
    const std::string bearer = service.add_operator("petugas2", role);
    // Version 1 is the current one on a fresh service, so a refusal here comes from the role (403)
    // and not from a stale form (409).
    const HttpResult answer =
        service.request_as(bearer, "PUT", kSettings, json{{"version", 1}, {"student_loan_duration", 21}});
    const json now = service.get(kSettings).json()["data"];
    if (role == "admin") {
        EXPECT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(now["student_loan_duration"], 21);
        return;
    }
    EXPECT_EQ(answer.status, 403) << answer.body;
    EXPECT_EQ(answer.json()["message"], "Hanya administrator sekolah yang dapat mengubah aturan peminjaman.");
    EXPECT_EQ(now["student_loan_duration"], 7);
    EXPECT_EQ(now["version"], 1);
    // Reading them stays open to every operator.
    EXPECT_EQ(service.request_as(bearer, "GET", kSettings).status, 200);
}

// "Admin" and the empty role pin down an exact match: a different case or no role at all is
// refused just as "librarian" is.
INSTANTIATE_TEST_SUITE_P(Roles, RulesRoleTest, ::testing::Values("admin", "librarian", "Admin", ""));

TEST(RulesRole, TheSignedInLibrarianMayNotChangeThemEither) {
    TestService service;
    const HttpResult answer = service.put(kSettings, json{{"fine_per_day", 0}});
    EXPECT_EQ(answer.status, 403);
    // The settings table has no rows until a save lands, so a count of 0 shows the refused request
    // wrote nothing.
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM settings").getInt(), 0);
}

struct BlockCase {
    const char* name;
    // 0 switches off the fine limit along with the late-loan rule: the first case has a late loan
    // and Rp 3.000 above a limit of 0, and still gets its loan.
    int block_when_overdue;
    // In rupiah, and only a sum above it blocks: 3000 against a limit of 3000 lends, 3000 against
    // 2000 does not.
    int fine_limit;
    bool overdue_loan;    // a loan out since 10 days, due after 7
    // Keep this a multiple of 1000, because the setup turns it into whole days late. 1500 would
    // become one day and a fine of 1000, and the check on the scanned total would stop the test.
    std::int64_t unpaid;  // the member's unpaid fines
    const char* refusal;  // nullptr: the loan is made
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlockCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class LendingBlockTest : public ::testing::TestWithParam<BlockCase> {};

// Builds the member's state from real loans, then asks twice: the scan for its reason and the loan
// request for its answer. Both must give the same text, so the desk is told beforehand what the
// loan would be refused for.
TEST_P(LendingBlockTest, TheScanSaysWhyAndTheLoanIsRefusedForTheSameReason) {
    TestService service;
    const BlockCase& c = GetParam();
    service.set_setting("fine_per_day", 1000);
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 3);
    // A title of its own for the attempted loan, so that counting loans by title at the end sees
    // nothing of the setup.
    const auto other = service.add_book("Bumi Manusia", 1);
    if (c.unpaid > 0) {
        // Returned today, late by unpaid / 1000 days.
        const auto late = service.lend(ani, book, days_from_today(-7 - static_cast<int>(c.unpaid / 1000)), 7);
        ASSERT_EQ(service.post(kLoans + "/" + std::to_string(late) + "/return", json::object()).status, 200);
    }
    if (c.overdue_loan) service.lend(ani, book, days_from_today(-10), 7);
    // Set after the loans above are made, so the setup does not run into the rule being tested.
    service.set_setting("block_lending_when_overdue", c.block_when_overdue);
    service.set_setting("block_lending_fine_above", c.fine_limit);

    const json scanned = service.post(kScanMember, json{{"qr_content", "0011111111"}}).json()["data"];
    // Checks the setup's arithmetic before the rule is judged. It also shows that a late loan
    // still out adds nothing to this total: "on_with_a_late_loan" expects 0.
    ASSERT_EQ(scanned["member"]["unpaid_fines_total"], c.unpaid);
    const HttpResult loan = service.post(kLoans, json{{"borrower_id", ani}, {"book_id", other}});
    if (c.refusal == nullptr) {
        EXPECT_EQ(scanned["lending_blocked_reason"], nullptr);
        EXPECT_EQ(loan.status, 201) << loan.body;
        return;
    }
    EXPECT_EQ(scanned["lending_blocked_reason"], c.refusal);
    EXPECT_EQ(loan.status, 409) << loan.body;
    EXPECT_EQ(loan.json()["message"], c.refusal);
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM loans WHERE title_id = " + std::to_string(other)).getInt(),
              0);
}

// When both reasons apply, the late loan is the one named. The case names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, LendingBlockTest,
                         ::testing::Values(BlockCase{"off_with_a_late_loan_and_fines", 0, 0, true, 3000, nullptr},
                                           BlockCase{"on_without_late_loan_or_fines", 1, 0, false, 0, nullptr},
                                           BlockCase{"on_with_a_late_loan", 1, 100000, true, 0,
                                                     "Ani masih memiliki pinjaman yang terlambat dikembalikan."},
                                           BlockCase{"late_loan_named_before_fines", 1, 0, true, 3000,
                                                     "Ani masih memiliki pinjaman yang terlambat dikembalikan."},
                                           BlockCase{"fines_above_the_limit", 1, 2000, false, 3000,
                                                     "Denda belum lunas Ani Rp 3.000 melebihi batas Rp 2.000."},
                                           BlockCase{"fines_at_the_limit", 1, 3000, false, 3000, nullptr},
                                           BlockCase{"any_fine_above_a_limit_of_zero", 1, 0, false, 1000,
                                                     "Denda belum lunas Ani Rp 1.000 melebihi batas Rp 0."}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(LendingBlock, ALoanDueTodayIsNotLateAndPayingTheFinesLiftsTheBlock) {
    TestService service;
    service.set_setting("block_lending_when_overdue", 1);
    service.set_setting("block_lending_fine_above", 500);
    service.set_setting("fine_per_day", 1000);
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 3);
    service.lend(ani, book, days_from_today(-7), 7);  // due today
    const auto late = service.lend(ani, book, days_from_today(-9), 7);
    ASSERT_EQ(service.post(kLoans + "/" + std::to_string(late) + "/return", json::object()).status, 200);  // Rp 2.000

    // This 409 is owed to the fines, 2000 against a limit of 500. That the loan due today is not
    // late shows only after the payment, when it is still out and the reason is null.
    EXPECT_EQ(service.post(kLoans, json{{"borrower_id", ani}, {"book_id", book}}).status, 409);
    // Paying 1500 of 2000 leaves 500, exactly the limit, which is enough to lift the block without
    // clearing the debt.
    const HttpResult paid = service.post("/api/modules/perpustakaan/members/" + std::to_string(ani) + "/fine-payments",
                                         json{{"amount", 1500}, {"request_key", "a1b2c3d4e5f60718293a4b5c6d7e8f90"}});
    ASSERT_EQ(paid.status, 201) << paid.body;
    EXPECT_EQ(service.post(kScanMember, json{{"qr_content", "0011111111"}}).json()["data"]["lending_blocked_reason"],
              nullptr);
    EXPECT_EQ(service.post(kLoans, json{{"borrower_id", ani}, {"book_id", book}}).status, 201);
}

TEST(LendingBlock, ALoanSentAgainUnderItsKeyIsStillAnsweredOnceTheMemberIsBlocked) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 2);
    const json body{{"borrower_id", ani}, {"book_id", book}, {"request_key", "0f1e2d3c4b5a69788796a5b4c3d2e1f0"}};
    const HttpResult first = service.post(kLoans, body);
    ASSERT_EQ(first.status, 201) << first.body;
    // Rewrites every loan row, of which there is one here. Being 13 days overdue leaves ample room
    // for the UTC day of date('now') to differ from the library's day.
    service.db().exec("UPDATE loans SET loan_date = date('now', '-20 days'), due_date = date('now', '-13 days')");
    service.set_setting("block_lending_when_overdue", 1);

    // The request key has to be looked up before the blocking rule is applied; the other way
    // round, this resend would get 409 for a loan that was in fact made. The second copy is still
    // free, so the single row below is due to the key and not to the stock.
    const HttpResult again = service.post(kLoans, body);
    EXPECT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM loans").getInt(), 1);
}

}  // namespace
}  // namespace kawira::testing
