/*
 * Refuses a body that names a school other than the session's; an absent, null or empty school_id
 * passes.
 */
#include "api/scope.hpp"

#include <string>

#include "api/api_error.hpp"

namespace kawira::api {

void check_body_school(const RequestContext& context, const nlohmann::json& body) {
    const auto school = body.find("school_id");
    if (school == body.end() || school->is_null()) return;
    // The comparison is on text: 7 and "7" both fit school 7, "07" does not.
    const std::string sent = school->is_string() ? school->get<std::string>() : school->dump();
    if (!sent.empty() && sent != std::to_string(context.school_id())) {
        throw ApiError(ErrorKind::forbidden, "Sekolah yang diminta tidak sesuai dengan sesi petugas.");
    }
}

}  // namespace kawira::api
