#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "db/dashboard_repository.hpp"
#include "domain/calendar.hpp"

namespace kawira::api {

http::HttpResponse dashboard(RequestContext& context) {
    const db::LibraryFigures figures =
        db::library_figures(context.db, context.school_id(), domain::format_iso_date(domain::today_utc()));
    return envelope(json{{"total_books", figures.titles},
                         {"total_titles", figures.titles},
                         {"total_copies", figures.copies},
                         {"total_exemplars", figures.copies},
                         {"active_loans", figures.loans_out},
                         {"borrowed_count", figures.loans_out},
                         {"overdue_loans", figures.overdue_loans},
                         {"overdue_count", figures.overdue_loans},
                         {"total_fines_collected", figures.fines_collected},
                         {"unpaid_fines_total", figures.fines_unpaid},
                         {"total_members", figures.members}});
}

}  // namespace kawira::api
