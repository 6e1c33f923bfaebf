#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/query_readers.hpp"
#include "api/wire_records.hpp"
#include "usecases/members.hpp"

namespace kawira::api {

http::HttpResponse list_members(RequestContext& context) {
    const PageRequest page = page_request(context.request, 15);
    const std::string type =
        query_choice(context.request, "type", {"student", "employee"}, "Jenis anggota harus student atau employee.");
    const std::string search_text = query_text(context.request, "search", "Teks pencarian", 200);
    const domain::MemberPage members =
        domain::find_members(context.db, context.school_id(), type, search_text, page.offset(), page.per_page);
    return page_envelope(wire_list(members.rows), page, members.total);
}

}  // namespace kawira::api
