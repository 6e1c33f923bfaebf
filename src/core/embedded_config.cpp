/*
 * Builds the configuration around the embedded asset table and throws when that table lacks the
 * entry document.
 */
#include <stdexcept>

#include "core/app_config.h"

namespace kawira {

AppConfig buildAppConfig() {
    AppConfig config;
    config.assets = embeddedAssetTable();
    if (config.assets.find("/index.html") == nullptr) {
        throw std::runtime_error("the embedded web build has no /index.html");
    }
    return config;
}

}  // namespace kawira
