/*
 * Tests the way from a request URI to a response: cutting out the path, resolving it to a table
 * entry, choosing the content type and decompressing the body. The fixture compresses short texts
 * with the real Brotli encoder, so the server decodes genuine streams. Missing and damaged entries
 * are covered as well.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/asset_server.h"
#include "core/brotli_codec.h"

namespace kawira {
namespace {

std::string compress(const std::string& raw) {
    // The buffer has the encoder's worst-case size plus some slack. `size` carries the capacity in
    // and the number of bytes written out, so the string is cut to it afterwards.
    std::string out(BrotliEncoderMaxCompressedSize(raw.size()) + 16, '\0');
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                                      reinterpret_cast<const uint8_t*>(raw.data()), &size,
                                      reinterpret_cast<uint8_t*>(out.data())));
    out.resize(size);
    return out;
}

// A small table shaped like the real web build, sorted by path.
class AssetFixture : public ::testing::Test {
protected:
    AssetFixture() {
        for (const char* path : {"/about.html", "/assets/index-AB12.js", "/assets/window-CD34.js", "/docs/index.html",
                                 "/favicon.svg", "/index.html"}) {
            raws_.push_back(std::string("content of ") + path);
            compressed_.push_back(compress(raws_.back()));
        }
        // Must keep the order of the list above, because entry i joins paths[i] with the texts at
        // i. Later tests rely on the positions too: 2 is the window script, 4 the icon and 5
        // "/index.html".
        static const char* const paths[] = {"/about.html",      "/assets/index-AB12.js", "/assets/window-CD34.js",
                                            "/docs/index.html", "/favicon.svg",          "/index.html"};
        // Entries are built in a second pass, once compressed_ has stopped growing, so its strings
        // no longer move.
        for (std::size_t i = 0; i < raws_.size(); ++i) {
            entries_.push_back({paths[i], compressed_[i], raws_[i].size()});
        }
    }
    // Builds a new table on each call, so a test can change entries_ first and then ask for the
    // table.
    AssetTable table() const { return AssetTable(entries_); }

    std::vector<std::string> raws_;
    std::vector<std::string> compressed_;
    std::vector<AssetEntry> entries_;
};

// Unknown paths such as "/members" end at the entry document instead of failing. "/docs/" shows
// two rules together: it loses its slash, "/docs" has no exact entry, and "/docs/index.html" is
// found.
TEST_F(AssetFixture, ResolvesRequestPaths) {
    struct Case {
        std::string request;
        std::string_view expected;
    };
    // 102401 bytes in all, to show that a very long path falls back like any other unknown one.
    const std::string longPath = "/" + std::string(100 * 1024, 'a');
    const std::vector<Case> cases = {
        {"", "/index.html"},
        {"/", "/index.html"},
        {"/index.html", "/index.html"},
        {"/members", "/index.html"},
        {"/members/", "/index.html"},
        {"/assets/index-AB12.js", "/assets/index-AB12.js"},
        {"/assets/window-CD34.js", "/assets/window-CD34.js"},
        {"/assets/window-CD34.js/", "/assets/window-CD34.js"},  // one trailing slash removed
        {"/assets/window-CD34.js//", "/index.html"},            // only one
        {"/about", "/about.html"},                              // ".html" fallback
        {"/docs", "/docs/index.html"},                          // "/index.html" fallback
        {"/docs/", "/docs/index.html"},
        {"/fav%69con.svg", "/favicon.svg"},  // escapes decoded
        {"/assets%2Findex-AB12.js", "/assets/index-AB12.js"},
        {"/%2e%2e/%2e%2e/etc/passwd", "/index.html"},  // no way out of the table
        {"/../index.html", "/index.html"},
        {"/assets/../favicon.svg", "/index.html"},  // no path normalisation either
        {"/favicon.svg%00.js", "/index.html"},
        {"/%zz%4", "/index.html"},     // malformed escapes kept
        {"/\xff\xfe", "/index.html"},  // invalid UTF-8
        {"/%C3%28", "/index.html"},
        {"/INDEX.HTML", "/index.html"},  // case-sensitive: falls back
        {"/Favicon.svg", "/index.html"},
        {longPath, "/index.html"},
    };
    const AssetTable assets = table();
    for (const auto& c : cases) {
        const AssetEntry* entry = resolveAssetPath(assets, c.request);
        // Must be an ASSERT, since the next line dereferences the entry. The message is cut to 60
        // characters to keep the long path out of the log.
        ASSERT_NE(entry, nullptr) << c.request.substr(0, 60);
        EXPECT_EQ(entry->path, c.expected) << c.request.substr(0, 60);
    }
}

// The fallback itself needs "/index.html" in the table; without it the lookup gives null and the
// server answers 404.
TEST(AssetTable, WithoutEntryDocumentNothingResolves) {
    const AssetTable empty({});
    EXPECT_EQ(resolveAssetPath(empty, "/"), nullptr);
    AssetServer server(empty);
    EXPECT_EQ(server.serve("/").status, 404);
}

// Escapes stay as they are here, because resolveAssetPath decodes them. A URI without a path gives
// an empty string, which that function resolves to "/index.html".
TEST(AssetServer, PathOfUriDropsSchemeAuthorityQueryAndFragment) {
    EXPECT_EQ(pathOfUri("kawira://localhost/members?x=1#top"), "/members");
    EXPECT_EQ(pathOfUri("kawira://localhost"), "");
    EXPECT_EQ(pathOfUri("kawira://localhost?x"), "");
    EXPECT_EQ(pathOfUri("kawira://localhost/a%20b"), "/a%20b");
    EXPECT_EQ(pathOfUri("/plain/path#x"), "/plain/path");
}

// The extension counts only within the last path segment: in "/dir.v2/file" the dot belongs to the
// directory, so the generic type is expected.
TEST(AssetServer, ContentTypes) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"/index.html", "text/html"},
        {"/assets/index-AB12.js", "text/javascript"},
        {"/assets/index-AB12.css", "text/css"},
        {"/favicon.svg", "image/svg+xml"},
        {"/logo.jpg", "image/jpeg"},
        {"/assets/fa-solid-900.woff2", "application/font-woff"},
        {"/assets/fa-solid-900.ttf", "application/font-sfnt"},
        {"/x.png", "image/png"},
        {"/x.json", "application/json"},
        {"/x.ico", "image/x-icon"},
        {"/x.webp", "image/webp"},
        {"/x.unknown", "application/octet-stream"},
        {"/no-extension", "application/octet-stream"},
        {"/dir.v2/file", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(contentTypeFor(path), type) << path;
}

TEST_F(AssetFixture, ServesDecompressedBodyWithTypeAndStatus) {
    AssetServer server(table());
    struct Case {
        std::string_view request;
        std::string_view type;
        std::string body;
    };
    // "/members" has to return the same page as "/", with status 200 and not a redirect or a 404.
    for (const Case& c : {Case{"/", "text/html", raws_[5]}, Case{"/members", "text/html", raws_[5]},
                          Case{"/assets/window-CD34.js", "text/javascript", raws_[2]},
                          Case{"/favicon.svg", "image/svg+xml", raws_[4]}}) {
        for (int repeat = 0; repeat < 2; ++repeat) {  // first from the table, then kept
            AssetResponse answer = server.serve(c.request);
            EXPECT_EQ(answer.status, 200);
            EXPECT_EQ(answer.contentType, c.type);
            EXPECT_EQ(answer.body, c.body);
        }
    }
}

TEST_F(AssetFixture, CorruptEntryIsAnErrorNotGarbage) {
    // First a stream that cannot be decoded at all. The entry is still found, so the answer is 500
    // and not 404.
    entries_[5].compressed = "not brotli at all";
    AssetServer server(table());
    EXPECT_EQ(server.serve("/").status, 500);
    // The valid stream is put back first, so that the wrong size is the sole cause of the second
    // failure.
    entries_[5].compressed = compressed_[5];
    entries_[5].rawSize += 1;  // the stream is shorter than the table claims
    AssetServer mismatched(table());
    EXPECT_EQ(mismatched.serve("/").status, 500);
}

TEST(BrotliCodec, RoundTripsEmptyAndLargeInput) {
    // Empty input still compresses to a stream, and decoding it must give an empty string, which
    // differs from the nullopt that means failure.
    EXPECT_EQ(brotliDecompress(compress(""), 0), std::optional<std::string>(""));
    std::string large(1 << 20, '\0');
    // Gives a predictable pattern that repeats after 251 bytes: 0, then 7919 % 251 = 138, then 25.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7919) % 251);
    EXPECT_EQ(brotliDecompress(compress(large), large.size()), large);
    // The output needs 1048576 bytes and one fewer is declared, so decoding must fail rather than
    // return a shortened result.
    EXPECT_EQ(brotliDecompress(compress(large), large.size() - 1), std::nullopt);
}

}  // namespace
}  // namespace kawira
