// Members queueing for a title with no copy on the shelf, through the real
// service: the copy that comes back is kept for the first in the queue.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "repositories/request_repository.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Drives the queue for a title over HTTP: members place holds, copies come back, and the tests
// read who is served next. Most tests lend out the copies first, because a hold is refused while
// one is on the shelf; a return then turns the first queued hold into a ready one. Lending the
// kept copy to its member fulfils the hold, while cancelling it or passing its last day frees the
// copy for the next in line. Helpers named lend and hold hand back the raw answer for checking,
// whereas lent and held are for setup and throw on failure. Tests that depend on dates sign in
// first and then move a TestClock.
const std::string kApi = "/api/modules/perpustakaan";

// 08:00 in Jakarta on that day.
std::chrono::sys_seconds morning_of(const std::string& iso_date) {
    // Midnight UTC plus one hour is 08:00 at UTC+7, so both zones are on the same calendar day.
    // The parsed date is dereferenced unchecked, so the argument must be a valid ISO date.
    return std::chrono::sys_seconds(*domain::parse_iso_date(iso_date)) + std::chrono::hours(1);
}

// Names no copy and no loan length, leaving both to the service. The answer comes back unchecked,
// for tests where a refusal is the expected result.
HttpResult lend(TestService& service, std::int64_t member, std::int64_t book) {
    return service.post(kApi + "/loans", json{{"borrower_id", member}, {"book_id", book}});
}

// Lending as a setup step: anything but 201 throws with the response body, which ends the test
// there instead of letting later checks fail for an unrelated reason. Returns the loan id that
// give_back and the renew and cancel paths need.
std::int64_t lent(TestService& service, std::int64_t member, std::int64_t book) {
    const HttpResult answer = lend(service, member, book);
    if (answer.status != 201) throw std::runtime_error("lending failed: " + answer.body);
    return answer.json()["data"]["id"].get<std::int64_t>();
}

// The default nullptr becomes a JSON null and leaves request_key out of the body altogether, so a
// hold without a key is sent as such and not with a null one.
HttpResult hold(TestService& service, std::int64_t member, std::int64_t book, const json& key = nullptr) {
    json body{{"member_id", member}, {"book_id", book}};
    if (!key.is_null()) body["request_key"] = key;
    return service.post(kApi + "/holds", body);
}

// Places a hold as a setup step and throws unless it was created. The id it returns is needed just
// by the tests that later cancel the hold or look it up.
std::int64_t held(TestService& service, std::int64_t member, std::int64_t book) {
    const HttpResult answer = hold(service, member, book);
    if (answer.status != 201) throw std::runtime_error("hold failed: " + answer.body);
    return answer.json()["data"]["id"].get<std::int64_t>();
}

// The default body is an empty object, which gives neither a return date nor a request_key; the
// repeat test passes a body with a key.
HttpResult give_back(TestService& service, std::int64_t loan, const json& body = json::object()) {
    return service.post(kApi + "/loans/" + std::to_string(loan) + "/return", body);
}

// A status other than 200 is recorded as a failure but does not stop the caller. Entries come in
// serving order, so the tests read index 0 as the member whose turn is first.
json queue_of(TestService& service, std::int64_t book) {
    const HttpResult answer = service.get(kApi + "/books/" + std::to_string(book) + "/holds");
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.json()["data"];
}

std::string message_of(const HttpResult& answer) {
    return answer.json()["message"].get<std::string>();
}

// One copy and two waiting members show the order. Budi joins at position 1 and Citra at 2; the
// return makes Budi ready, and Citra moves up to 1.
TEST(Holds, TheReturnedCopyIsKeptForTheFirstInTheQueueInTheOrderTheyJoined) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto citra = service.add_student("Citra", "0033333333");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const std::int64_t loan = lent(service, ani, book);

    const HttpResult first = hold(service, budi, book);
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(first.json()["data"]["position"], 1);
    EXPECT_EQ(first.json()["data"]["status"], "queued");
    const HttpResult second = hold(service, citra, book);
    ASSERT_EQ(second.status, 201) << second.body;
    EXPECT_EQ(second.json()["data"]["position"], 2);

    const HttpResult back = give_back(service, loan);
    ASSERT_EQ(back.status, 200) << back.body;
    // The return's own answer carries the hold it made ready, so the desk learns at once whom to
    // put the book aside for. The barcode check ties the hold to the very copy that came back.
    const json kept = back.json()["data"]["held_for"];
    EXPECT_EQ(kept["member_name"], "Budi");
    EXPECT_EQ(kept["held_for_label"], "Budi, VIII B");
    EXPECT_EQ(kept["status"], "ready");
    EXPECT_EQ(kept["copy_barcode"], back.json()["data"]["book"]["barcode"]);
    EXPECT_NE(message_of(back).find("Simpan untuk: Budi, VIII B."), std::string::npos) << back.body;

    const json queue = queue_of(service, book);
    // An ASSERT, because indexing a const JSON array past its end is undefined behaviour.
    ASSERT_EQ(queue.size(), 2U) << queue.dump();
    EXPECT_EQ(queue[0]["member_name"], "Budi");
    EXPECT_EQ(queue[0]["status"], "ready");
    EXPECT_EQ(queue[1]["member_name"], "Citra");
    // Positions count just the members still queued, so Budi's ready hold takes no place and Citra
    // is first.
    EXPECT_EQ(queue[1]["position"], 1);
}

