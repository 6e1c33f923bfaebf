/*
 * Holds the one list of secret names that both name functions use, and picks the store the secrets
 * go to.
 */
#include "core/secret_store.h"

#include <array>

#include "core/file_secret_store.h"

namespace kawira {

namespace {

constexpr std::array<std::string_view, 2> kSecretNames = {"kawira_api_token", "kawira_auth_token"};

}  // namespace

std::span<const std::string_view> secretNames() {
    // The array has static storage, so the returned span stays valid for the whole run.
    return kSecretNames;
}

bool isSecretName(std::string_view name) {
    for (std::string_view known : kSecretNames) {
        if (name == known) return true;
    }
    return false;
}

std::unique_ptr<SecretStore> chooseSecretStore(std::unique_ptr<SecretStore> desktop, std::string fallbackFolder) {
    if (desktop) return desktop;
    return std::make_unique<FileSecretStore>(std::move(fallbackFolder));
}

}  // namespace kawira
