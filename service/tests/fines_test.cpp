// Fines: paid with the book at its return or later in payments, and the figures they move.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <optional>
#include <ostream>

#include "model/calendar.hpp"
#include "repositories/account_repository.hpp"
#include "repositories/dashboard_repository.hpp"
#include "repositories/member_repository.hpp"
#include "storage/database.hpp"
#include "support/test_service.hpp"
#include "usecases/fine_payments.hpp"

namespace kawira::testing {
namespace {

// Also the stem of return_path and of the loan listing by member, so a change here moves them all.
const std::string kLoans = "/api/modules/perpustakaan/loans";
const std::string kScanMember = "/api/modules/perpustakaan/qr/scan-member";
const std::string kDashboard = "/api/modules/perpustakaan/dashboard";
// Names one payment within a test. A second, separate payment needs a different key, since a
// repeated key is answered with the first payment or refused.
const std::string kKey = "a1b2c3d4e5f60718293a4b5c6d7e8f90";

// Negative days lie in the past. Dates are counted from library_today(), so a loan is equally late
// whatever day the tests run.
std::string days_from_today(int days) {
    return domain::format_iso_date(library_today() + std::chrono::days(days));
}

std::string payments_path(std::int64_t member) {
    return "/api/modules/perpustakaan/members/" + std::to_string(member) + "/fine-payments";
}

std::string return_path(std::int64_t loan) {
    return kLoans + "/" + std::to_string(loan) + "/return";
}

// Reads the total as the scan endpoint reports it, with the member found by NISN and not by id. If
// the answer holds no such number, the conversion to an integer throws and the test fails.
std::int64_t unpaid_of(TestService& service, const std::string& nisn) {
    return service.post(kScanMember, json{{"qr_content", nisn}}).json()["data"]["member"]["unpaid_fines_total"];
}

// Takes the first column of the first row, so the query should yield a single number. It reads the
// database directly, which lets a test compare stored rows with what the service answers.
std::int64_t count_of(TestService& service, const std::string& sql) {
    return service.db().execAndGet(sql).getInt64();
}

// A member with two returned loans still owing: Rp 2.000 returned yesterday
// (the older fine, though lent later) and Rp 5.000 returned today, at Rp 1.000 a day.
struct FinedMember {
    std::int64_t id = 0;
    // Older by return date, not by lending: this loan is made second and lent three days after the
    // other. Settling in order of lending would therefore pay the wrong one first, and the tests
    // would notice.
    std::int64_t older_fine_loan = 0;
    std::int64_t newer_fine_loan = 0;
};

// Leaves the member owing 7000 in all, a sum the tests below rely on. The daily rate it sets stays
// in force for loans the caller adds afterwards.
FinedMember fined_member(TestService& service, const std::string& name, const std::string& nisn) {
    service.set_setting("fine_per_day", 1000);
    FinedMember member;
    member.id = service.add_student(name, nisn);
    const auto book = service.add_book("Buku " + name, 2);
    // Due 5 days ago, so returning it today costs 5 x 1000 = 5000. The book has two copies because
    // both loans are out at once.
    member.newer_fine_loan = service.lend(member.id, book, days_from_today(-12), 7);
    // Due 2 days ago, so returning it today costs 2 x 1000 = 2000.
    member.older_fine_loan = service.lend(member.id, book, days_from_today(-9), 7);
    const HttpResult older = service.post(return_path(member.older_fine_loan), json::object());
    const HttpResult newer = service.post(return_path(member.newer_fine_loan), json::object());
    // Throws because gtest's ASSERT macros need a function returning void, and this one returns
    // the member. Without the stop, a failed return would show up later as a puzzling wrong total.
    if (older.status != 200 || newer.status != 200) throw std::runtime_error(older.body + newer.body);
    // The service returns only on its own day; the older fine's return is then moved back a day.
    SQLite::Statement backdate(service.db(), "UPDATE loans SET return_date = ? WHERE id = ?");
    // Just the return date is moved. The fine stays at the 2000 charged for two days, although the
    // dates now show one day late.
    backdate.bind(1, days_from_today(-1));
    backdate.bind(2, member.older_fine_loan);
    backdate.exec();
    return member;
}

struct PayNowCase {
    // Used for the printed parameter and for the generated test name, so it must be unique in the
    // suite and hold letters, digits and underscores.
    const char* name;
    json body;
    // Whether the fine is expected to be settled by the return itself; the other expectations are
    // derived from it.
    bool paid;
};

// Found by gtest through the argument's namespace, so a failure shows the case name instead of a
// dump of the struct.
void PrintTo(const PayNowCase& c, std::ostream* os) {
    *os << c.name;
}

class PayNowTest : public ::testing::TestWithParam<PayNowCase> {};

// Follows one late return through three views that must agree: the return's own answer, the
// member's and the library's totals, and the payment table.
TEST_P(PayNowTest, AFinePaidAtTheReturnIsAPaymentByTheOperatorAndNothingIsOwed) {
    TestService service;
    service.set_setting("fine_per_day", 1000);
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const auto loan = service.lend(ani, book, days_from_today(-11), 7);  // 4 days late

    const HttpResult answer = service.post(return_path(loan), GetParam().body);
    ASSERT_EQ(answer.status, 200) << answer.body;
    // 4 days at 1000 a day. The fine is the same whether or not it is paid now; the cases differ
    // in who still owes it.
    EXPECT_EQ(answer.json()["data"]["fine_amount"], 4000);
    EXPECT_EQ(answer.json()["data"]["fine_paid"], GetParam().paid);
    EXPECT_EQ(unpaid_of(service, "0011111111"), GetParam().paid ? 0 : 4000);

    const json figures = service.get(kDashboard).json()["data"];
    EXPECT_EQ(figures["total_fines_collected"], GetParam().paid ? 4000 : 0);
    EXPECT_EQ(figures["unpaid_fines_total"], GetParam().paid ? 0 : 4000);
    // An unpaid fine must leave the payment table empty, so there is no row for the checks below
    // to read.
    if (!GetParam().paid) {
        EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM fine_payments"), 0);
        return;
    }
    // No WHERE clause, on purpose: the second executeStep below then proves that this payment is
    // the sole row in the table.
    SQLite::Statement payment(service.db(), "SELECT member_id, amount, paid_on, operator_name FROM fine_payments");
    ASSERT_TRUE(payment.executeStep());
    EXPECT_EQ(payment.getColumn(0).getInt64(), ani);
    EXPECT_EQ(payment.getColumn(1).getInt64(), 4000);
    EXPECT_EQ(payment.getColumn(2).getString(), days_from_today(0));
    EXPECT_EQ(payment.getColumn(3).getString(), "Petugas Uji");
    EXPECT_FALSE(payment.executeStep());
}

// The not_said case sends a fine_amount of 0 and still expects 4000, so the service works out the
// fine itself and ignores the figure in the body. Leaving out pay_now must count the same as
// false.
INSTANTIATE_TEST_SUITE_P(
    Returns, PayNowTest,
    ::testing::Values(PayNowCase{"paid_now", json{{"return_date", days_from_today(0)}, {"pay_now", true}}, true},
                      PayNowCase{"left_unpaid", json{{"pay_now", false}}, false},
                      PayNowCase{"not_said", json{{"condition", "good"}, {"fine_amount", 0}}, false}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Lent 2 days ago for 7, the book is back 5 days early. Asking to pay now must then succeed
// without leaving a payment of zero behind.
TEST(PayNow, AReturnWithoutAFineRecordsNoPayment) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto loan = service.lend(ani, service.add_book("Laskar Pelangi", 1), days_from_today(-2), 7);
    ASSERT_EQ(service.post(return_path(loan), json{{"pay_now", true}}).status, 200);
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM fine_payments"), 0);
}

TEST(FinePayment, APartPaysTheOldestFineFirstAndTheRestSettlesEverything) {
    TestService service;
    const FinedMember ani = fined_member(service, "Ani", "0011111111");
    ASSERT_EQ(unpaid_of(service, "0011111111"), 7000);

    // Of the 3000, the first 2000 settles the older fine and the remaining 1000 goes towards the
    // newer one, which leaves 5000 - 1000 = 4000 owed.
    const HttpResult part = service.post(payments_path(ani.id), json{{"amount", 3000}, {"request_key", kKey}});
    ASSERT_EQ(part.status, 201) << part.body;
    const json data = part.json()["data"];
    EXPECT_EQ(data["payment"]["amount"], 3000);
    EXPECT_EQ(data["payment"]["paid_on"], days_from_today(0));
    EXPECT_EQ(data["payment"]["operator_name"], "Petugas Uji");
    EXPECT_TRUE(data["payment"]["id"].is_number_integer());
    EXPECT_EQ(data["unpaid_fines_total"], 4000);
    // The flag is left out of a first answer altogether, not sent as false.
    EXPECT_FALSE(part.json().contains("repeat"));
    EXPECT_EQ(part.json()["message"], "Pembayaran denda Rp 3.000 berhasil dicatat.");
    EXPECT_EQ(unpaid_of(service, "0011111111"), 4000);
    const json loans = service.get(kLoans + "?member_id=" + std::to_string(ani.id)).json()["data"];
    // Stops the test here if loans are missing, since the loop below would pass over an empty list
    // without checking anything.
    ASSERT_EQ(loans.size(), 2u);
    // A partly settled fine still counts as unpaid, so the newer loan must read false although
    // 1000 of it has been received.
    for (const json& loan : loans) EXPECT_EQ(loan["fine_paid"], loan["id"] == ani.older_fine_loan) << loan.dump();
    EXPECT_EQ(count_of(service, "SELECT fine_amount - fine_settled FROM loans WHERE id = " +
                                    std::to_string(ani.newer_fine_loan)),
              4000);

    // Exactly what is left, under a new key; with the first key this would be refused as a
    // different payment.
    const HttpResult rest = service.post(payments_path(ani.id),
                                         json{{"amount", 4000}, {"request_key", "b1b2c3d4e5f60718293a4b5c6d7e8f90"}});
    ASSERT_EQ(rest.status, 201) << rest.body;
    EXPECT_EQ(rest.json()["data"]["unpaid_fines_total"], 0);
    EXPECT_EQ(unpaid_of(service, "0011111111"), 0);
    // Both loans must now be marked paid, the newer one having been settled by two payments: 1000
    // from the first and 4000 from this one.
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM loans WHERE fine_paid = 0"), 0);
    EXPECT_EQ(count_of(service, "SELECT SUM(amount) FROM fine_payments"), 7000);
}

struct PaymentRefusal {
    const char* name;
    json body;
    int status;
    const char* message;  // "" when not compared
};

void PrintTo(const PaymentRefusal& c, std::ostream* os) {
    *os << c.name;
}

// Each case starts from a member owing 7000 and sends a single body that must be turned down.
class PaymentRefusalTest : public ::testing::TestWithParam<PaymentRefusal> {};

TEST_P(PaymentRefusalTest, RefusesAndWritesNothing) {
    TestService service;
    const FinedMember ani = fined_member(service, "Ani", "0011111111");
    const HttpResult answer = service.post(payments_path(ani.id), GetParam().body);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    // An empty message means that the case fixes the status alone.
    if (*GetParam().message != '\0') {
        EXPECT_EQ(answer.json()["message"], GetParam().message);
    }
    // Counting rows is not enough: the total owed is read as well, to catch a refusal that had
    // already settled part of a loan.
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM fine_payments"), 0);
    EXPECT_EQ(unpaid_of(service, "0011111111"), 7000);
}

// The upper bound and the name come from the member built in the test above, so this text changes
// if fined_member's sums do.
constexpr const char* kOutOfRange = "Jumlah pembayaran harus antara Rp 1 dan Rp 7.000, denda belum lunas Ani.";

// The value 7001 is one over the total and 0 one under the lowest payment, so both ends of the
// range are tested. An amount sent as text is a malformed body and gets 400; a number or key that
// breaks a rule gets 422.
INSTANTIATE_TEST_SUITE_P(
    Refusals, PaymentRefusalTest,
    ::testing::Values(
        PaymentRefusal{"over_the_unpaid_total", json{{"amount", 7001}, {"request_key", kKey}}, 422, kOutOfRange},
        PaymentRefusal{"zero", json{{"amount", 0}, {"request_key", kKey}}, 422, kOutOfRange},
        PaymentRefusal{"negative", json{{"amount", -500}, {"request_key", kKey}}, 422, kOutOfRange},
        PaymentRefusal{"fraction", json{{"amount", 1500.5}, {"request_key", kKey}}, 422, ""},
        PaymentRefusal{"amount_as_text", json{{"amount", "1000"}, {"request_key", kKey}}, 400, ""},
        PaymentRefusal{"no_amount", json{{"request_key", kKey}}, 422, "Jumlah pembayaran wajib diisi."},
        PaymentRefusal{"no_key", json{{"amount", 1000}}, 422, "Kunci permintaan wajib diisi."},
        PaymentRefusal{"short_key", json{{"amount", 1000}, {"request_key", "abc"}}, 422, ""},
        PaymentRefusal{"key_with_spaces", json{{"amount", 1000}, {"request_key", "a1b2c3d4 e5f60718293a4b"}}, 422, ""}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(FinePayment, AMemberWithoutFinesOrUnknownIsRefused) {
    TestService service;
    const auto budi = service.add_student("Budi", "0022222222");
    const HttpResult none = service.post(payments_path(budi), json{{"amount", 1000}, {"request_key", kKey}});
    EXPECT_EQ(none.status, 422);
    EXPECT_EQ(none.json()["message"], "Budi tidak memiliki denda belum lunas (Rp 0).");
    EXPECT_EQ(service.post(payments_path(9999), json{{"amount", 1000}, {"request_key", kKey}}).status, 404);
    // The body has no key, yet the answer is 404 and not 422: a path that names no member is
    // refused before the body matters.
    EXPECT_EQ(service.post("/api/modules/perpustakaan/members/abc/fine-payments", json{{"amount", 1}}).status, 404);
}

TEST(FinePayment, APaymentSentAgainUnderItsKeyIsAnsweredWithTheFirstAndPaidOnce) {
    TestService service;
    const FinedMember ani = fined_member(service, "Ani", "0011111111");
    const json body{{"amount", 2500}, {"request_key", kKey}};
    const HttpResult first = service.post(payments_path(ani.id), body);
    ASSERT_EQ(first.status, 201) << first.body;

    const HttpResult again = service.post(payments_path(ani.id), body);
    // The repeat gets the same 201 as the first, so a client that lost the first answer can treat
    // both alike.
    ASSERT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    EXPECT_EQ(again.json()["message"], "Pembayaran ini sudah tercatat sebelumnya.");
    // Equal in full, the payment's id and the remaining total included. The repeat flag sits
    // beside the data and so does not disturb this comparison.
    EXPECT_EQ(again.json()["data"], first.json()["data"]);
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM fine_payments"), 1);
    EXPECT_EQ(unpaid_of(service, "0011111111"), 4500);

    // The key names that payment: another amount or another member under it is refused.
    const FinedMember budi = fined_member(service, "Budi", "0022222222");
    // First Ani's own id with another amount, then Budi's id with the same amount. Both sums are
    // within what the member owes, so the key is the one reason to refuse. The explicit int64
    // keeps both pairs the same type, as the list requires.
    for (const auto& [member, amount] :
         {std::pair{ani.id, std::int64_t{1000}}, std::pair{budi.id, std::int64_t{2500}}}) {
        const HttpResult reused = service.post(payments_path(member), json{{"amount", amount}, {"request_key", kKey}});
        EXPECT_EQ(reused.status, 409) << reused.body;
        EXPECT_EQ(reused.json()["message"], "Kunci permintaan ini sudah dipakai untuk pembayaran lain.");
    }
    EXPECT_EQ(count_of(service, "SELECT COUNT(*) FROM fine_payments"), 1);
}

// Brings together the three ways a fine can stand: paid at the return, paid in full later, and
// paid in part.
TEST(FineFigures, TheDashboardCountsPaymentsReceivedAndWhatIsStillOwed) {
    TestService service;
    const FinedMember ani = fined_member(service, "Ani", "0011111111");    // owes 7000
    const FinedMember budi = fined_member(service, "Budi", "0022222222");  // owes 7000
    const auto citra = service.add_student("Citra", "0033333333");
    const auto book = service.add_book("Laskar Pelangi", 2);
    const auto paid_now = service.lend(citra, book, days_from_today(-10), 7);  // 3 days late
    // Stays out so that it counts as overdue. Its lateness must not show in the unpaid total,
    // because no fine has been charged before a return.
    service.lend(citra, book, days_from_today(-9), 7);                         // out, 2 days late
    ASSERT_EQ(service.post(return_path(paid_now), json{{"pay_now", true}}).status, 200);

    ASSERT_EQ(service.post(payments_path(ani.id), json{{"amount", 7000}, {"request_key", kKey}}).status, 201);
    // Less than Budi's older fine of 2000, so neither of his loans becomes fully paid. The figures
    // must still count the 1500 as received.
    ASSERT_EQ(
        service
            .post(payments_path(budi.id), json{{"amount", 1500}, {"request_key", "c1b2c3d4e5f60718293a4b5c6d7e8f90"}})
            .status,
        201);

    const json figures = service.get(kDashboard).json()["data"];
    EXPECT_EQ(figures["total_fines_collected"], 3000 + 7000 + 1500);
    // Just Budi still owes: 7000 - 1500 = 5500. Counting whole unpaid fines instead of their
    // remainders would give 7000.
    EXPECT_EQ(figures["unpaid_fines_total"], 7000 - 1500);
    EXPECT_EQ(figures["overdue_loans"], 1);
    EXPECT_EQ(figures["overdue_count"], 1);
    // The running figures agree with the payments and the loans themselves.
    EXPECT_EQ(count_of(service, "SELECT SUM(amount) FROM fine_payments"), 11500);
    EXPECT_EQ(count_of(service, "SELECT SUM(fine_amount - fine_settled) FROM loans"), 5500);
}

// Builds a current library, strips it back to an earlier schema, then opens it again so that the
// upgrade runs on real rows.
TEST(FineUpgrade, ALibraryFromBeforePaymentsKeepsItsPaidFinesPaidAndTakesPayments) {
    // Declared before the connections so that it is destroyed after them, and the directory
    // outlives the open database.
    TempDir dir;
    const std::string path = (dir.path() / "library.db").string();
    {
        // A library as it stood before payments: records written, then the payment
        // columns, table and triggers taken away again, and the fine figures as
        // the triggers of that version kept them.
        const auto db = db::open_database(path);
        // The order matters. Rows go in while the current schema stands, and indexes and triggers
        // go before the columns they use, since SQLite refuses to drop a column still in use. The
        // figures are set by hand to 2000 paid and 5000 unpaid. The version is lowered last, and
        // the block's end closes this connection before the file is opened again.
        db->exec(R"sql(
INSERT INTO schools (id, code, name, api_token_digest) VALUES (1, 'SMPLAMA', 'SMP Lama', 'digest');
INSERT INTO operators (id, school_id, name, password_hash) VALUES (1, 1, 'Petugas Lama', 'hash');
INSERT INTO members (id, school_id, member_type, name, nisn, member_code)
    VALUES (1, 1, 'student', 'Ani', '0011111111', 'SIS-0001');
INSERT INTO loans (id, school_id, member_id, book_title, loan_date, due_date, return_date, status, late_fine,
                   fine_amount, fine_paid, created_at)
    VALUES (1, 1, 1, 'Laskar Pelangi', '2025-02-01', '2025-02-08', '2025-02-10', 'returned', 2000, 2000, 1,
            '2025-02-01T08:00:00Z'),
           (2, 1, 1, 'Bumi Manusia', '2025-03-01', '2025-03-08', '2025-03-13', 'returned', 5000, 5000, 0,
            '2025-03-01T08:00:00Z'),
           (3, 1, 1, 'Negeri 5 Menara', '2025-04-01', '2025-04-08', NULL, 'borrowed', 0, 0, 0,
            '2025-04-01T08:00:00Z');
DROP TABLE fine_payments;
DROP TRIGGER figures_loan_insert;
DROP TRIGGER figures_loan_update;
DROP TRIGGER figures_loan_delete;
DROP INDEX loans_member_owed;
ALTER TABLE loans DROP COLUMN fine_settled;
CREATE TRIGGER figures_loan_update AFTER UPDATE OF status, fine_amount, fine_paid ON loans BEGIN
    UPDATE school_figures SET
        fines_paid = fines_paid + (CASE WHEN NEW.fine_paid = 1 THEN NEW.fine_amount ELSE 0 END)
                                - (CASE WHEN OLD.fine_paid = 1 THEN OLD.fine_amount ELSE 0 END),
        fines_unpaid = fines_unpaid + (CASE WHEN NEW.fine_paid = 0 THEN NEW.fine_amount ELSE 0 END)
                                    - (CASE WHEN OLD.fine_paid = 0 THEN OLD.fine_amount ELSE 0 END)
        WHERE school_id = NEW.school_id;
END;
UPDATE school_figures SET fines_paid = 2000, fines_unpaid = 5000 WHERE school_id = 1;
ALTER TABLE schools DROP COLUMN time_zone;
ALTER TABLE schools DROP COLUMN credentials_version;
ALTER TABLE operators DROP COLUMN credentials_version;
ALTER TABLE sessions DROP COLUMN school_version;
ALTER TABLE sessions DROP COLUMN operator_version;
DROP TABLE imported_book_rows;
DROP TABLE closed_days;
ALTER TABLE members DROP COLUMN gender;
ALTER TABLE members DROP COLUMN inactive;
DROP TRIGGER figures_loan_cancel;
DROP TRIGGER figures_title_delete;
DROP TRIGGER figures_title_class;
ALTER TABLE loans DROP COLUMN renewals;
ALTER TABLE loans DROP COLUMN renewal_request_key;
ALTER TABLE loans DROP COLUMN carried_late_fine;
ALTER TABLE loans DROP COLUMN cancelled_at;
DROP INDEX loans_copy;
DROP INDEX copies_request_key;
ALTER TABLE copies DROP COLUMN request_key;
DROP TABLE holds;
DROP TABLE stocktake_missing;
DROP TABLE stocktake_scans;
DROP TABLE stocktakes;
DROP INDEX titles_shelf;
DROP TABLE sign_in_checks;
DROP TABLE sign_in_login_failures;
DROP TABLE sign_in_login_windows;
DROP TABLE sign_in_peer_windows;
PRAGMA user_version = 3;
)sql");
    }
    const auto db = db::open_database(path);
    // A lower bound, so later schema versions do not break this test.
    EXPECT_GE(db->execAndGet("PRAGMA user_version").getInt(), 4);
    // Loan 1 was marked paid, so its whole 2000 must count as settled; otherwise it would be owed
    // again. Loan 2 keeps its full debt of 5000, and the open loan 3 has no fine.
    EXPECT_EQ(db->execAndGet("SELECT group_concat(id || ':' || status || ':' || fine_amount || ':' || fine_paid || ':' "
                             "|| fine_settled, ' ') FROM loans")
                  .getString(),
              "1:returned:2000:1:2000 2:returned:5000:0:0 3:borrowed:0:0:0");
    EXPECT_EQ(db::find_member(*db, 1, 1)->unpaid_fines_total, 5000);
    const std::string today = domain::format_iso_date(library_today());
    domain::LibraryFigures figures = db::library_figures(*db, 1, today);
    EXPECT_EQ(figures.fines_collected, 2000);  // the fine paid before payments were recorded
    EXPECT_EQ(figures.fines_unpaid, 5000);
    // Loan 3 alone: it is past its due date and not returned. The other two were late as well but
    // are back.
    EXPECT_EQ(figures.overdue_loans, 1);

    // Calls the use case directly, without HTTP. The ones match the ids of the rows inserted
    // above, which is why the payment carries that operator's name.
    const domain::FinePaymentAnswer paid = domain::pay_fines(*db, 1, domain::FinePaymentRequest{1, 1500, kKey, 1});
    EXPECT_EQ(paid.unpaid_fines_total, 3500);
    EXPECT_EQ(paid.payment.operator_name, "Petugas Lama");
    // Read afresh, since the earlier value was taken before the payment. The payment moves 1500
    // from unpaid to collected: 2000 + 1500 and 5000 - 1500 both happen to give 3500.
    figures = db::library_figures(*db, 1, today);
    EXPECT_EQ(figures.fines_collected, 3500);
    EXPECT_EQ(figures.fines_unpaid, 3500);
    // SQLite answers with the single word ok when it finds no damage, here after columns and
    // tables were dropped and built again.
    EXPECT_EQ(db->execAndGet("PRAGMA integrity_check").getString(), "ok");
}

}  // namespace
}  // namespace kawira::testing
