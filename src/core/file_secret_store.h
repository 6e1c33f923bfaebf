#pragma once

#include <string>

#include "core/secret_store.h"

namespace kawira {

// Secrets as files of mode 0600, one per name, in a folder of mode 0700: for sessions without
// a secret service (a bare X session, the virtual display of the tests). Only the user can
// read them, as with the web view's own data beside them.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(std::string folder) : folder_(std::move(folder)) {}

    std::string_view description() const override { return description_; }
    SecretResult read(std::string_view name) override;
    SecretResult write(std::string_view name, std::string_view value) override;
    SecretResult forget(std::string_view name) override;

private:
    SecretResult prepareFolder() const;
    std::string pathOf(std::string_view name) const;

    std::string folder_;
    std::string description_ = "a file of mode 0600 in " + folder_;
};

}  // namespace kawira