// Tries the kept copy from each side: another member asking for the title, the same member naming
// the copy, a scan of it, and finally the member it is kept for.
TEST(Holds, TheKeptCopyIsLentOnlyToItsMemberAndThatFulfilsTheHold) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto citra = service.add_student("Citra", "0033333333");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const std::int64_t loan = lent(service, ani, book);
    const std::int64_t budis = held(service, budi, book);
    ASSERT_EQ(give_back(service, loan).status, 200);
    const std::string barcode = queue_of(service, book)[0]["copy_barcode"].get<std::string>();

    // Without a barcode the refusal speaks of members with holds in general; with the kept copy's
    // barcode, as in the next request, it must name Budi.
    const HttpResult to_another = lend(service, citra, book);
    EXPECT_EQ(to_another.status, 409) << to_another.body;
    EXPECT_NE(message_of(to_another).find("disimpan untuk anggota yang memesan"), std::string::npos);
    const HttpResult named =
        service.post(kApi + "/loans", json{{"borrower_id", citra}, {"book_id", book}, {"copy_barcode", barcode}});
    EXPECT_EQ(named.status, 409) << named.body;
    EXPECT_NE(message_of(named).find("disimpan untuk Budi, VIII B"), std::string::npos) << named.body;
    const json scanned = service.post(kApi + "/qr/scan-book", json{{"qr_content", barcode}}).json()["data"]["book"];
    // The copy is back in the library, yet it counts as unavailable because it is kept for
    // someone.
    EXPECT_EQ(scanned["available_copies"], 0);

    // Budi names no copy either, and must be given the one kept for him.
    const HttpResult to_budi = lend(service, budi, book);
    ASSERT_EQ(to_budi.status, 201) << to_budi.body;
    EXPECT_EQ(to_budi.json()["data"]["book"]["barcode"], barcode);
    EXPECT_TRUE(queue_of(service, book).empty());
    const json budis_holds = service.get(kApi + "/members/" + std::to_string(budi) + "/holds").json()["data"];
    EXPECT_TRUE(budis_holds.empty()) << budis_holds.dump();
    // A fulfilled hold is gone from both the title's queue and the member's list, so its final
    // state can be read just from the table.
    EXPECT_EQ(service.db().execAndGet("SELECT state FROM holds WHERE id = " + std::to_string(budis)).getString(),
              "fulfilled");
}

// The same card is scanned before and after the return. A hold that is still queued must not be
// listed, since there is nothing to hand over yet.
TEST(Holds, TheMembersKeptCopiesComeWithTheCardScan) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const std::int64_t loan = lent(service, ani, book);
    held(service, budi, book);
    EXPECT_TRUE(service.post(kApi + "/qr/scan-member", json{{"qr_content", "0022222222"}})
                    .json()["data"]["ready_holds"]
                    .empty());
    ASSERT_EQ(give_back(service, loan).status, 200);
    const json ready =
        service.post(kApi + "/qr/scan-member", json{{"qr_content", "0022222222"}}).json()["data"]["ready_holds"];
    ASSERT_EQ(ready.size(), 1U) << ready.dump();
    EXPECT_EQ(ready[0]["book_title"], "Laskar Pelangi");
    EXPECT_EQ(ready[0]["book_id"], book);
}

