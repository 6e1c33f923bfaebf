#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SQLiteCpp/Database.h>

namespace kawira::db {

using MatchingIds = std::shared_ptr<const std::vector<std::int64_t>>;

// The ids that recent searches of one pooled connection matched, in list
// order, each kept while its table's search version (bumped by triggers on
// every change a search could see) stays the same. Paging through a common
// word, or the next workstation typing the same text, reads a slice instead
// of asking the trigram index and counting every match again.
class SearchResults {
public:
    // What one connection keeps at most; past either bound the least recently
    // used searches are dropped, so a stream of distinct searches (even ones
    // matching nothing) cannot grow the service's memory without end.
    struct Limits {
        std::size_t entries = 2000;
        std::size_t bytes = 4 * 1024 * 1024;  // ids, keys and bookkeeping together
    };

    SearchResults() = default;
    explicit SearchResults(Limits limits) : limits_(limits) {}
    SearchResults(const SearchResults&) = delete;
    SearchResults& operator=(const SearchResults&) = delete;

    // The kept ids for `key` at `version`, or null.
    MatchingIds find(const std::string& key, std::int64_t version);
    void keep(const std::string& key, std::int64_t version, MatchingIds ids);

    std::size_t entries() const { return kept_.size(); }
    std::size_t bytes() const { return kept_bytes_; }

    // The results of the connection this thread holds leased, if any.
    static SearchResults* current();
    static void set_current(SearchResults* results);

private:
    struct Kept {
        std::int64_t version = 0;
        MatchingIds ids;
        std::uint64_t used = 0;
    };
    static std::size_t size_of(const std::string& key, const MatchingIds& ids);
    void drop_least_recently_used();

    Limits limits_;
    std::unordered_map<std::string, Kept> kept_;
    std::size_t kept_bytes_ = 0;
    std::uint64_t clock_ = 0;
};

}  // namespace kawira::db
