#pragma once

#include <string>

#include "http/http_message.hpp"

namespace kawira::http {

// Origins the client really has: the desktop host's private origin and the
// loopback pages of development and the browser tests.
bool is_allowed_origin(const std::string& origin);

// Adds Access-Control-Allow-Origin for an allowed Origin of the request.
void add_cors_headers(const HttpRequest& request, HttpResponse& response);

// Answer to an OPTIONS preflight: 204 with the allowed methods and headers for
// an allowed origin, 403 otherwise.
HttpResponse preflight_response(const HttpRequest& request);

}  // namespace kawira::http
