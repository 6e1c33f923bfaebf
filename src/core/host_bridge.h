#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>

#include "core/secret_store.h"

namespace kawira {

// The app's own documents: the private origin the host serves the embedded page from.
inline constexpr std::string_view kPrivateOrigin = "kawira://localhost";
bool isPrivateOrigin(std::string_view uri);

// What the page may ask of its window: only what the interface needs (moving,
// sizing by the system's own buttons, closing, reading the window's state).
// Whatever would let the page resize, move, retitle or hide the window by code
// is refused. The list is ui/host/windowOperations.json, which the page's
// window module is built from too, so the two cannot drift apart.
std::span<const std::string_view> allowedWindowOperations();

// Checked before every operation; an operation missing from the list is refused.
enum class Permission { Allowed, Refused };
Permission windowPermission(std::string_view operation);

// The secret operations: secret_read {name}, secret_write {name, value}, secret_forget {name}.
// Granted only to the app's own page on the private origin, and only for secretNames(); any
// other document, name or argument is refused before the store is touched.
bool isSecretOperation(std::string_view operation);
Permission secretPermission(std::string_view operation, const nlohmann::json& args, std::string_view senderUri);

// The window operations as the platform carries them out. `operation` has
// passed the permission check; the answer is the operation's JSON result.
class WindowOperations {
public:
    virtual ~WindowOperations() = default;
    virtual nlohmann::json perform(std::string_view operation) = 0;
};

// A page request that has passed the checks: well formed, allowed, for this window.
struct BridgeRequest {
    std::string operation;
    nlohmann::json args;  // always an object
};

struct BridgeRead {
    bool ok = false;
    BridgeRequest request;  // when ok
    std::string error;      // when not: the message the page's promise rejects with
};

struct BridgeReply {
    bool ok = false;
    nlohmann::json value;  // when ok
    std::string error;     // when not: the message the page's promise rejects with
};

// Answers one page request {operation, args: {label, …}} for the window `main`.
class HostBridge {
public:
    // `secrets` may be null: every secret operation then fails.
    HostBridge(std::string windowLabel, WindowOperations& window, SecretStore* secrets = nullptr)
        : windowLabel_(std::move(windowLabel)), window_(window), secrets_(secrets) {}

    // `senderUri`: the address of the document that sent the request.
    BridgeReply handle(std::string_view requestJson, std::string_view senderUri = {});

    // The checks of handle() alone, for operations the caller answers itself later (printing
    // answers when the print has ended, not when it starts).
    BridgeRead read(std::string_view requestJson, std::string_view senderUri = {}) const;

    // Carries out a request that read() has passed, on the window or the secret store.
    BridgeReply perform(const BridgeRequest& request);

private:
    BridgeReply performSecret(const BridgeRequest& request);

    std::string windowLabel_;
    WindowOperations& window_;
    SecretStore* secrets_;
};

}  // namespace kawira
