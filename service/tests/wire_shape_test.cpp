// The records as the workstations read them: every field under each of its names.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "model/calendar.hpp"
#include "repositories/request_repository.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

using Keys = std::set<std::string>;

// Only top-level names are collected, so nested objects such as a loan's book need a call of their
// own. The tests compare whole sets: an extra field fails them just as a missing one does, while
// the order of fields has no effect.
Keys keys_of(const json& record) {
    Keys keys;
    for (const auto& [key, value] : record.items()) keys.insert(key);
    return keys;
}

const Keys kBookKeys{
    "id",          "book_id",      "title",           "author",         "publisher", "year_published", "isbn",
    "call_number", "ddc_code",     "ddc_class",       "ddc_class_name", "category",  "shelf_location", "barcode",
    "qr_code",     "total_copies", "available_copies"};
const Keys kMemberKeys{"id",
                       "member_type",
                       "type",
                       "name",
                       "email",
                       "nisn",
                       "nis",
                       "class_name",
                       "nip",
                       "nik",
                       "job_title",
                       "position",
                       "member_code",
                       "photo_url",
                       "active_loans_count",
                       "unpaid_fines_total"};
// Used for the loan list and for active_loans in the member scan, so a field added to only one of
// the two answers fails a test.
const Keys kLoanKeys{
    "id",          "book_id",       "book",         "book_title",  "call_number",         "copy_barcode",
    "member_id",   "borrower_id",   "member",       "member_name", "borrower_identifier", "member_code",
    "member_type", "borrower_type", "loan_date",    "due_date",    "return_date",         "status",
    "is_overdue",  "days_late",     "fine_accrued", "condition",   "late_fine",           "additional_fine",
    "fine_amount", "fine_paid",     "request_key",  "renewals"};
const Keys kRequestKeys{
    "id",   "created_at", "borrower_id", "borrower_name", "member_name",         "borrower_type",     "book_id",
    "book", "book_title", "notes",       "status",        "borrower_identifier", "member_identifier", "nisn",
    "nip",  "decided_at"};

// The base set is taken by value, so the shared constant stays as it is for the other tests.
Keys with(Keys keys, const Keys& more) {
    keys.insert(more.begin(), more.end());
    return keys;
}

// One staff member known only by NIK, with one loan out and one pending request.
class WireShapeTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The member and the book come first because
    // the loan and the request are made from their ids.
    static void SetUpTestSuite() {
        service_ = new TestService();
        // The long number is expected back as borrower_identifier of loans and requests; PEG-0042
        // is the code the member scan sends.
        member_ = service_->add_employee("Bu Ratna", "", "3204123456789012", "PEG-0042");
        book_ = service_->add_book("Bumi Manusia", 2, "899", "978-979-97312-3-4", "899 TOE b");
        // The date is worked out when the suite starts, so the loan does not age as the calendar
        // moves on.
        service_->lend(member_, book_, domain::format_iso_date(library_today()));
        // Written straight to the database, which lets the test choose the status and the creation
        // time itself.
        db::insert_request(service_->db(), db::NewBorrowRequest{service_->school_id(), member_, book_, "Untuk kelas",
                                                                "pending", "2025-03-01T08:00:00Z"});
    }
    static void TearDownTestSuite() { delete service_; }

    // EXPECT is used because gtest's ASSERT macros cannot return from a function that has a
    // result. A wrong status is therefore recorded with the body, and the function still goes on
    // to read the row.
    static json first_row(const std::string& target) {
        const HttpResult answer = service_->get(target);
        EXPECT_EQ(answer.status, 200) << answer.body;
        // Throws when the list is empty, which gtest reports as a failure of the calling test.
        return answer.json()["data"].at(0);
    }

    // Static because gtest builds a new fixture object for each test, while these are filled once
    // by the static SetUpTestSuite.
    static TestService* service_;
    static std::int64_t member_;
    static std::int64_t book_;
};
TestService* WireShapeTest::service_ = nullptr;
std::int64_t WireShapeTest::member_ = 0;
std::int64_t WireShapeTest::book_ = 0;

