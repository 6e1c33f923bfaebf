// The demo library's call numbers: one that several titles share names them all, for the desk to choose from.
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <string>
#include <utility>

#include "model/calendar.hpp"
#include "repositories/book_repository.hpp"
#include "seed/demo_account.hpp"
#include "seed/demo_seed.hpp"
#include "storage/database.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Seeds the demo library into a fresh database, asks SQL which call numbers several titles share,
// and looks each of them up with db::find_book_by_code. The direct query supplies the expected
// count, so the test keeps working when the demo data changes.
TEST(DemoCodes, ACallNumberSharedByTitlesNamesEveryOneByTitleThenId) {
    TempDir dir;
    const auto db = db::open_database((dir.path() / "demo.db").string());
    seed::seed_demo_library(*db, seed::kDemoAccount, library_today());
    const std::int64_t school_id = db->execAndGet("SELECT id FROM schools").getInt64();
    // NOCASE makes call numbers that differ only in ASCII letter case one group, and the empty
    // call number is left out so that titles without one do not count as sharing.
    SQLite::Statement shared(*db,
                             "SELECT call_number, COUNT(*) FROM titles WHERE school_id = ? AND call_number <> '' "
                             "GROUP BY call_number COLLATE NOCASE HAVING COUNT(*) > 1");
    shared.bind(1, school_id);
    bool any_shared = false;
    while (shared.executeStep()) {
        any_shared = true;
        const std::string call_number = shared.getColumn(0).getString();
        const std::int64_t titles = shared.getColumn(1).getInt64();
        const auto match = db::find_book_by_code(*db, school_id, call_number, 20);
        ASSERT_TRUE(match) << call_number;
        EXPECT_EQ(match->title_count, titles) << call_number;
        // The lookup is asked for at most 20 books while title_count stays the full number: 25
        // sharing titles would give a count of 25 and a list of 20.
        EXPECT_EQ(static_cast<std::int64_t>(match->books.size()), std::min<std::int64_t>(titles, 20)) << call_number;
        // Pairs compare the title first and the id only between equal titles, which gives
        // same-named books a fixed order.
        EXPECT_TRUE(std::is_sorted(match->books.begin(), match->books.end(), [](const auto& a, const auto& b) {
            return std::pair(a.title, a.id) < std::pair(b.title, b.id);
        })) << call_number;
        EXPECT_FALSE(match->copy) << call_number;
    }
    // With no shared call number the loop body would not run and its checks would pass unseen.
    EXPECT_TRUE(any_shared);  // the desk's choice is seen in the demo
}

}  // namespace
}  // namespace kawira::testing
