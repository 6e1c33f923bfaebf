/*
 * Answers JSON requests from the page: it checks the shape, then the permission, then the window
 * label, and only then performs the operation. Each outcome goes back as a BridgeReply, either a
 * result or an error text.
 */
#include "lib/host_bridge.h"

#include <array>
#include <exception>

namespace kawira {

// Matching is exact and case-sensitive, and a name missing from the list is refused, so a new
// operation must be added here before the page can use it.
Permission windowPermission(std::string_view operation) {
    // Only what the interface needs: moving, sizing by the system's own
    // buttons, closing, and reading the window's state. Everything that would
    // let the page resize, move, retitle or hide the window by code is refused.
    static constexpr std::array<std::string_view, 20> kAllowed{
        "minimize",           "maximize",         "unmaximize",       "toggle_maximize",
        "close",              "start_dragging",   "toggle_maximize_from_drag",
        "is_maximized",       "is_minimized",     "is_focused",       "is_visible",
        "is_resizable",       "inner_size",       "outer_size",       "outer_position",
        "scale_factor",       "current_monitor",  "available_monitors", "theme",
        "title",
    };
    for (std::string_view allowed : kAllowed) {
        if (operation == allowed) return Permission::Allowed;
    }
    return Permission::Refused;
}

BridgeReply HostBridge::handle(std::string_view requestJson) {
    // The false argument turns parse exceptions off; bad JSON gives a discarded value, tested
    // next.
    const nlohmann::json request = nlohmann::json::parse(requestJson, nullptr, false);
    if (request.is_discarded() || !request.is_object() || !request.contains("operation") ||
        !request["operation"].is_string()) {
        return {false, {}, "malformed host request"};
    }
    const std::string operation = request["operation"].get<std::string>();
    // Without a label, or with args that are no object, the request means this bridge's own
    // window.
    std::string label = windowLabel_;
    if (request.contains("args") && request["args"].is_object()) {
        const auto& args = request["args"];
        if (args.contains("label")) {
            if (!args["label"].is_string()) return {false, {}, "malformed host request"};
            label = args["label"].get<std::string>();
        }
    }
    // Checked before the label: "set_size" for an unknown window gets "window.set_size not
    // allowed", not "window not found".
    if (windowPermission(operation) == Permission::Refused) {
        return {false, {}, "window." + operation + " not allowed"};
    }
    if (label != windowLabel_) return {false, {}, "window not found: " + label};
    try {
        return {true, window_.perform(operation), {}};
    } catch (const std::exception& e) {
        return {false, {}, e.what()};
    }
}

}  // namespace kawira
