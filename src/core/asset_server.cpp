/*
 * Answers a request path from the compiled-in table: serve resolves the path to an entry,
 * decompresses that entry once into decoded_ and returns a view of the kept text. pathOfUri leaves
 * escapes as they are and resolveAssetPath decodes them later, so an escaped "?" is not taken for
 * the start of a query. The body of a 200 points into decoded_ and is valid only as long as the
 * server; entries added later do not move it.
 */
#include "core/asset_server.h"

#include <array>
#include <utility>

#include "core/brotli_codec.h"

namespace kawira {

std::string_view pathOfUri(std::string_view uri) {
    auto schemeEnd = uri.find("://");
    if (schemeEnd != std::string_view::npos) {
        uri.remove_prefix(schemeEnd + 3);
        auto pathStart = uri.find_first_of("/?#");
        uri = pathStart == std::string_view::npos ? std::string_view{} : uri.substr(pathStart);
    }
    return uri.substr(0, uri.find_first_of("?#"));
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the "%", so "%4" at the end is copied as it is.
        // "%2F" gives 2 * 16 + 15 = 47, a slash. Decoded text is not read again: "%2541" becomes
        // "%41".
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

const AssetEntry* resolveAssetPath(const AssetTable& table, std::string_view requestPath) {
    // "/books/" is looked up like "/books": first that name, then "/books.html",
    // "/books/index.html" and "/index.html". A lone "/" becomes empty here.
    if (requestPath.ends_with('/')) requestPath.remove_suffix(1);
    std::string path = percentDecode(requestPath);
    if (path.empty()) {
        path = "index.html";
    } else if (path.front() == '/') {
        // The candidates put the leading slash back, so "books" and "/books" find the same entry.
        path.erase(0, 1);
    }
    // The table is only ever searched by exact key, so "..", NUL bytes or
    // odd encodings can match nothing outside it.
    for (const std::string& candidate :
         {"/" + path, "/" + path + ".html", "/" + path + "/index.html", std::string("/index.html")}) {
        if (const AssetEntry* entry = table.find(candidate)) return entry;
    }
    return nullptr;
}

std::string_view contentTypeFor(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".svg", "image/svg+xml"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".webp", "image/webp"},
        {".gif", "image/gif"},
        {".ico", "image/x-icon"},
        {".json", "application/json"},
        {".woff2", "application/font-woff"},
        {".woff", "font/woff"},
        {".ttf", "application/font-sfnt"},
        {".txt", "text/plain"},
    }};
    // The dot is looked for after the last slash, so one in a folder name is no extension:
    // "/v1.2/readme" gets the default type. The comparison is case-sensitive.
    auto slash = path.rfind('/');
    auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        auto ext = name.substr(dot);
        for (const auto& [known, type] : kTypes) {
            if (ext == known) return type;
        }
    }
    return "application/octet-stream";
}

AssetResponse AssetServer::serve(std::string_view requestPath) {
    const AssetEntry* entry = resolveAssetPath(table_, requestPath);
    if (entry == nullptr) return {404, "text/plain", "no entry document"};
    // The key is the entry's own path, not the requested one, so the many addresses answered with
    // the entry document share one decompressed copy.
    auto cached = decoded_.find(entry->path);
    if (cached == decoded_.end()) {
        auto raw = brotliDecompress(entry->compressed, entry->rawSize);
        // Nothing is stored on failure, so the next request for this entry tries again.
        if (!raw) return {500, "text/plain", "corrupt asset"};
        cached = decoded_.emplace(entry->path, std::move(*raw)).first;
    }
    // The type also comes from the entry: "/books" answered with "/index.html" is sent as
    // text/html.
    return {200, contentTypeFor(entry->path), cached->second};
}

}  // namespace kawira
