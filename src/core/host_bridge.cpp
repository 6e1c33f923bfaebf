/*
 * Turns one JSON request from the page into a reply. The request's shape is checked first, then
 * the permission list, then the window label, and only after that does the platform's perform run.
 * A standard exception from perform becomes an error reply carrying its text.
 */
#include "core/host_bridge.h"

#include <exception>

namespace kawira {

Permission windowPermission(std::string_view operation) {
    for (std::string_view allowed : allowedWindowOperations()) {
        if (operation == allowed) return Permission::Allowed;
    }
    return Permission::Refused;
}

BridgeReply HostBridge::handle(std::string_view requestJson) {
    // Parsing with exceptions off yields a discarded value for bad or empty input, which the next
    // check answers as malformed.
    const nlohmann::json request = nlohmann::json::parse(requestJson, nullptr, false);
    if (request.is_discarded() || !request.is_object() || !request.contains("operation") ||
        !request["operation"].is_string()) {
        return {false, {}, "malformed host request"};
    }
    const std::string operation = request["operation"].get<std::string>();
    // A request without a label means this window.
    std::string label = windowLabel_;
    if (request.contains("args") && request["args"].is_object()) {
        const auto& args = request["args"];
        if (args.contains("label")) {
            if (!args["label"].is_string()) return {false, {}, "malformed host request"};
            label = args["label"].get<std::string>();
        }
    }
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
