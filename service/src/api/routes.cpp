/*
 * Holds the table of the service's endpoints and the matcher that compares a request path with a
 * pattern. The caller goes through routes() in table order, calls match_path for each entry and
 * takes the first whose method fits as well. The entry then tells it which credentials to check,
 * how to use the database and which handler to run. Patterns and paths are compared segment by
 * segment, and the "{id}" segments are handed on as text.
 */
#include "api/routes.hpp"

#include <array>

#include "api/handlers.hpp"

namespace kawira::api {
namespace {

// Order counts where a fixed segment and "{id}" compete under one method: "{id}" takes any
// non-empty text, so GET stocktakes/scopes has to stand before GET stocktakes/{id}, or "scopes"
// would be read as an id. Access and Effect are acted on by the caller, not by the handler: a
// changing handler marked as reads would run in the mode meant for snapshots, and one marked
// anyone would get an empty session. With school_credentials no session is set up either; the
// handler does its own check.
constexpr std::array kRoutes{
    Route{"GET", "/health", Access::anyone, Effect::reads, &health},
    Route{"POST", "/perpustakaan/desktop/verify-school", Access::school_credentials, Effect::reads, &verify_school},
    Route{"POST", "/perpustakaan/desktop/login", Access::school_credentials, Effect::signs_in, &login},
    Route{"POST", "/perpustakaan/desktop/ping", Access::school_credentials, Effect::reads, &ping},
    Route{"POST", "/modules/perpustakaan/qr/scan-member", Access::operator_session, Effect::reads, &scan_member},
    Route{"POST", "/modules/perpustakaan/qr/scan-book", Access::operator_session, Effect::reads, &scan_book},
    Route{"POST", "/modules/perpustakaan/loans", Access::operator_session, Effect::writes, &create_loan},
    Route{"GET", "/modules/perpustakaan/loans", Access::operator_session, Effect::reads, &list_loans},
    Route{"POST", "/modules/perpustakaan/loans/{id}/return", Access::operator_session, Effect::writes, &return_loan},
    Route{"POST", "/modules/perpustakaan/loans/{id}/renew", Access::operator_session, Effect::writes, &renew_loan},
    Route{"POST", "/modules/perpustakaan/loans/{id}/cancel", Access::operator_session, Effect::writes, &cancel_loan},
    Route{"POST", "/modules/perpustakaan/holds", Access::operator_session, Effect::writes, &place_hold},
    Route{"POST", "/modules/perpustakaan/holds/{id}/cancel", Access::operator_session, Effect::writes, &cancel_hold},
    Route{"GET", "/modules/perpustakaan/books/{id}/holds", Access::operator_session, Effect::reads, &list_book_holds},
    Route{"GET", "/modules/perpustakaan/members/{id}/holds", Access::operator_session, Effect::reads,
          &list_member_holds},
    Route{"GET", "/modules/perpustakaan/books/export", Access::export_peer, Effect::reads, &export_books},
    Route{"POST", "/modules/perpustakaan/books/import", Access::operator_session, Effect::writes, &import_books},
    Route{"GET", "/modules/perpustakaan/books", Access::operator_session, Effect::reads, &list_books},
    Route{"POST", "/modules/perpustakaan/books", Access::operator_session, Effect::writes, &create_book},
    Route{"GET", "/modules/perpustakaan/books/{id}/copies", Access::operator_session, Effect::reads, &list_book_copies},
    Route{"POST", "/modules/perpustakaan/books/{id}/copies", Access::operator_session, Effect::writes,
          &add_book_copies},
    Route{"PATCH", "/modules/perpustakaan/books/{id}/copies/{id}/status", Access::operator_session, Effect::writes,
          &change_book_copy_status},
    Route{"PUT", "/modules/perpustakaan/books/{id}", Access::operator_session, Effect::writes, &update_book},
    Route{"DELETE", "/modules/perpustakaan/books/{id}", Access::operator_session, Effect::writes, &delete_book},
    Route{"POST", "/modules/perpustakaan/ddc/generate-defaults", Access::operator_session, Effect::writes,
          &generate_ddc_defaults},
    Route{"GET", "/modules/perpustakaan/stocktakes/scopes", Access::operator_session, Effect::reads,
          &list_stocktake_scopes},
    Route{"GET", "/modules/perpustakaan/stocktakes", Access::operator_session, Effect::reads, &list_stocktakes},
    Route{"POST", "/modules/perpustakaan/stocktakes", Access::operator_session, Effect::writes, &start_stocktake},
    Route{"GET", "/modules/perpustakaan/stocktakes/{id}", Access::operator_session, Effect::reads, &show_stocktake},
    Route{"POST", "/modules/perpustakaan/stocktakes/{id}/scans", Access::operator_session, Effect::writes,
          &scan_stocktake_copy},
    Route{"POST", "/modules/perpustakaan/stocktakes/{id}/pause", Access::operator_session, Effect::writes,
          &pause_stocktake},
    Route{"POST", "/modules/perpustakaan/stocktakes/{id}/resume", Access::operator_session, Effect::writes,
          &resume_stocktake},
    Route{"GET", "/modules/perpustakaan/stocktakes/{id}/report", Access::operator_session, Effect::reads,
          &stocktake_report},
    Route{"POST", "/modules/perpustakaan/stocktakes/{id}/finish", Access::operator_session, Effect::writes,
          &finish_stocktake},
    Route{"GET", "/modules/perpustakaan/members", Access::operator_session, Effect::reads, &list_members},
    Route{"GET", "/modules/perpustakaan/members/groups", Access::operator_session, Effect::reads, &list_member_groups},
    Route{"GET", "/modules/perpustakaan/members/cards", Access::operator_session, Effect::reads, &list_member_cards},
    Route{"POST", "/modules/perpustakaan/members/{id}/fine-payments", Access::operator_session, Effect::writes,
          &pay_member_fines},
    Route{"GET", "/modules/perpustakaan/dashboard", Access::operator_session, Effect::reads, &dashboard},
    Route{"GET", "/modules/perpustakaan/reports/export", Access::export_peer, Effect::reads, &export_report},
    Route{"GET", "/modules/perpustakaan/reports", Access::operator_session, Effect::reads, &period_report},
    Route{"GET", "/modules/perpustakaan/settings", Access::operator_session, Effect::reads, &get_settings},
    Route{"PUT", "/modules/perpustakaan/settings", Access::operator_session, Effect::writes, &put_settings},
    Route{"GET", "/modules/perpustakaan/settings/closed-days", Access::operator_session, Effect::reads,
          &list_closed_days},
    Route{"POST", "/modules/perpustakaan/settings/closed-days", Access::operator_session, Effect::writes,
          &create_closed_days},
    Route{"PUT", "/modules/perpustakaan/settings/closed-days/{id}", Access::operator_session, Effect::writes,
          &update_closed_days},
    Route{"DELETE", "/modules/perpustakaan/settings/closed-days/{id}", Access::operator_session, Effect::writes,
          &delete_closed_days},
    Route{"GET", "/modules/perpustakaan/requests", Access::operator_session, Effect::reads, &list_requests},
    Route{"PATCH", "/modules/perpustakaan/requests/{id}/status", Access::operator_session, Effect::writes,
          &update_request_status},
};

// Cuts the first segment off `rest` and leaves the remainder with its leading slash.
// "/loans/7/return" gives "loans" and leaves "/7/return"; the last segment leaves `rest` empty.
// Only one slash is dropped per call, so a doubled slash yields an empty segment. The result is a
// view into the caller's text.
std::string_view next_segment(std::string_view& rest) {
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    const auto slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    return segment;
}

}  // namespace

std::span<const Route> routes() {
    // The table has static storage, so the span and pointers to its entries stay valid for the
    // life of the program.
    return kRoutes;
}

bool match_path(std::string_view pattern, std::string_view path, std::vector<std::string>& params) {
    // A failed try can leave some segments behind, so each call starts from an empty list. The
    // contents mean something only after a true result.
    params.clear();
    // One closing slash is forgiven: "/health/" matches "/health", but "/health//" does not. A
    // lone "/" is left as it is.
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    while (!pattern.empty() || !path.empty()) {
        // One side has run out before the other, so the segment counts differ: "/loans/7" does not
        // fit "/loans/{id}/return".
        if (pattern.empty() || path.empty()) return false;
        const std::string_view expected = next_segment(pattern);
        const std::string_view actual = next_segment(path);
        if (expected == "{id}") {
            // An empty id, as in "/loans//return", is no match, so the caller answers 404 or 405
            // and no handler sees it.
            if (actual.empty()) return false;
            // Copied as text in path order, without a check that it is a number; that is left to
            // the handler. "/books/12/copies/3/status" gives "12" and then "3", so a handler reads
            // the book at 0 and the copy at 1.
            params.emplace_back(actual);
        } else if (expected != actual) {
            return false;
        }
    }
    return true;
}

}  // namespace kawira::api
