#pragma once

#include <stdexcept>
#include <string>

#include "http/http_message.hpp"
#include "model/domain_error.hpp"

namespace kawira::api {

enum class ErrorKind {
    bad_request,         // 400: malformed JSON or a field of the wrong type
    unauthorized,        // 401: missing, unknown or expired credentials
    forbidden,           // 403: another school than the credentials', or a role that may not act
    not_found,           // 404
    method_not_allowed,  // 405
    conflict,            // 409: the data's state forbids the action
    unprocessable,       // 422: well-formed but invalid values
};

// Raised by handlers for a request they cannot read; turned into a response in
// one place, beside the domain's own refusals.
class ApiError : public std::runtime_error {
public:
    ApiError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    ErrorKind kind() const { return kind_; }

private:
    ErrorKind kind_;
};

int status_of(ErrorKind kind);
http::HttpResponse error_response(int status, const std::string& message);
http::HttpResponse error_response(const ApiError& error);
http::HttpResponse error_response(const domain::DomainError& error);

}  // namespace kawira::api
