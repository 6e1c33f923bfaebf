#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "db/member_repository.hpp"
#include "domain/text.hpp"

namespace kawira::api {

http::HttpResponse list_members(RequestContext& context) {
    const PageRequest page = page_request(context.request, 15);
    std::string type;
    if (const std::string* value = context.request.query_value("type"); value != nullptr && !value->empty()) {
        if (*value != "student" && *value != "employee") {
            throw ApiError(ErrorKind::unprocessable, "Jenis anggota harus student atau employee.");
        }
        type = *value;
    }
    const std::string* search = context.request.query_value("search");
    const std::string search_text = search == nullptr ? std::string() : domain::trim(*search);
    if (search_text.size() > 200) throw ApiError(ErrorKind::unprocessable, "Teks pencarian terlalu panjang.");
    const db::MemberPage members =
        db::list_members(context.db, context.school_id(), type, search_text, page.offset(), page.per_page);
    return envelope(members.rows, {}, page_meta(page, members.total));
}

}  // namespace kawira::api
