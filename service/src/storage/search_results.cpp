/*
 * Keeps the id lists of past searches within a bound on entries and one on bytes. A list is found
 * again only under the version it was kept with; keeping one replaces the list under the same key
 * and evicts others until it fits. Finding and keeping both stamp the entry from one counter,
 * which orders eviction.
 */
#include "storage/search_results.hpp"

namespace kawira::db {
namespace {

// What an entry costs beyond its key's text and its ids: the map's node, the
// shared vector's control block and the strings' and vector's own fields.
constexpr std::size_t kEntryOverheadBytes = 160;

thread_local SearchResults* current_results = nullptr;

}  // namespace

MatchingIds SearchResults::find(const std::string& key, std::int64_t version) {
    auto found = kept_.find(key);
    // A list of another version stays in the map until keep replaces it or eviction reaches it.
    if (found == kept_.end() || found->second.version != version) return nullptr;
    found->second.used = ++clock_;
    return found->second.ids;
}

std::size_t SearchResults::size_of(const std::string& key, const MatchingIds& ids) {
    return kEntryOverheadBytes + key.size() + ids->size() * sizeof(std::int64_t);
}

void SearchResults::keep(const std::string& key, std::int64_t version, MatchingIds ids) {
    auto found = kept_.find(key);
    if (found != kept_.end()) {
        kept_bytes_ -= size_of(found->first, found->second.ids);
        kept_.erase(found);
    }
    const std::size_t size = size_of(key, ids);
    // Without this, a list larger than the whole bound would empty the map and still not fit.
    if (size > limits_.bytes || limits_.entries == 0) return;
    while (!kept_.empty() && (kept_bytes_ + size > limits_.bytes || kept_.size() >= limits_.entries)) {
        drop_least_recently_used();
    }
    kept_bytes_ += size;
    kept_.emplace(key, Kept{version, std::move(ids), ++clock_});
}

// Scans the whole map and needs at least one entry, which keep's loop checks first.
void SearchResults::drop_least_recently_used() {
    auto oldest = kept_.begin();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->second.used < oldest->second.used) oldest = it;
    }
    kept_bytes_ -= size_of(oldest->first, oldest->second.ids);
    kept_.erase(oldest);
}

SearchResults* SearchResults::current() {
    return current_results;
}

void SearchResults::set_current(SearchResults* results) {
    current_results = results;
}

}  // namespace kawira::db