// The arrange word selects the setup in the test body, and refusal is a fragment looked for in the
// message, not the whole text. A misspelt word matches no branch, so Budi's hold would be accepted
// and the case would fail on its status.
struct RefusalCase {
    const char* name;
    const char* arrange;  // "inactive", "holds", "has_it" or "on_shelf"
    const char* refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class HoldRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(HoldRefusalTest, APlacedHoldIsRefusedWithTheReason) {
    const RefusalCase& c = GetParam();
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const std::string arrange = c.arrange;
    // With two copies one stays on the shelf after Ani borrows hers, which is the "1 eksemplar"
    // the message counts. The other cases need the title fully lent out, or this rule could refuse
    // them first.
    const auto book = service.add_book("Laskar Pelangi", arrange == "on_shelf" ? 2 : 1);
    lent(service, ani, book);
    // The member is made inactive in the table after being added, so the hold comes from someone
    // who is still on record.
    if (arrange == "inactive") service.db().exec("UPDATE members SET inactive = 1 WHERE id = " + std::to_string(budi));
    // Budi's first hold must succeed, since held throws otherwise; the request under test is then
    // his second.
    if (arrange == "holds") held(service, budi, book);
    // In "has_it" Ani asks for the title she has on loan herself; in the other cases Budi asks.
    const std::int64_t who = arrange == "has_it" ? ani : budi;

    const HttpResult answer = hold(service, who, book);
    EXPECT_EQ(answer.status, 409) << answer.body;
    EXPECT_NE(message_of(answer).find(c.refusal), std::string::npos) << answer.body;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HoldRefusalTest,
    ::testing::Values(RefusalCase{"a_member_who_left", "inactive", "Budi sudah tidak aktif sebagai anggota"},
                      RefusalCase{"a_second_hold", "holds",
                                  "Budi sudah memesan buku \"Laskar Pelangi\" (antrean ke-1)"},
                      RefusalCase{"the_borrower", "has_it", "Ani sedang meminjam buku \"Laskar Pelangi\""},
                      RefusalCase{"a_copy_on_the_shelf", "on_shelf", "masih tersedia di rak (1 eksemplar)"}));

// Without a key a second hold by the same member is a 409, as the a_second_hold case shows. Under
// the same key it must count as the same request: 201 again, the same id, and one entry in the
// queue.
TEST(Holds, AHoldSentAgainUnderItsKeyIsAnsweredWithTheFirst) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 1);
    lent(service, ani, book);
    const std::string key = "8c1f8a52-4d57-4a8e-9f3a-2b7d7c1e5a90";
    const HttpResult first = hold(service, budi, book, key);
    ASSERT_EQ(first.status, 201) << first.body;
    const HttpResult again = hold(service, budi, book, key);
    EXPECT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(again.json()["data"]["id"], first.json()["data"]["id"]);
    EXPECT_EQ(queue_of(service, book).size(), 1U);
    const HttpResult other = hold(service, ani, book, key);
    EXPECT_EQ(other.status, 409) << other.body;
}

// Both requests send the same body object and therefore the same key. The second finds the loan
// already returned and must still say who the copy is for, so a desk that lost the first answer
// can put the book aside correctly.
TEST(Holds, AReturnSentAgainNamesTheMemberTheCopyIsKeptFor) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const std::int64_t loan = lent(service, ani, book);
    held(service, budi, book);
    const json body{{"request_key", "5b0e9a1c-2f3d-4e5a-8b6c-7d8e9f0a1b2c"}};
    ASSERT_EQ(give_back(service, loan, body).status, 200);
    const HttpResult again = give_back(service, loan, body);
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json()["data"]["held_for"]["member_name"], "Budi");
}

// Budi's hold is ready and Citra's queued when the cancel arrives, so it has to do two things:
// close Budi's hold and hand his copy on without waiting for another return.
TEST(Holds, CancellingAHoldPassesItsKeptCopyToTheNext) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto citra = service.add_student("Citra", "0033333333");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const std::int64_t loan = lent(service, ani, book);
    const std::int64_t budis = held(service, budi, book);
    held(service, citra, book);
    ASSERT_EQ(give_back(service, loan).status, 200);

    const std::string cancel = kApi + "/holds/" + std::to_string(budis) + "/cancel";
    const HttpResult cancelled = service.post(cancel, json::object());
    ASSERT_EQ(cancelled.status, 200) << cancelled.body;
    EXPECT_EQ(cancelled.json()["data"]["status"], "cancelled");
    EXPECT_EQ(service.post(cancel, json::object()).status, 200);  // a repeat changes nothing
    // Read after the repeated cancel, so it also shows that the repeat did not disturb the copy
    // now kept for Citra.
    const json queue = queue_of(service, book);
    ASSERT_EQ(queue.size(), 1U) << queue.dump();
    EXPECT_EQ(queue[0]["member_name"], "Citra");
    EXPECT_EQ(queue[0]["status"], "ready");
}

