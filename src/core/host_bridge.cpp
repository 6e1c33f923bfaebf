#include "core/host_bridge.h"

#include <exception>

namespace kawira {

Permission windowPermission(std::string_view operation) {
    for (std::string_view allowed : allowedWindowOperations()) {
        if (operation == allowed) return Permission::Allowed;
    }
    return Permission::Refused;
}

BridgeRead HostBridge::read(std::string_view requestJson) const {
    const nlohmann::json request = nlohmann::json::parse(requestJson, nullptr, false);
    if (request.is_discarded() || !request.is_object() || !request.contains("operation") ||
        !request["operation"].is_string()) {
        return {false, {}, "malformed host request"};
    }
    const std::string operation = request["operation"].get<std::string>();
    std::string label = windowLabel_;
    nlohmann::json args = nlohmann::json::object();
    if (request.contains("args") && request["args"].is_object()) {
        args = request["args"];
        if (args.contains("label")) {
            if (!args["label"].is_string()) return {false, {}, "malformed host request"};
            label = args["label"].get<std::string>();
        }
    }
    if (windowPermission(operation) == Permission::Refused) {
        return {false, {}, "window." + operation + " not allowed"};
    }
    if (label != windowLabel_) return {false, {}, "window not found: " + label};
    return {true, {operation, std::move(args)}, {}};
}

BridgeReply HostBridge::perform(const BridgeRequest& request) {
    try {
        return {true, window_.perform(request.operation), {}};
    } catch (const std::exception& e) {
        return {false, {}, e.what()};
    }
}

BridgeReply HostBridge::handle(std::string_view requestJson) {
    BridgeRead checked = read(requestJson);
    if (!checked.ok) return {false, {}, std::move(checked.error)};
    return perform(checked.request);
}

}  // namespace kawira
