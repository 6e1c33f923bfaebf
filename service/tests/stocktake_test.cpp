// Stock-takes: a class or shelf counted by scanning its copies, paused at one
// counter and resumed at another, and the report of what was not seen, what
// was seen while on loan and what was seen out of place.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Drives stock-takes through the HTTP interface of an in-process service and checks the answers,
// the report and the copy states left in the database. A count is started for a class or a shelf,
// takes scans by barcode, may be paused and resumed, and ends with a finish that records unseen
// copies as lost. The helpers build the paths and send the common requests. Expected barcodes rest
// on numbers being given out in the order titles are added to a fresh service, so the order of the
// add_book calls matters.
const std::string kStocktakes = "/api/modules/perpustakaan/stocktakes";

// With id 7 and no action this gives the path ending in /stocktakes/7; with "scans" it ends in
// /stocktakes/7/scans.
std::string of(std::int64_t id, const std::string& action = {}) {
    return kStocktakes + "/" + std::to_string(id) + (action.empty() ? "" : "/" + action);
}

// Returns the new session's id. A failed start is recorded with ADD_FAILURE because the ASSERT
// macros work only in functions that return void.
std::int64_t start(TestService& service, const std::string& scope, const std::string& value, const std::string& key) {
    const HttpResult answer =
        service.post(kStocktakes, json{{"scope", scope}, {"scope_value", value}, {"request_key", key}});
    if (answer.status != 201) ADD_FAILURE() << answer.body;
    return answer.json()["data"]["id"].get<std::int64_t>();
}

HttpResult scan(TestService& service, std::int64_t id, const std::string& code) {
    return service.post(of(id, "scans"), json{{"code", code}});
}

// Keeps the order of the answer, so comparing the result with a vector checks the order as well as
// the contents.
std::vector<std::string> barcodes(const json& copies) {
    std::vector<std::string> found;
    for (const json& copy : copies) found.push_back(copy["barcode"]);
    return found;
}

// Reads the table itself, so a test sees what was stored and not only what an answer claimed. The
// barcode must exist, since the first row is read without a check.
std::string copy_status(TestService& service, const std::string& barcode) {
    SQLite::Statement query(service.db(), "SELECT status FROM copies WHERE barcode = ?");
    query.bind(1, barcode);
    query.executeStep();
    return query.getColumn(0).getString();
}

// Class 800: INV-000001…3 of one title, INV-000004…5 of another; class 500: INV-000006.
// The first title's copy lent to Ani is on loan.
struct ClassShelf {
    std::string lent;
};

ClassShelf stock_class_800(TestService& service) {
    const auto laskar = service.add_book("Laskar Pelangi", 3, "813");
    service.add_book("Bumi Manusia", 2, "899");
    service.add_book("Kalkulus Dasar", 1, "515");
    service.lend(service.add_student("Ani", "0011111111"), laskar, domain::format_iso_date(library_today()));
    // The loan was made for a title, not for a chosen copy, so the barcode is read back from the
    // only row in loans.
    return ClassShelf{service.db().execAndGet("SELECT copy_barcode FROM loans").getString()};
}