TEST_F(WireShapeTest, BookRecordsCarryEveryFieldAndTheScanAddsTheCopy) {
    const json listed = first_row("/api/modules/perpustakaan/books");
    EXPECT_EQ(keys_of(listed), kBookKeys);
    EXPECT_EQ(listed["book_id"], listed["id"]);

    // An ISBN names a title and not one copy: the answer has a copy_barcode key but no copy
    // object, unlike the scan of a single copy below.
    const HttpResult scan =
        service_->post("/api/modules/perpustakaan/qr/scan-book", json{{"qr_content", "978-979-97312-3-4"}});
    // ASSERT ends the test here, so the body of an error answer is not searched for data.
    ASSERT_EQ(scan.status, 200) << scan.body;
    EXPECT_EQ(keys_of(scan.json()["data"]["book"]), with(kBookKeys, {"copy_barcode"}));
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would split the macro's arguments.
    EXPECT_EQ(keys_of(scan.json()["data"]), (Keys{"book", "copy_barcode", "holds_waiting"}));

    // The scanned text is sent as "code" here and as "qr_content" above; the endpoint has to
    // accept both names.
    const HttpResult copy = service_->post("/api/modules/perpustakaan/qr/scan-book", json{{"code", "INV-000001"}});
    ASSERT_EQ(copy.status, 200) << copy.body;
    EXPECT_EQ(keys_of(copy.json()["data"]), (Keys{"book", "copy_barcode", "copy", "holds_waiting"}));
    EXPECT_EQ(keys_of(copy.json()["data"]["copy"]),
              (Keys{"barcode", "status", "borrower_name", "borrower_class", "due_date"}));

    // The copy list shares five fields with the scanned copy and adds id, kept_for and loans.
    const json copies = first_row("/api/modules/perpustakaan/books/" + std::to_string(book_) + "/copies");
    EXPECT_EQ(keys_of(copies),
              (Keys{"id", "barcode", "status", "borrower_name", "borrower_class", "due_date", "kept_for", "loans"}));
}

TEST_F(WireShapeTest, MemberRecordsCarryEveryFieldAndTheDeskGetsTheMembersOwnNumber) {
    const json listed = first_row("/api/modules/perpustakaan/members");
    EXPECT_EQ(keys_of(listed), kMemberKeys);
    EXPECT_EQ(listed["type"], "employee");
    // This text is not among the arguments in SetUpTestSuite, so it is supplied on the service
    // side of add_employee.
    EXPECT_EQ(listed["position"], "Guru IPA");

    const HttpResult scan =
        service_->post("/api/modules/perpustakaan/qr/scan-member", json{{"qr_content", "PEG-0042"}});
    ASSERT_EQ(scan.status, 200) << scan.body;
    const json member = scan.json()["data"]["member"];
    // The scan returns the listed member record plus four more names, so a field added to the list
    // must appear in the scan too.
    EXPECT_EQ(keys_of(member), with(kMemberKeys, {"borrower_id", "borrower_type", "identifier", "class_or_position"}));
    EXPECT_EQ(member["borrower_id"], member_);
    EXPECT_EQ(member["borrower_type"], "employee");
    EXPECT_EQ(member["class_or_position"], "Guru IPA");
    // The desk shows this as the staff number: no NIP, so nothing, never the NIK.
    EXPECT_EQ(member["identifier"], "");
    EXPECT_EQ(keys_of(scan.json()["data"]["active_loans"].at(0)), kLoanKeys);
}

TEST_F(WireShapeTest, LoanAndRequestRecordsGiveTheCodeOnTheCard) {
    const json loan = first_row("/api/modules/perpustakaan/loans");
    EXPECT_EQ(keys_of(loan), kLoanKeys);
    EXPECT_EQ(keys_of(loan["book"]), (Keys{"id", "title", "call_number", "barcode"}));
    EXPECT_EQ(keys_of(loan["member"]), (Keys{"id", "name", "member_type", "identifier", "member_code"}));
    // The same member whose identifier is empty at the desk is given here by the long number, so
    // the two fields follow different rules.
    EXPECT_EQ(loan["borrower_identifier"], "3204123456789012");
    // The loan is still out. Fields without a value are sent as JSON null; the key check above
    // shows that they are not left out.
    EXPECT_EQ(loan["return_date"], nullptr);
    EXPECT_EQ(loan["condition"], nullptr);
    EXPECT_EQ(loan["request_key"], nullptr);

    const json request = first_row("/api/modules/perpustakaan/requests");
    EXPECT_EQ(keys_of(request), kRequestKeys);
    EXPECT_EQ(keys_of(request["book"]), (Keys{"id", "title", "call_number"}));
    // A request carries both numbers, and they must not be swapped: borrower_identifier has the
    // long one, member_identifier the member code.
    EXPECT_EQ(request["borrower_identifier"], "3204123456789012");
    EXPECT_EQ(request["member_identifier"], "PEG-0042");
    // Null because the request was inserted as pending.
    EXPECT_EQ(request["decided_at"], nullptr);
}

}  // namespace
}  // namespace kawira::testing