// A copy kept from 3 March with three days allowed is held through 6 March and has expired on the
// 7th. Releasing it then starts a new period for Citra, which ends on 7 + 3 = 10 March.
TEST(Holds, AKeptCopyPastItsLastDayGoesToTheNextInTheQueueAtTheNextLending) {
    TestService service;
    service.token();  // signed in on the real clock, so the session outlasts the days moved through
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto citra = service.add_student("Citra", "0033333333");
    const auto dewi = service.add_student("Dewi", "0044444444");
    const auto book = service.add_book("Laskar Pelangi", 1);
    // Held in an optional so that one test can move through several days: reset ends the current
    // clock before emplace starts the next, and two never overlap.
    std::optional<TestClock> clock(morning_of("2025-03-03"));
    const std::int64_t loan = lent(service, ani, book);
    held(service, budi, book);
    held(service, citra, book);
    const HttpResult back = give_back(service, loan);
    ASSERT_EQ(back.status, 200) << back.body;
    EXPECT_EQ(back.json()["data"]["held_for"]["ready_until"], "2025-03-06");  // three days, the default rule

    clock.reset();
    clock.emplace(morning_of("2025-03-06"));
    EXPECT_EQ(queue_of(service, book)[0]["status"], "ready");  // kept through its last day
    clock.reset();
    clock.emplace(morning_of("2025-03-07"));
    EXPECT_EQ(queue_of(service, book)[0]["status"], "expired");  // read as it stands, nothing written yet
    // Once its last day has passed, the hold no longer entitles Budi to the copy, and Citra is
    // waiting for it.
    const HttpResult to_budi = lend(service, budi, book);
    EXPECT_EQ(to_budi.status, 409) << to_budi.body;
    held(service, dewi, book);  // the next write on the title lets Budi's copy go
    const json queue = queue_of(service, book);
    // Budi's expired hold has left the queue. Citra takes the copy and Dewi, who joined last, is
    // first among those still waiting.
    ASSERT_EQ(queue.size(), 2U) << queue.dump();
    EXPECT_EQ(queue[0]["member_name"], "Citra");
    EXPECT_EQ(queue[0]["status"], "ready");
    EXPECT_EQ(queue[0]["ready_until"], "2025-03-10");
    EXPECT_EQ(queue[1]["member_name"], "Dewi");
    EXPECT_EQ(queue[1]["position"], 1);
    EXPECT_EQ(lend(service, citra, book).status, 201);
}

// The counterpart of the previous test with nobody waiting behind Budi: the expired hold must
// simply stop blocking the copy.
TEST(Holds, AKeptCopyPastItsLastDayWithNobodyQueuedIsBackOnTheShelf) {
    TestService service;
    service.token();
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto dewi = service.add_student("Dewi", "0044444444");
    // The last argument, "813 HIR l", is the code scanned further down, so the scan finds the
    // title by it and not by a copy's barcode.
    const auto book = service.add_book("Laskar Pelangi", 1, "813", "", "813 HIR l");
    std::optional<TestClock> clock(morning_of("2025-03-03"));
    const std::int64_t loan = lent(service, ani, book);
    held(service, budi, book);
    ASSERT_EQ(give_back(service, loan).status, 200);
    clock.reset();
    clock.emplace(morning_of("2025-03-07"));
    const json scanned = service.post(kApi + "/qr/scan-book", json{{"qr_content", "813 HIR l"}}).json()["data"]["book"];
    // No hold or loan is placed between the expiry and this scan, so the count has to take the
    // date into account by itself.
    EXPECT_EQ(scanned["available_copies"], 1);
    // Dewi never placed a hold, so her loan succeeds just if the copy is open to everyone again.
    EXPECT_EQ(lend(service, dewi, book).status, 201);
}

// Seven days from 3 March is the 10th, where the default of three would give the 6th. The setting
// is in place before the return, which is when ready_until is worked out.
TEST(Holds, TheRulesSayHowManyDaysACopyIsKept) {
    TestService service;
    service.token();
    service.set_setting("hold_ready_days", 7);
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 1);
    std::optional<TestClock> clock(morning_of("2025-03-03"));
    const std::int64_t loan = lent(service, ani, book);
    held(service, budi, book);
    EXPECT_EQ(give_back(service, loan).json()["data"]["held_for"]["ready_until"], "2025-03-10");
}

