#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kawira {

// One file of the web build, stored Brotli-compressed inside the program.
struct AssetEntry {
    std::string_view path;        // "/assets/index-….js": path below the build dir, leading "/"
    std::string_view compressed;  // Brotli stream
    std::size_t rawSize;          // size after decompression
};

// The web build as compiled into the program: read-only, lives as long as the
// process, looked up by exact (case-sensitive) path.
class AssetTable {
public:
    explicit AssetTable(std::span<const AssetEntry> entries) : entries_(entries) {}

    // Entries are emitted sorted by path, so lookup is a binary search.
    const AssetEntry* find(std::string_view path) const;
    std::span<const AssetEntry> entries() const { return entries_; }

private:
    std::span<const AssetEntry> entries_;
};

// The table generated from the web build at build time.
AssetTable embeddedAssetTable();

}  // namespace kawira
