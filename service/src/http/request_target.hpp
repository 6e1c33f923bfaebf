#pragma once

#include <string_view>

namespace kawira::http {

// Whether the path of a request target, as it arrived (before the query),
// holds a control character (C0, DEL or C1), written out or percent-encoded.
// libmicrohttpd decodes the path into a C string, so "/loans/%00/return"
// would reach the routes cut short as "/loans/"; such a path names nothing.
bool path_has_control_character(std::string_view target);

}  // namespace kawira::http