// Both renewals are tried on the same day for the same loan, and the hold is cancelled in between.
// That makes the hold the one thing that separates the 409 from the 200.
TEST(Holds, ARenewalIsRefusedWhileAnyoneHoldsTheTitle) {
    TestService service;
    service.token();
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 1);
    std::optional<TestClock> clock(morning_of("2025-03-03"));
    const std::int64_t loan = lent(service, ani, book);
    const std::int64_t budis = held(service, budi, book);
    clock.reset();
    clock.emplace(morning_of("2025-03-08"));
    const std::string renew = kApi + "/loans/" + std::to_string(loan) + "/renew";
    const HttpResult refused = service.post(renew, json::object());
    EXPECT_EQ(refused.status, 409) << refused.body;
    // Compared in full, unlike most messages here, so the title, the number of waiting members and
    // the advice to return the book are all fixed by this test.
    EXPECT_EQ(message_of(refused),
              "Tidak dapat diperpanjang: buku \"Laskar Pelangi\" sedang dipesan oleh 1 anggota lain; kembalikan agar "
              "dapat dipinjam pemesan.");
    ASSERT_EQ(service.post(kApi + "/holds/" + std::to_string(budis) + "/cancel", json::object()).status, 200);
    const HttpResult renewed = service.post(renew, json::object());
    EXPECT_EQ(renewed.status, 200) << renewed.body;
}

// Approves two requests from the same member, one for a title that is lent out and one for a title
// on the shelf. The first must put Budi in the queue; the second must leave the queue alone.
TEST(Holds, ARequestApprovedWithNoCopyOnTheShelfBecomesAHold) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto out = service.add_book("Laskar Pelangi", 1);
    const auto on_shelf = service.add_book("Bumi Manusia", 1);
    lent(service, ani, out);
    // Inserts a pending request through the repository, so the approvals are the first HTTP calls
    // to deal with it.
    const auto request_for = [&](std::int64_t book) {
        return db::insert_request(
            service.db(), db::NewBorrowRequest{service.school_id(), budi, book, "", "pending", "2025-03-01T08:00:00Z"});
    };
    const std::int64_t wanted_out = request_for(out);
    const std::int64_t wanted_on_shelf = request_for(on_shelf);

    const HttpResult approved =
        service.patch(kApi + "/requests/" + std::to_string(wanted_out) + "/status", json{{"status", "approved"}});
    ASSERT_EQ(approved.status, 200) << approved.body;
    EXPECT_EQ(approved.json()["data"]["status"], "approved");
    EXPECT_EQ(approved.json()["data"]["hold"]["member_name"], "Budi");
    // The message has to tell the librarian that approval led to a place in the queue and not to a
    // book ready for collection.
    EXPECT_NE(message_of(approved).find("Budi masuk antrean pesanan (ke-1)"), std::string::npos) << approved.body;
    const json queue = queue_of(service, out);
    ASSERT_EQ(queue.size(), 1U);
    EXPECT_EQ(queue[0]["member_name"], "Budi");

    const HttpResult free =
        service.patch(kApi + "/requests/" + std::to_string(wanted_on_shelf) + "/status", json{{"status", "approved"}});
    ASSERT_EQ(free.status, 200) << free.body;
    // With a copy on the shelf the hold field is null, and no hold may be created on the side.
    EXPECT_TRUE(free.json()["data"]["hold"].is_null());
    EXPECT_TRUE(queue_of(service, on_shelf).empty());
}

// A copy marked damaged cannot be handed over, so the ready hold falls back to queued instead of
// being lost. Marking the copy available again must serve the queue just as a return does.
TEST(Holds, ACopyMarkedDamagedGivesItsMemberBackTheirPlace) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const std::int64_t loan = lent(service, ani, book);
    held(service, budi, book);
    ASSERT_EQ(give_back(service, loan).status, 200);
    // execAndGet reads the first row, which is enough because the title has a single copy.
    const auto copy =
        service.db().execAndGet("SELECT id FROM copies WHERE title_id = " + std::to_string(book)).getInt64();
    const std::string status = kApi + "/books/" + std::to_string(book) + "/copies/" + std::to_string(copy) + "/status";
    ASSERT_EQ(service.patch(status, json{{"status", "damaged"}}).status, 200);
    EXPECT_EQ(queue_of(service, book)[0]["status"], "queued");
    ASSERT_EQ(service.patch(status, json{{"status", "available"}}).status, 200);
    EXPECT_EQ(queue_of(service, book)[0]["status"], "ready");
}

