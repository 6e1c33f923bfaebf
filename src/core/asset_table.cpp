/*
 * Looks up an entry by binary search, which finds paths reliably only while the entries are sorted
 * by path.
 */
#include "core/asset_table.h"

#include <algorithm>

namespace kawira {

const AssetEntry* AssetTable::find(std::string_view path) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                               [](const AssetEntry& e, std::string_view p) { return e.path < p; });
    // lower_bound stops at the first path not below the wanted one, which may be a different path.
    if (it == entries_.end() || it->path != path) return nullptr;
    return &*it;
}

}  // namespace kawira