TEST(Stocktake, TheReportNamesTheCopiesNotSeenOnLoanAndOutOfPlaceAndCountsARepeatOnce) {
    TestService service;
    const ClassShelf shelf = stock_class_800(service);
    const std::int64_t id = start(service, "class", "800", "stok-opname-kunci-1");
    std::vector<std::string> on_shelf;
    for (const char* barcode : {"INV-000001", "INV-000002", "INV-000003", "INV-000004", "INV-000005"}) {
        if (barcode != shelf.lent) on_shelf.emplace_back(barcode);
    }
    // The lent copy belongs to the first title, so it is one of 1 to 3, and the last one left on
    // the shelf is INV-000005. It stays unscanned, and the other three are scanned.
    const std::string hidden = on_shelf.back();
    on_shelf.pop_back();
    for (const std::string& barcode : on_shelf) ASSERT_EQ(scan(service, id, barcode).status, 201);

    const HttpResult again = scan(service, id, on_shelf.front());
    // A repeated scan answers 200 where a new one answers 201.
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    EXPECT_EQ(again.json()["message"], "Eksemplar " + on_shelf.front() + " sudah dipindai dalam sesi ini.");
    const HttpResult lent = scan(service, id, shelf.lent);
    ASSERT_EQ(lent.status, 201) << lent.body;
    EXPECT_EQ(lent.json()["data"]["copy"]["status"], "borrowed");
    EXPECT_EQ(lent.json()["data"]["copy"]["borrower_name"], "Ani");
    const HttpResult stray = scan(service, id, "INV-000006");
    ASSERT_EQ(stray.status, 201) << stray.body;
    EXPECT_EQ(stray.json()["data"]["copy"]["out_of_place"], true);
    EXPECT_EQ(stray.json()["data"]["copy"]["ddc_class"], "500");
    // Class 800 has five copies and one is on loan, so four are expected on the shelf and three of
    // them were seen. The five scanned are those three, the lent copy and the stray; the repeated
    // scan adds nothing.
    EXPECT_EQ(stray.json()["data"]["stocktake"]["expected_copies"], 4);
    EXPECT_EQ(stray.json()["data"]["stocktake"]["seen_copies"], 3);
    EXPECT_EQ(stray.json()["data"]["stocktake"]["scanned_copies"], 5);

    const json report = service.get(of(id, "report")).json()["data"];
    EXPECT_EQ(barcodes(report["not_seen"]), std::vector<std::string>{hidden});
    EXPECT_EQ(barcodes(report["on_loan"]), std::vector<std::string>{shelf.lent});
    EXPECT_EQ(barcodes(report["out_of_place"]), std::vector<std::string>{"INV-000006"});
    // This list is for copies that were recorded as lost and then turned up, and none was lost
    // before this count.
    EXPECT_TRUE(report["found"].empty());
    EXPECT_EQ(copy_status(service, hidden), "available");  // nothing is marked before the end

    const HttpResult finished = service.post(of(id, "finish"), json::object());
    ASSERT_EQ(finished.status, 200) << finished.body;
    EXPECT_EQ(finished.json()["message"], "Stok opname selesai; 1 eksemplar tidak ditemukan dicatat hilang.");
    EXPECT_EQ(barcodes(finished.json()["data"]["not_seen"]), std::vector<std::string>{hidden});
    EXPECT_EQ(finished.json()["data"]["stocktake"]["status"], "finished");
    EXPECT_EQ(finished.json()["data"]["stocktake"]["expected_copies"], 4);
    EXPECT_EQ(finished.json()["data"]["stocktake"]["seen_copies"], 3);
    EXPECT_EQ(copy_status(service, hidden), "lost");
    // Finishing marks only the unseen copy as lost; the one on loan keeps its state.
    EXPECT_EQ(copy_status(service, shelf.lent), "borrowed");
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM loans WHERE fine_amount > 0").getInt(), 0);

    // Finishing again marks nothing twice and answers with the same report.
    const HttpResult repeat = service.post(of(id, "finish"), json::object());
    ASSERT_EQ(repeat.status, 200) << repeat.body;
    EXPECT_EQ(repeat.json()["repeat"], true);
    EXPECT_EQ(barcodes(repeat.json()["data"]["not_seen"]), std::vector<std::string>{hidden});
    // A finished session takes no more scans, not even of the copy it has just recorded as lost.
    EXPECT_EQ(scan(service, id, hidden).json()["message"], "Stok opname ini sudah selesai.");
}

TEST(Stocktake, AMissingCopyScannedInALaterCountIsBackOnTheShelf) {
    TestService service;
    service.add_book("Laskar Pelangi", 2, "813");
    const std::int64_t first = start(service, "class", "800", "stok-opname-kunci-1");
    // Only one of the two copies is scanned, so finishing records the other as lost, which is the
    // state the second count needs.
    ASSERT_EQ(scan(service, first, "INV-000001").status, 201);
    ASSERT_EQ(service.post(of(first, "finish"), json::object()).status, 200);
    ASSERT_EQ(copy_status(service, "INV-000002"), "lost");

    // Uses a new key, since the old one belongs to the finished session.
    const std::int64_t second = start(service, "class", "800", "stok-opname-kunci-2");
    const HttpResult back = scan(service, second, "INV-000002");
    ASSERT_EQ(back.status, 201) << back.body;
    EXPECT_EQ(back.json()["data"]["copy"]["found"], true);
    EXPECT_EQ(back.json()["data"]["copy"]["status"], "available");
    // The scan itself puts the copy back to available, without waiting for the second count to
    // finish.
    EXPECT_EQ(copy_status(service, "INV-000002"), "available");
    const json report = service.get(of(second, "report")).json()["data"];
    EXPECT_EQ(barcodes(report["found"]), std::vector<std::string>{"INV-000002"});
    // Scans belong to their own session: the copy seen in the first count is unseen in this one
    // until it is scanned again.
    EXPECT_EQ(barcodes(report["not_seen"]), std::vector<std::string>{"INV-000001"});
}

