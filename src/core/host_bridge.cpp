/*
 * Decides whether a JSON request from the page may run, and runs it if so. handle() gives the text
 * to read(), which parses it, applies the secret or the window permission rule and then compares
 * the window label; a request that passes goes to perform(), which turns to the secret store or
 * the window. perform() does not repeat the checks, so it must be given only what read() has
 * passed. Refusals and caught exceptions come back as ok = false with a message.
 */
#include "core/host_bridge.h"

#include <exception>

namespace kawira {

bool isPrivateOrigin(std::string_view uri) {
    if (!uri.starts_with(kPrivateOrigin)) return false;
    uri.remove_prefix(kPrivateOrigin.size());
    // The prefix must end where the host name ends: a remainder of "/index.html" passes,
    // "x/index.html" does not. An empty address already failed above, so a caller that gives no
    // sender gets no secret operation.
    return uri.empty() || uri.front() == '/' || uri.front() == '?' || uri.front() == '#';
}

bool isSecretOperation(std::string_view operation) {
    return operation == "secret_read" || operation == "secret_write" || operation == "secret_forget";
}

Permission secretPermission(std::string_view operation, const nlohmann::json& args, std::string_view senderUri) {
    if (!isSecretOperation(operation) || !isPrivateOrigin(senderUri)) return Permission::Refused;
    // The type is tested before get<std::string>(), which throws on anything but a string; read()
    // has no handler for that.
    if (!args.is_object() || !args.contains("name") || !args["name"].is_string()) return Permission::Refused;
    if (!isSecretName(args["name"].get<std::string>())) return Permission::Refused;
    const bool carriesValue = args.contains("value");
    if (operation == "secret_write") {
        return carriesValue && args["value"].is_string() ? Permission::Allowed : Permission::Refused;
    }
    // For reading and forgetting, a "value" key is refused whatever it holds, even null.
    return carriesValue ? Permission::Refused : Permission::Allowed;
}

Permission windowPermission(std::string_view operation) {
    for (std::string_view allowed : allowedWindowOperations()) {
        if (operation == allowed) return Permission::Allowed;
    }
    return Permission::Refused;
}

BridgeRead HostBridge::read(std::string_view requestJson, std::string_view senderUri) const {
    // With false as the last argument, bad JSON gives a discarded value instead of an exception.
    const nlohmann::json request = nlohmann::json::parse(requestJson, nullptr, false);
    if (request.is_discarded() || !request.is_object() || !request.contains("operation") ||
        !request["operation"].is_string()) {
        return {false, {}, "malformed host request"};
    }
    const std::string operation = request["operation"].get<std::string>();
    // A request without a label is meant for this window; args that are not an object count as
    // empty.
    std::string label = windowLabel_;
    nlohmann::json args = nlohmann::json::object();
    if (request.contains("args") && request["args"].is_object()) {
        args = request["args"];
        if (args.contains("label")) {
            if (!args["label"].is_string()) return {false, {}, "malformed host request"};
            label = args["label"].get<std::string>();
        }
    }
    if (isSecretOperation(operation)) {
        if (secretPermission(operation, args, senderUri) == Permission::Refused) {
            return {false, {}, operation + " not allowed"};
        }
    } else if (windowPermission(operation) == Permission::Refused) {
        return {false, {}, "window." + operation + " not allowed"};
    }
    // Compared after the permission, so a forbidden operation is reported as not allowed even when
    // its label is wrong too.
    if (label != windowLabel_) return {false, {}, "window not found: " + label};
    return {true, {operation, std::move(args)}, {}};
}

BridgeReply HostBridge::performSecret(const BridgeRequest& request) {
    if (secrets_ == nullptr) return {false, {}, "no secret store"};
    // Read without a check, since secretPermission() has already required a string here.
    const std::string name = request.args["name"].get<std::string>();
    SecretResult result;
    if (request.operation == "secret_read") {
        result = secrets_->read(name);
        if (result.ok) return {true, result.value, {}};
    } else if (request.operation == "secret_write") {
        result = secrets_->write(name, request.args["value"].get<std::string>());
    } else {
        result = secrets_->forget(name);
    }
    if (!result.ok) return {false, {}, result.error};
    // Writing and forgetting have no result, so the page gets null.
    return {true, nullptr, {}};
}

BridgeReply HostBridge::perform(const BridgeRequest& request) {
    try {
        if (isSecretOperation(request.operation)) return performSecret(request);
        return {true, window_.perform(request.operation), {}};
    } catch (const std::exception& e) {
        return {false, {}, e.what()};
    }
}

BridgeReply HostBridge::handle(std::string_view requestJson, std::string_view senderUri) {
    BridgeRead checked = read(requestJson, senderUri);
    if (!checked.ok) return {false, {}, std::move(checked.error)};
    return perform(checked.request);
}

}  // namespace kawira
