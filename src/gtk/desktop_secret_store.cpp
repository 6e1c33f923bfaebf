#include "gtk/desktop_secret_store.h"

#include <libsecret/secret.h>

#include <string>

#include "gtk/glib_ptr.h"

namespace kawira {

namespace {

// Every item of the program carries its secret's name as its one attribute.
const SecretSchema kSchema = {"id.kawira.Arsana.Secret",
                              SECRET_SCHEMA_NONE,
                              {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                              0,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr,
                              nullptr};

// A looked-up secret, wiped from memory when freed.
using SecretTextPtr = std::unique_ptr<gchar, GFreeWith<secret_password_free>>;

SecretResult failure(const char* what, GError* reported) {
    const GErrorPtr error(reported);
    return {false, {}, std::string(what) + ": " + (error ? error->message : "unknown error")};
}

class DesktopSecretStore : public SecretStore {
public:
    explicit DesktopSecretStore(GObjectPtr<SecretService> service) : service_(std::move(service)) {}

    std::string_view description() const override { return "the desktop's secret service"; }

    SecretResult read(std::string_view name) override {
        if (!isSecretName(name)) return {false, {}, "unknown secret"};
        const std::string key(name);
        GError* error = nullptr;
        const SecretTextPtr value(secret_password_lookup_sync(&kSchema, nullptr, &error, "name", key.c_str(), nullptr));
        if (error != nullptr) return failure("cannot read the secret", error);
        return {true, value ? std::string(value.get()) : std::string(), {}};
    }

    SecretResult write(std::string_view name, std::string_view value) override {
        if (!isSecretName(name)) return {false, {}, "unknown secret"};
        const std::string key(name);
        const std::string text(value);
        const std::string label = "Kawira Arsana: " + key;
        GError* error = nullptr;
        if (!secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(), nullptr,
                                        &error, "name", key.c_str(), nullptr)) {
            return failure("cannot store the secret", error);
        }
        return {true, {}, {}};
    }

    SecretResult forget(std::string_view name) override {
        if (!isSecretName(name)) return {false, {}, "unknown secret"};
        const std::string key(name);
        GError* error = nullptr;
        // False without an error only says there was nothing to remove.
        secret_password_clear_sync(&kSchema, nullptr, &error, "name", key.c_str(), nullptr);
        if (error != nullptr) return failure("cannot remove the secret", error);
        return {true, {}, {}};
    }

private:
    GObjectPtr<SecretService> service_;  // held so every call reuses the one connection
};

}  // namespace

std::unique_ptr<SecretStore> openDesktopSecretStore() {
    // Opening a session asks the service itself, so a bus without a secret service fails here
    // rather than at the first read.
    GError* reported = nullptr;
    GObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &reported));
    if (!service) {
        const GErrorPtr error(reported);
        g_message("no secret service in this session (%s)", error ? error->message : "unknown error");
        return nullptr;
    }
    return std::make_unique<DesktopSecretStore>(std::move(service));
}

}  // namespace kawira
