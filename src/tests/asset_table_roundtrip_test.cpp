/*
 * Compares the asset table compiled into the program with the web build on disk, file by file and
 * byte by byte. A second test checks by path which kinds of files the table holds and how many of
 * each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/asset_table.h"
#include "core/brotli_codec.h"

namespace kawira {
namespace {

namespace fs = std::filesystem;

TEST(EmbeddedAssetTable, HoldsEveryFileOfTheWebBuildByteForByte) {
    const fs::path root = KAWIRA_UI_DIR;
    const AssetTable table = embeddedAssetTable();
    std::set<std::string> onDisk;
    for (const auto& file : fs::recursive_directory_iterator(root)) {
        if (!file.is_regular_file()) continue;
        // Table keys start with a slash and use forward slashes, so assets/index-AB12.js below the
        // root becomes "/assets/index-AB12.js".
        const std::string key = "/" + fs::relative(file.path(), root).generic_string();
        onDisk.insert(key);
        std::ifstream in(file.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const AssetEntry* entry = table.find(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(brotliDecompress(entry->compressed, entry->rawSize), bytes) << key;
    }
    // The loop shows that each file on disk is in the table; equal counts show that the table has
    // nothing beyond them, such as an entry for a deleted file.
    EXPECT_EQ(onDisk.size(), table.entries().size());
}

TEST(EmbeddedAssetTable, HasTheShapeOfTheWebBuild) {
    const AssetTable table = embeddedAssetTable();
    std::size_t scripts = 0, stylesheets = 0, windowModules = 0, dialogModules = 0, fonts = 0, solidFonts = 0;
    for (const AssetEntry& entry : table.entries()) {
        const std::string_view path = entry.path;
        // The middle of these names varies, as in "index-AB12.js", so they are matched by prefix
        // and suffix.
        if (path.starts_with("/assets/index-") && path.ends_with(".js")) ++scripts;
        if (path.starts_with("/assets/index-") && path.ends_with(".css")) ++stylesheets;
        if (path.starts_with("/assets/window-") && path.ends_with(".js")) ++windowModules;
        if (path.starts_with("/assets/sweetalert2") && path.ends_with(".js")) ++dialogModules;
        if (path.starts_with("/assets/fa-")) {
            ++fonts;
            // Only the WOFF2 fonts of the styles in use, cut to the icons the app names.
            EXPECT_TRUE(path.ends_with(".woff2")) << path;
            // The limit of 32768 bytes applies to the uncompressed size, not to the Brotli data in
            // the table.
            EXPECT_LT(entry.rawSize, 32u * 1024) << path;
            if (path.starts_with("/assets/fa-solid-900-")) ++solidFonts;
        }
    }
    // Exactly one is expected, so a second script with another name ending, left in the build
    // directory, would fail here.
    EXPECT_EQ(scripts, 1u);
    EXPECT_EQ(stylesheets, 1u);
    EXPECT_EQ(windowModules, 1u);
    EXPECT_EQ(dialogModules, 1u);
    EXPECT_EQ(solidFonts, 1u);
    // The solid font is counted here too, which leaves room for at most two others.
    EXPECT_LE(fonts, 3u);
    for (const char* fixed : {"/index.html", "/logo.jpg", "/favicon.svg", "/icons.svg"}) {
        EXPECT_NE(table.find(fixed), nullptr) << fixed;
    }
}

}  // namespace
}  // namespace kawira
