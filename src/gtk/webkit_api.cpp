/*
 * Opens the WebKitGTK library and fills the function table by symbol name, returning either a
 * complete table or an error text.
 */
#include "gtk/webkit_api.h"

#include <dlfcn.h>

namespace kawira {

WebKitLoadResult loadWebKit(const char* libraryName) {
    void* handle = dlopen(libraryName, RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        return {nullptr, reason ? reason : std::string("cannot open ") + libraryName};
    }
    auto api = std::make_unique<WebKitApi>();
// The member name doubles as the symbol name. The first missing symbol returns early, so callers
// get no half-filled table.
#define KAWIRA_WEBKIT_RESOLVE(name)                                        \
    api->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    if (api->name == nullptr) return {nullptr, std::string(libraryName) + " lacks " #name};
    KAWIRA_WEBKIT_FUNCTIONS(KAWIRA_WEBKIT_RESOLVE)
#undef KAWIRA_WEBKIT_RESOLVE
    return {std::move(api), {}};
}

}  // namespace kawira
