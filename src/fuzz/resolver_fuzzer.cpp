// libFuzzer target: any request path resolves to an entry of the table (the
// entry document at worst), without reading outside the path or the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/asset_server.h"

namespace {

constexpr kawira::AssetEntry kEntries[] = {
    {"/about.html", "", 0},      {"/assets/index-AB12.js", "", 0}, {"/assets/window-CD34.js", "", 0},
    {"/docs/index.html", "", 0}, {"/favicon.svg", "", 0},          {"/index.html", "", 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string request(reinterpret_cast<const char*>(data), size);
    const kawira::AssetTable table(kEntries);
    const kawira::AssetEntry* entry = kawira::resolveAssetPath(table, request);
    if (entry == nullptr || table.find(entry->path) != entry) std::abort();
    if (table.find(request) != nullptr && request.back() != '/' && request.find('%') == std::string::npos &&
        entry->path != request) {
        std::abort();  // an exact key is always answered with itself
    }
    if (kawira::contentTypeFor(request).empty()) std::abort();
    (void)kawira::pathOfUri(request);
    return 0;
}
