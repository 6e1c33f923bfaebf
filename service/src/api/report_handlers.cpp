#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "model/ddc_standard.hpp"
#include "usecases/reports.hpp"

namespace kawira::api {

namespace {

// One entry per day of the last 30, oldest first, quiet days with zeros.
json daily_circulation(const domain::LibraryReport& report) {
    const auto& active = report.active_days;
    json series = json::array();
    auto next = active.begin();
    for (domain::Date day = report.first_day; day <= report.today; day += std::chrono::days(1)) {
        const std::string date = domain::format_iso_date(day);
        json entry{{"date", date}, {"loans", 0}, {"returns", 0}};
        if (next != active.end() && next->date == date) {
            entry["loans"] = next->loans;
            entry["returns"] = next->returns;
            ++next;
        }
        series.push_back(std::move(entry));
    }
    return series;
}

// The ten main classes in order, each with its loans.
json loans_by_ddc(const domain::LibraryReport& report) {
    const auto& counts = report.loans_by_main_class;
    json series = json::array();
    for (const domain::DdcEntry& entry : domain::standard_ddc_classes().first(10)) {
        const std::string main_class(entry.code);
        const auto count = counts.find(main_class);
        series.push_back(json{{"class", main_class},
                              {"label", std::string(entry.name)},
                              {"loans", count == counts.end() ? 0 : count->second}});
    }
    return series;
}

}  // namespace

http::HttpResponse dashboard(RequestContext& context) {
    const domain::LibraryReport report = domain::library_report(context.db, context.school_id());
    const domain::LibraryFigures& figures = report.figures;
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
                         {"total_members", figures.members},
                         {"daily_circulation", daily_circulation(report)},
                         {"loans_by_ddc", loans_by_ddc(report)}});
}

}  // namespace kawira::api
