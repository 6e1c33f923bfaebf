// The searches a connection keeps stay within their bounds in entries and
// bytes, dropping the least recently used first.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "storage/search_results.hpp"

namespace kawira::db {
namespace {

// Fills a bounded store of search results directly, with no service or database behind it, and
// checks what it holds and what it has dropped. Results go in through keep under a search text and
// a table version, and find must be given the same pair to get them back. The lists come from
// ids_of, whose length sets how heavy an entry is, so a test can press on the entry limit or on
// the byte limit.
MatchingIds ids_of(std::size_t count) {
    return std::make_shared<const std::vector<std::int64_t>>(count, 7);
}

TEST(SearchResults, ManyDistinctEmptySearchesStayWithinTheEntryBound) {
    SearchResults results(SearchResults::Limits{100, 1024 * 1024});
    // Lists of length 0 hold no ids, so the entry limit has to stop the growth here.
    for (int i = 0; i < 240000; ++i) results.keep("1\x1f\x1fkata" + std::to_string(i), 1, ids_of(0));
    EXPECT_EQ(results.entries(), 100u);
    EXPECT_LE(results.bytes(), 1024u * 1024u);
    // The newest are kept, the oldest dropped.
    EXPECT_NE(results.find("1\x1f\x1fkata239999", 1), nullptr);
    EXPECT_EQ(results.find("1\x1f\x1fkata0", 1), nullptr);
}

struct ByteBoundCase {
    const char* name;
    std::size_t ids_per_search;
    std::size_t bytes;
};

void PrintTo(const ByteBoundCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchByteBoundTest : public ::testing::TestWithParam<ByteBoundCase> {};

TEST_P(SearchByteBoundTest, LargeResultsStayWithinTheByteBound) {
    SearchResults results(SearchResults::Limits{1000, GetParam().bytes});
    for (int i = 0; i < 200; ++i) {
        results.keep("cari" + std::to_string(i), 1, ids_of(GetParam().ids_per_search));
        // Checked after each keep, so an excess that a later eviction would hide still fails.
        EXPECT_LE(results.bytes(), GetParam().bytes);
    }
}

// An id takes 8 bytes and the limit is 65536: 7000 ids take 56000, so one list fits but two do
// not, while 10000 take 80000 and exceed it alone.
INSTANTIATE_TEST_SUITE_P(Sizes, SearchByteBoundTest,
                         ::testing::Values(ByteBoundCase{"small_results", 10, 64 * 1024},
                                           ByteBoundCase{"results_near_the_bound", 7000, 64 * 1024},
                                           ByteBoundCase{"a_result_over_the_bound", 10000, 64 * 1024}));

TEST(SearchResults, AResultUsedAgainOutlivesOlderOnes) {
    SearchResults results(SearchResults::Limits{2, 1024 * 1024});
    results.keep("a", 1, ids_of(1));
    results.keep("b", 1, ids_of(1));
    // This find counts as a use, which leaves "b" as the oldest when "c" needs one of the two
    // places.
    ASSERT_NE(results.find("a", 1), nullptr);
    results.keep("c", 1, ids_of(1));
    EXPECT_NE(results.find("a", 1), nullptr);
    EXPECT_EQ(results.find("b", 1), nullptr);
    EXPECT_NE(results.find("c", 1), nullptr);
    // Another version of the table is another result.
    EXPECT_EQ(results.find("a", 2), nullptr);
}

}  // namespace
}  // namespace kawira::db