TEST(Stocktake, APausedCountTakesNoScanAndGoesOnAtAnotherCounter) {
    TestService service;
    service.add_book("Laskar Pelangi", 3, "813");
    const std::int64_t id = start(service, "class", "800", "stok-opname-kunci-1");
    // Scanned out of barcode order on purpose, so the check of the list further down can tell scan
    // order from barcode order.
    ASSERT_EQ(scan(service, id, "INV-000002").status, 201);
    ASSERT_EQ(scan(service, id, "INV-000001").status, 201);
    const HttpResult paused = service.post(of(id, "pause"), json::object());
    ASSERT_EQ(paused.status, 200) << paused.body;
    EXPECT_EQ(paused.json()["data"]["status"], "paused");
    // Pausing a paused session is answered as a repeat.
    EXPECT_EQ(service.post(of(id, "pause"), json::object()).json()["repeat"], true);
    const HttpResult refused = scan(service, id, "INV-000003");
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.json()["message"], "Stok opname ini sedang dijeda; lanjutkan dahulu sebelum memindai.");

    // The other counter signs in as its own operator, finds the session and goes on.
    const std::string other = service.add_operator("meja2", "librarian");
    const json open = service.request_as(other, "GET", kStocktakes, nullptr).json()["data"];
    ASSERT_EQ(open.size(), 1U);
    EXPECT_EQ(open[0]["id"], id);
    EXPECT_EQ(open[0]["status"], "paused");
    EXPECT_EQ(open[0]["scope_label"], "Kelas DDC 800");
    EXPECT_EQ(open[0]["seen_copies"], 2);
    EXPECT_EQ(open[0]["expected_copies"], 3);
    const HttpResult resumed = service.request_as(other, "POST", of(id, "resume"), json::object());
    ASSERT_EQ(resumed.status, 200) << resumed.body;
    EXPECT_EQ(resumed.json()["data"]["status"], "open");
    const json shown = service.request_as(other, "GET", of(id), nullptr).json()["data"];
    EXPECT_EQ(barcodes(shown["scans"]), (std::vector<std::string>{"INV-000002", "INV-000001"}));
    EXPECT_EQ(service.request_as(other, "POST", of(id, "scans"), json{{"code", "INV-000003"}}).status, 201);
    // The two scans from before the pause still count, so the third completes the class of three.
    EXPECT_TRUE(service.get(of(id, "report")).json()["data"]["not_seen"].empty());
}

struct RefusalCase {
    const char* name;
    json body;
    int status;
    const char* message;
};

// GoogleTest finds this by argument lookup and prints the case's name when a case fails.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class StocktakeStartRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StocktakeStartRefusal, SaysWhy) {
    TestService service;
    service.add_book("Laskar Pelangi", 1, "813");
    // Every case starts with class 800 already being counted. The key differs from those in the
    // cases, so the "running" case is a second start and not a repeat of this one.
    start(service, "class", "800", "stok-opname-berjalan");
    const HttpResult answer = service.post(kStocktakes, GetParam().body);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    EXPECT_EQ(answer.json()["message"], GetParam().message);
}

