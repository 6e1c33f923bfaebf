/*
 * Refuses a request whose body names another school than the session's: a missing or empty
 * `school_id` passes, while a value `text_or_digits` gives no text for, or another id, throws
 * forbidden.
 */
#include "api/scope.hpp"

#include <optional>
#include <string>

#include "api/api_error.hpp"

namespace kawira::api {

void check_body_school(const RequestContext& context, const RequestBody& body) {
    const rapidjson::Value* school = body.find("school_id");
    if (school == nullptr) return;
    // A value of another type never names this school.
    const std::optional<std::string> sent = text_or_digits(*school);
    if (!sent || (!sent->empty() && *sent != std::to_string(context.school_id()))) {
        throw ApiError(ErrorKind::forbidden, "Sekolah yang diminta tidak sesuai dengan sesi petugas.");
    }
}

}  // namespace kawira::api
