#pragma once

#include <memory>

#include "core/secret_store.h"

namespace kawira {

// The desktop's secret service (GNOME Keyring, KWallet and the like) through libsecret; null
// when the session runs none, so the caller falls back to the file store.
std::unique_ptr<SecretStore> openDesktopSecretStore();

}  // namespace kawira
