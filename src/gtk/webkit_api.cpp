#include "gtk/webkit_api.h"

#include <dlfcn.h>

namespace kawira {

WebKitLoadResult loadWebKit(const char* libraryName) {
    // Lazy binding: the engine's own libraries are linked to bind at once anyway, but many of
    // their dependencies (media, spelling, speech) are not, and binding all of those up front cost
    // about 5 ms of the program's start. The functions this program calls are checked below.
    void* handle = dlopen(libraryName, RTLD_LAZY | RTLD_GLOBAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        return {nullptr, reason ? reason : std::string("cannot open ") + libraryName};
    }
    auto api = std::make_unique<WebKitApi>();
#define KAWIRA_WEBKIT_RESOLVE(name)                                        \
    api->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    if (api->name == nullptr) return {nullptr, std::string(libraryName) + " lacks " #name};
    KAWIRA_WEBKIT_FUNCTIONS(KAWIRA_WEBKIT_RESOLVE)
#undef KAWIRA_WEBKIT_RESOLVE
    return {std::move(api), {}};
}

}  // namespace kawira
