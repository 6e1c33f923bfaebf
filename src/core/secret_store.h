#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kawira {

// The two secrets the page keeps through the host instead of its local storage: the school's
// API token and the signed-in operator's session token. No other name is ever stored.
std::span<const std::string_view> secretNames();
bool isSecretName(std::string_view name);

// The outcome of a store operation; `value` is what a read found ("" when nothing is stored).
struct SecretResult {
    bool ok = false;
    std::string value;
    std::string error;  // when not ok: why, never the secret itself
};

// Where the secrets live: the desktop's secret service or the fallback file.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Named in the program's log, so whoever supports the counter knows where to look.
    virtual std::string_view description() const = 0;
    virtual SecretResult read(std::string_view name) = 0;
    virtual SecretResult write(std::string_view name, std::string_view value) = 0;
    virtual SecretResult forget(std::string_view name) = 0;
};

// The desktop's store when one runs, else the file store in `fallbackFolder`.
std::unique_ptr<SecretStore> chooseSecretStore(std::unique_ptr<SecretStore> desktop, std::string fallbackFolder);

}  // namespace kawira
