/*
 * Turns refusals into JSON responses. An ApiError's kind maps straight to an HTTP status, while a
 * domain error's kind is first translated to an API kind, so both share one status table. Both
 * overloads end in the one that takes a bare status, which gives each error body the same shape:
 * one object with a message.
 */
#include "api/api_error.hpp"

#include "api/json_writer.hpp"

namespace kawira::api {
namespace {

ErrorKind kind_of(domain::DomainErrorKind kind) {
    switch (kind) {
        case domain::DomainErrorKind::invalid_input:
            return ErrorKind::unprocessable;
        case domain::DomainErrorKind::not_found:
            return ErrorKind::not_found;
        case domain::DomainErrorKind::conflict:
            return ErrorKind::conflict;
        case domain::DomainErrorKind::unauthorized:
            return ErrorKind::unauthorized;
        case domain::DomainErrorKind::forbidden:
            return ErrorKind::forbidden;
    }
    // Reached only by a value outside the listed cases, which then answers 422.
    return ErrorKind::unprocessable;
}

}  // namespace

int status_of(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::bad_request:
            return 400;
        case ErrorKind::unauthorized:
            return 401;
        case ErrorKind::forbidden:
            return 403;
        case ErrorKind::not_found:
            return 404;
        case ErrorKind::method_not_allowed:
            return 405;
        case ErrorKind::conflict:
            return 409;
        case ErrorKind::unprocessable:
            return 422;
    }
    return 500;
}

http::HttpResponse error_response(int status, const std::string& message) {
    http::HttpResponse response;
    response.status = status;
    response.body = "{\"message\":";
    // The writer supplies the quotes as well as the text, since the literals around it hold none.
    write_json_string(message, response.body);
    response.body += '}';
    return response;
}

http::HttpResponse error_response(const ApiError& error) {
    return error_response(status_of(error.kind()), error.what());
}

http::HttpResponse error_response(const domain::DomainError& error) {
    return error_response(status_of(kind_of(error.kind())), error.what());
}

}  // namespace kawira::api
