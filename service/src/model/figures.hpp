#pragma once

#include <cstdint>
#include <string>

namespace kawira::domain {

struct LibraryFigures {
    std::int64_t titles = 0;
    std::int64_t copies = 0;
    std::int64_t loans_out = 0;
    std::int64_t overdue_loans = 0;
    std::int64_t fines_collected = 0;
    std::int64_t fines_unpaid = 0;
    std::int64_t members = 0;
};

struct CirculationDay {
    std::string date;  // YYYY-MM-DD
    std::int64_t loans = 0;
    std::int64_t returns = 0;
};

}  // namespace kawira::domain

namespace kawira::domain {

// What became of the loans lent in a report's period.
struct PeriodFigures {
    std::int64_t loans = 0;
    std::int64_t returned = 0;
    std::int64_t still_out = 0;
    std::int64_t overdue = 0;
    std::int64_t fines = 0;  // charged on those loans, paid or not
};

}  // namespace kawira::domain
