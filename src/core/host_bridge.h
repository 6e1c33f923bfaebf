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

private:
    std::string windowLabel_;
    WindowOperations& window_;
};

}  // namespace kawira
