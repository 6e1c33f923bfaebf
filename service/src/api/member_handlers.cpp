/*
 * Answers the member lists: a searchable page, the groups, and a page of card records for one
 * group. The handlers read and check the query first, so a bad parameter is refused before any
 * member is looked up. They then ask the domain layer within the school of the operator's session
 * and wrap the rows as JSON, the paged ones with the total.
 */
#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_text.hpp"
#include "api/query_readers.hpp"
#include "api/wire_records.hpp"
#include "usecases/members.hpp"

namespace kawira::api {
namespace {

constexpr const char* kMemberTypeRefusal = "Jenis anggota harus student atau employee.";

}  // namespace

http::HttpResponse list_members(RequestContext& context) {
    const PageRequest page = page_request(context.request, 15);
    // Without a type this is "", which is handed to find_members as it is; only another word is
    // refused.
    const std::string type = query_choice(context.request, "type", {"student", "employee"}, kMemberTypeRefusal);
    const std::string search_text = query_text(context.request, "search", "Teks pencarian", 200);
    const domain::MemberPage members =
        domain::find_members(context.db, context.school_id(), type, search_text, page.offset(), page.per_page);
    return page_envelope(wire_list(members.rows), page, members.total);
}

http::HttpResponse list_member_groups(RequestContext& context) {
    const std::string type = query_choice(context.request, "type", {"student", "employee"}, kMemberTypeRefusal);
    return envelope(wire_list(domain::member_groups(context.db, context.school_id(), type)));
}

http::HttpResponse list_member_cards(RequestContext& context) {
    const PageRequest page = page_request(context.request, 50);
    const std::string type = query_choice(context.request, "type", {"student", "employee"}, kMemberTypeRefusal);
    // query_choice lets a missing type through as "", so a list that needs one has to refuse it
    // here.
    if (type.empty()) throw ApiError(ErrorKind::unprocessable, kMemberTypeRefusal);
    // An empty group is the members without a class or position: only a missing one is refused.
    if (context.request.query_value("group") == nullptr) {
        throw ApiError(ErrorKind::unprocessable, "Kelas atau jabatan wajib dipilih.");
    }
    // query_text gives "" for a missing and for an empty group alike, which is why presence was
    // tested on the raw value above. A group of blanks is trimmed to "" as well.
    const std::string group = query_text(context.request, "group", "Kelas atau jabatan", 200);
    const domain::MemberPage members =
        domain::find_group_members(context.db, context.school_id(), type, group, page.offset(), page.per_page);
    return page_envelope(
        array_text(members.rows, [](const domain::Member& member) { return member_card_record(member); }), page,
        members.total);
}

}  // namespace kawira::api
