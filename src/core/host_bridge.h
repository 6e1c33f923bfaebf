#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>

namespace kawira {

// What the page may ask of its window: only what the interface needs (moving,
// sizing by the system's own buttons, closing, reading the window's state).
// Whatever would let the page resize, move, retitle or hide the window by code
// is refused. The list is ui/host/windowOperations.json, which the page's
// window module is built from too, so the two cannot drift apart.
std::span<const std::string_view> allowedWindowOperations();

// Checked before every operation; an operation missing from the list is refused.
enum class Permission { Allowed, Refused };
Permission windowPermission(std::string_view operation);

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
    HostBridge(std::string windowLabel, WindowOperations& window)
        : windowLabel_(std::move(windowLabel)), window_(window) {}

    BridgeReply handle(std::string_view requestJson);

    // The checks of handle() alone, for operations the caller answers itself later (printing
    // answers when the print has ended, not when it starts).
    BridgeRead read(std::string_view requestJson) const;

    // Carries out a request that read() has passed, on the window.
    BridgeReply perform(const BridgeRequest& request);

private:
    std::string windowLabel_;
    WindowOperations& window_;
};

}  // namespace kawira
