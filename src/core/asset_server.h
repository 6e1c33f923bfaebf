#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/asset_table.h"

namespace kawira {

// The path part of a request address, as sent: no scheme, authority, query or fragment.
std::string_view pathOfUri(std::string_view uri);

// Decodes %XX escapes; a malformed escape stays as it is.
std::string percentDecode(std::string_view text);

// The entry a request path is answered with: the exact asset, else the path
// with ".html", else with "/index.html", else the entry document, so every
// address inside the app (a deep link, a reload) gets the single-page shell.
// Null only when the table has no entry document at all.
const AssetEntry* resolveAssetPath(const AssetTable& table, std::string_view requestPath);

// Content type by file extension; never empty.
std::string_view contentTypeFor(std::string_view path);

struct AssetResponse {
    int status;
    std::string_view contentType;
    std::string_view body;
};

// Answers asset requests from the table. Each entry is decompressed on first
// use and kept, since the page asks for the same few files on every load.
// Not thread-safe: the host serves from the main thread only.
class AssetServer {
public:
    explicit AssetServer(AssetTable table) : table_(table) {}

    AssetResponse serve(std::string_view requestPath);

private:
    AssetTable table_;
    std::map<std::string_view, std::string, std::less<>> decoded_;
};

}  // namespace kawira