// Lending the kept copy fulfilled Budi's hold, so cancelling that loan has to bring the hold back
// as ready. Citra was waiting all along, and treating the cancel like an ordinary return would
// give her the copy ahead of him.
TEST(Holds, UndoingTheLendingOfAKeptCopyKeepsItForItsMemberAgain) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto citra = service.add_student("Citra", "0033333333");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const std::int64_t loan = lent(service, ani, book);
    held(service, budi, book);
    held(service, citra, book);
    ASSERT_EQ(give_back(service, loan).status, 200);
    const std::int64_t budis_loan = lent(service, budi, book);

    // This cancels the loan, not the hold; the hold's return to the queue is a consequence the
    // test reads afterwards.
    ASSERT_EQ(service.post(kApi + "/loans/" + std::to_string(budis_loan) + "/cancel", json::object()).status, 200);
    const json queue = queue_of(service, book);
    ASSERT_EQ(queue.size(), 2U) << queue.dump();
    EXPECT_EQ(queue[0]["member_name"], "Budi");
    EXPECT_EQ(queue[0]["status"], "ready");
    EXPECT_EQ(queue[1]["member_name"], "Citra");
    EXPECT_EQ(queue[1]["status"], "queued");
}

// Both copies have to be lent before Budi can place his hold. Ani's comes back and is kept for
// him, while Citra's stays out and has nobody attached to it.
TEST(Holds, TheCopiesViewNamesTheMemberAKeptCopyWaitsFor) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 2);
    const std::int64_t loan = lent(service, ani, book);
    lent(service, service.add_student("Citra", "0033333333"), book);
    held(service, budi, book);
    ASSERT_EQ(give_back(service, loan).status, 200);
    const json copies = service.get(kApi + "/books/" + std::to_string(book) + "/copies").json()["data"];
    ASSERT_EQ(copies.size(), 2U) << copies.dump();
    // Being kept is not a copy status: the copy still reads "available", and kept_for is what
    // tells it apart from one that is free to lend. A caller looking at the status alone would
    // take it for free.
    EXPECT_EQ(copies[0]["status"], "available");
    EXPECT_EQ(copies[0]["kept_for"]["held_for_label"], "Budi, VIII B");
    EXPECT_TRUE(copies[1]["kept_for"].is_null());
}

// A new copy must serve the queue as a returned one does. One copy for two waiting members makes
// Budi ready and leaves Citra queued.
TEST(Holds, CopiesAddedToAHeldTitleAreKeptForTheQueueInOrder) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto citra = service.add_student("Citra", "0033333333");
    const auto book = service.add_book("Laskar Pelangi", 1);
    lent(service, ani, book);
    held(service, budi, book);
    held(service, citra, book);
    const HttpResult added = service.post(kApi + "/books/" + std::to_string(book) + "/copies",
                                          json{{"count", 1}, {"request_key", "3e8f1a2b-4c5d-4e6f-8a9b-0c1d2e3f4a5b"}});
    // Accepts any success status, since the test is about the queue and not about how adding
    // copies is answered.
    ASSERT_LT(added.status, 300) << added.body;
    const json queue = queue_of(service, book);
    ASSERT_EQ(queue.size(), 2U) << queue.dump();
    EXPECT_EQ(queue[0]["member_name"], "Budi");
    EXPECT_EQ(queue[0]["status"], "ready");
    EXPECT_EQ(queue[1]["status"], "queued");
}

// The service starts with no titles, members or holds of the test's own, so 999 matches nothing.
// An unknown title or member must give 404 and not an empty list, which would look like a queue
// with nobody in it.
TEST(Holds, TheQueuesOfUnknownTitlesAndMembersAreNotFound) {
    TestService service;
    EXPECT_EQ(service.get(kApi + "/books/999/holds").status, 404);
    EXPECT_EQ(service.get(kApi + "/members/999/holds").status, 404);
    EXPECT_EQ(service.post(kApi + "/holds/999/cancel", json::object()).status, 404);
    EXPECT_EQ(service.post(kApi + "/holds", json{{"member_id", 999}, {"book_id", 999}}).status, 404);
}

}  // namespace
}  // namespace kawira::testing