// Two cases also fix the order of the checks. "kind" names value 800 but must fail on its scope,
// and "no_key" asks for class 500, which has no copies, yet must get 422 for the missing key and
// not 404.
INSTANTIATE_TEST_SUITE_P(
    Cases, StocktakeStartRefusal,
    ::testing::Values(
        RefusalCase{"running", json{{"scope", "class"}, {"scope_value", "800"}, {"request_key", "stok-opname-lainnya"}},
                    409, "Stok opname Kelas DDC 800 sudah berjalan; lanjutkan sesi itu dari daftar sesi."},
        RefusalCase{"empty_class",
                    json{{"scope", "class"}, {"scope_value", "500"}, {"request_key", "stok-opname-lainnya"}}, 404,
                    "Tidak ada eksemplar di Kelas DDC 500."},
        RefusalCase{"unknown_shelf",
                    json{{"scope", "shelf"}, {"scope_value", "Rak Z-99"}, {"request_key", "stok-opname-lainnya"}}, 404,
                    "Tidak ada eksemplar di Rak Z-99."},
        RefusalCase{"kind", json{{"scope", "lemari"}, {"scope_value", "800"}, {"request_key", "stok-opname-lainnya"}},
                    422, "Cakupan stok opname harus class atau shelf."},
        RefusalCase{"no_key", json{{"scope", "class"}, {"scope_value", "500"}}, 422, "Kunci permintaan wajib diisi."}));

TEST(Stocktake, AStartSentAgainFindsTheSessionAndAnUnknownCodeIsRefused) {
    TestService service;
    service.add_book("Laskar Pelangi", 1, "813");
    const std::int64_t id = start(service, "class", "800", "stok-opname-kunci-1");
    const HttpResult again = service.post(
        kStocktakes, json{{"scope", "class"}, {"scope_value", "800"}, {"request_key", "stok-opname-kunci-1"}});
    // The same key returns the running session with 201, while a different key for the same class
    // is refused with 409.
    ASSERT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    EXPECT_EQ(again.json()["data"]["id"], id);
    // The spaces around the code are dropped before the lookup, as the message shows it without
    // them.
    const HttpResult unknown = scan(service, id, " BK-00001 ");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json()["message"], "Kode BK-00001 bukan nomor inventaris eksemplar perpustakaan ini.");
    // A refused code leaves no scan behind in the session.
    EXPECT_EQ(service.get(of(id)).json()["data"]["stocktake"]["scanned_copies"], 0);
}

TEST(Stocktake, AShelfIsCountedByTheShelfItsTitlesStandOn) {
    TestService service;
    const auto laskar = service.add_book("Laskar Pelangi", 2, "813");
    const auto kalkulus = service.add_book("Kalkulus Dasar", 1, "515");
    // The shelf is set on the title, so both of its copies, INV-000001 and INV-000002, move with
    // it; INV-000003 is on the other shelf.
    service.db().exec("UPDATE titles SET shelf_location = 'Rak A-01' WHERE id = " + std::to_string(laskar));
    service.db().exec("UPDATE titles SET shelf_location = 'Rak B-02' WHERE id = " + std::to_string(kalkulus));
    const json choices = service.get(kStocktakes + "/scopes").json()["data"];
    std::vector<std::pair<std::string, std::int64_t>> shelves;
    for (const json& choice : choices) {
        // The choices can hold classes as well as shelves, so only the shelves are picked out.
        if (choice["scope"] == "shelf") shelves.emplace_back(choice["scope_value"], choice["copies_on_shelf"]);
    }
    EXPECT_EQ(shelves, (std::vector<std::pair<std::string, std::int64_t>>{{"Rak A-01", 2}, {"Rak B-02", 1}}));
    const std::int64_t id = start(service, "shelf", "Rak A-01", "stok-opname-kunci-1");
    ASSERT_EQ(scan(service, id, "INV-000001").status, 201);
    // A copy from another shelf is still accepted with 201; it appears in the report as out of
    // place, with the shelf it belongs to.
    ASSERT_EQ(scan(service, id, "INV-000003").status, 201);
    const json report = service.get(of(id, "report")).json()["data"];
    EXPECT_EQ(barcodes(report["not_seen"]), std::vector<std::string>{"INV-000002"});
    EXPECT_EQ(barcodes(report["out_of_place"]), std::vector<std::string>{"INV-000003"});
    EXPECT_EQ(report["out_of_place"][0]["shelf_location"], "Rak B-02");
}

}  // namespace
}  // namespace kawira::testing
