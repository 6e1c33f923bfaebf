/*
 * Fills a database with made-up library data: a small demo school when no school exists yet, or a
 * large one of a chosen size. Both paths insert the school, then titles, members, loans and borrow
 * requests, because later rows point at the ids of earlier ones. One SeededRandom is passed by
 * reference through these steps, so a draw added or removed in one changes the data of all that
 * follow. The small school lends and returns through the circulation use cases, while the large
 * one writes its loan records directly and builds indexes and derived tables afterwards. Each path
 * is a single transaction, committed last.
 */
#include "seed/demo_seed.hpp"

#include "storage/write_transaction.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <SQLiteCpp/Statement.h>

#include "model/ddc_standard.hpp"
#include "model/domain_error.hpp"
#include "model/library_settings.hpp"
#include "repositories/account_repository.hpp"
#include "repositories/book_repository.hpp"
#include "repositories/ddc_repository.hpp"
#include "repositories/loan_repository.hpp"
#include "repositories/member_repository.hpp"
#include "repositories/request_repository.hpp"
#include "security/secrets.hpp"
#include "seed/demo_words.hpp"
#include "storage/derived_schema.hpp"
#include "text/text.hpp"
#include "usecases/circulation.hpp"

namespace kawira::seed {
namespace {

// seed_loans and seed_requests draw title ids from 1 to this number, so they rely on seed_titles
// having filled a table that held no titles before.
constexpr std::int64_t kTitleCount = 400;
// Students are inserted before staff, so a member index below this number is a student. The three
// grades take 50 each; a count above 150 would index past kGrades.
constexpr std::int64_t kStudentCount = 150;
constexpr std::int64_t kStaffCount = 30;
// These two are numbers of attempts. A loan refused for want of a copy or quota is skipped, so
// fewer rows may come out.
constexpr std::int64_t kReturnedLoans = 90;
constexpr std::int64_t kActiveLoans = 45;

// SplitMix64: small, fast and the same on every platform, unlike the
// standard library's distributions.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    // The state only ever moves by a fixed step, with unsigned wrap-around, and the mixing is done
    // on a copy. A draw therefore depends on nothing but the seed and the number of draws before
    // it.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1. The bound must be above zero, since the remainder by zero is
    // undefined.
    std::int64_t below(std::int64_t bound) {
        return static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(bound));
    }
    // Costs one draw. The list must not be empty, because its size is the bound handed to below.
    template <typename Array>
    auto pick(const Array& items) -> decltype(items[0]) {
        return items[static_cast<std::size_t>(below(static_cast<std::int64_t>(items.size())))];
    }

private:
    std::uint64_t state_;
};

// The width is a minimum: 7 at width 3 gives "007", while 12345 at width 3 keeps all its digits.
std::string padded(std::int64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
    return text;
}

std::string with_topic(std::string_view pattern, std::string_view topic) {
    std::string text(pattern);
    // The pattern must contain "{}"; without it find returns npos and replace throws. Only the
    // first pair is filled.
    return text.replace(text.find("{}"), 2, topic);
}

// ISBN-13 in the Indonesian 978-602 range, with a valid check digit.
std::string isbn_for(std::int64_t serial) {
    // The first twelve digits. Serials that differ by a multiple of 1000000 give the same number.
    const std::string digits = "978602" + padded(serial % 1000000, 6);
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    // Serial 1000 gives the digits 978602001000 and the weighted sum 63, so the check digit is 7
    // and the result 978-602-0010-00-7. The outer remainder turns 10 into 0 when the sum is
    // already a multiple of ten.
    const int check = (10 - sum % 10) % 10;
    return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6, 4) + "-" + digits.substr(10, 2) +
           "-" + std::to_string(check);
}

// Spine label convention: class number, three letters of the author's last
// name in capitals, first letter of the title in lower case.
std::string call_number_for(std::string_view ddc_code, std::string_view author, std::string_view title) {
    // Takes what follows the last space, or the whole name when there is none. Characters that are
    // not letters are skipped, and a short surname gives fewer than three letters. Code 510, a
    // surname "Lestari" and a title "Dasar" give "510 LES d".
    std::string_view surname = author.substr(author.rfind(' ') == std::string_view::npos ? 0 : author.rfind(' ') + 1);
    std::string letters;
    for (char c : surname) {
        if (letters.size() == 3) break;
        if (std::isalpha(static_cast<unsigned char>(c)))
            letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The title must not be empty, because front has no defined result on an empty text.
    const char initial = static_cast<char>(std::tolower(static_cast<unsigned char>(title.front())));
    return std::string(ddc_code) + " " + letters + " " + std::string(1, initial);
}

// The part after the first @ of the administrator's login, so that the members' addresses share
// its domain. A login that is not an address falls back to a fixed domain.
std::string mail_domain(std::string_view login) {
    const auto at = login.find('@');
    return at == std::string_view::npos ? std::string("sekolah.sch.id") : std::string(login.substr(at + 1));
}

void seed_titles(SQLite::Database& db, std::int64_t school_id, SeededRandom& random) {
    std::int64_t serial = 0;
    // Used by both loops below. It draws the year, shelf and number of copies itself and raises
    // serial after the insert, so serial counts the titles of both loops and keeps their ISBNs
    // apart.
    const auto add = [&](std::string title, std::string author, std::string_view ddc_code, std::string publisher,
                         std::string category, std::size_t class_index) {
        domain::BookFields book;
        book.title = std::move(title);
        book.author = std::move(author);
        book.publisher = std::move(publisher);
        book.year_published = std::to_string(1995 + random.below(30));
        // Steps of 37 from 1000 stay at 15763 or below for 400 titles, well inside the six digits
        // that isbn_for keeps.
        book.isbn = isbn_for(1000 + serial * 37);
        book.ddc_code = std::string(ddc_code);
        book.call_number = call_number_for(ddc_code, book.author, book.title);
        book.category = std::move(category);
        // Each class has its own letter and eight shelves: class index 3 with a draw of 4 gives
        // "Rak D-05". A letter per class means that a class and its shelves cover the same titles.
        book.shelf_location =
            "Rak " + std::string(1, static_cast<char>('A' + class_index)) + "-" + padded(1 + random.below(8), 2);
        book.total_copies = 1 + random.below(4);
        db::insert_book(db, school_id, book);
        ++serial;
    };
    for (const auto& notable : words::kNotableBooks) {
        // The first digit of the main class, 0 to 9, is also the index into kClasses.
        const std::string main = domain::ddc_main_class(notable.ddc_code);
        const auto class_index = static_cast<std::size_t>(main.front() - '0');
        add(std::string(notable.title), std::string(notable.author), notable.ddc_code, std::string(notable.publisher),
            std::string(words::kClasses[class_index].category), class_index);
    }
    // Runs until the well-known books and the made-up titles together reach kTitleCount, so k ends
    // lower the more well-known books there are.
    for (std::int64_t k = 0; serial < kTitleCount; ++k) {
        const auto class_index = static_cast<std::size_t>(k % 10);
        const auto& topics = words::kClasses[class_index];
        const std::int64_t round = k / 10;
        const auto topic_index = static_cast<std::size_t>(round % 10);
        // For k = 123 the class is 3, the round 12, the topic 2 and the pattern (1 + 3) % 8 = 4.
        // Class, topic and pattern come together again only after 800 steps of k, more than this
        // loop takes.
        const auto pattern =
            words::kTitlePatterns[static_cast<std::size_t>((round / 10 + static_cast<std::int64_t>(class_index)) % 8)];
        add(with_topic(pattern, topics.topics[topic_index]),
            std::string(random.pick(words::kFirstNames)) + " " + std::string(random.pick(words::kLastNames)),
            topics.ddc_codes[topic_index % 4], std::string(random.pick(words::kPublishers)),
            std::string(topics.category), class_index);
    }
}

std::vector<std::int64_t> seed_members(SQLite::Database& db, std::int64_t school_id, std::string_view login,
                                       SeededRandom& random) {
    const std::string domain_name = mail_domain(login);
    std::vector<std::int64_t> ids;
    static constexpr std::array<std::string_view, 3> kGrades{"VII", "VIII", "IX"};
    for (std::int64_t i = 0; i < kStudentCount; ++i) {
        const auto first = words::kFirstNames[static_cast<std::size_t>(i % 24)];
        // The added i / 24 shifts the last name by one for each round of first names: student 1
        // gets last name 7, student 25 the same first name with last name 8. No pair of indexes
        // repeats among the 150 students.
        const auto last = words::kLastNames[static_cast<std::size_t>((i * 7 + i / 24) % 24)];
        db::MemberFields student;
        student.member_type = "student";
        student.name = std::string(first) + " " + std::string(last);
        student.email = domain::to_lower_ascii(first) + "." + domain::to_lower_ascii(last) + std::to_string(i + 1) +
                        "@siswa." + domain_name;
        // The step of 97 is wider than the random part of 0 to 89, so the numbers rise and cannot
        // collide: the first student ends at 0081234089 at most, the second starts at 0081234097.
        student.nisn = padded(81234000 + i * 97 + random.below(90), 10);
        student.nis = "2425" + padded(i + 1, 3);
        // Ten students to a section and five sections to a grade: i = 73 has grade index 1 and
        // section 23 / 10 = 2, which gives "VIII C".
        student.class_name = std::string(kGrades[static_cast<std::size_t>(i / 50)]) + " " +
                             std::string(1, static_cast<char>('A' + (i % 50) / 10));
        student.member_code = "SIS-" + padded(i + 1, 4);
        ids.push_back(db::insert_member(db, school_id, student));
    }
    for (std::int64_t i = 0; i < kStaffCount; ++i) {
        const auto first = words::kFirstNames[static_cast<std::size_t>((i * 5 + 3) % 24)];
        const auto last = words::kLastNames[static_cast<std::size_t>((i * 11 + 5) % 24)];
        db::MemberFields staff;
        staff.member_type = "employee";
        staff.name = std::string(first) + " " + std::string(last) + (i % 3 == 2 ? ", S.Kom." : ", S.Pd.");
        staff.email = domain::to_lower_ascii(first) + "." + domain::to_lower_ascii(last) + "@" + domain_name;
        const std::int64_t birth_year = 1968 + random.below(25);
        // Eighteen digits: a birth date, a year 24 to 29 years later with a month, a 1 or a 2, and
        // a three-digit number. Days stop at 28 so that the date exists in every month.
        staff.nip = std::to_string(birth_year) + padded(1 + random.below(12), 2) + padded(1 + random.below(28), 2) +
                    std::to_string(birth_year + 24 + random.below(6)) + padded(1 + random.below(12), 2) +
                    std::to_string(1 + i % 2) + padded(1 + random.below(20), 3);
        // Sixteen digits. The last four are 1000 + i, which keeps the numbers apart whatever the
        // eight random digits are.
        staff.nik = "3204" + padded(random.below(100000000), 8) + padded(1000 + i, 4);
        staff.job_title = std::string(words::kJobTitles[static_cast<std::size_t>(i % 14)]);
        staff.member_code = "PEG-" + padded(i + 1, 4);
        ids.push_back(db::insert_member(db, school_id, staff));
    }
    return ids;
}

// Fines paid at a return are taken by `operator_id`.
void seed_loans(SQLite::Database& db, std::int64_t school_id, std::int64_t operator_id,
                const std::vector<std::int64_t>& members, domain::Date today, SeededRandom& random) {
    const auto member_at = [&](std::int64_t index) { return members[static_cast<std::size_t>(index)]; };
    const auto is_student = [](std::int64_t index) { return index < kStudentCount; };
    // Returns the loan's id, or 0 when the rules of the use case refuse it. Only DomainError is
    // caught, so a database error still ends the seeding.
    const auto try_lend = [&](domain::LendRequest request) -> std::int64_t {
        try {
            return domain::lend_book_within(db, school_id, request);
        } catch (const domain::DomainError&) {
            return 0;  // no copy left or quota reached: the demo just skips that loan
        }
    };
    // Each loan is returned in the same turn it is made, so its copy and the member's quota are
    // free again before the loans that stay out are tried below.
    for (std::int64_t i = 0; i < kReturnedLoans; ++i) {
        const std::int64_t index = random.below(static_cast<std::int64_t>(members.size()));
        const std::int64_t days = is_student(index) ? 7 : 14;
        domain::LendRequest lend{member_at(index),
                                 1 + random.below(kTitleCount),
                                 std::nullopt,
                                 today - std::chrono::days(25 + random.below(60)),
                                 days,
                                 {},
                                 std::nullopt,
                                 {}};
        const std::int64_t loan_id = try_lend(lend);
        if (loan_id == 0) continue;
        domain::ReturnRequest back;
        // Kept 2 to days + 11 days, so some come back late: a student with a term of 7 days
        // returns after 18 at most. The longest case, 25 days for staff on a loan made 25 days
        // ago, lands on today, and min holds that limit should the ranges change.
        back.return_date = std::min(today, *lend.loan_date + std::chrono::days(2 + random.below(days + 10)));
        // Every ninth attempt, starting with the fifth, comes back damaged with an extra fine.
        if (i % 9 == 4) {
            back.condition = "minor_damage";
            back.extra_fine = 5000;
        }
        back.pay_now = random.below(10) < 6;
        back.operator_id = operator_id;
        domain::return_book_within(db, school_id, loan_id, back);
    }
    // Made 0 to 20 days ago and left open. Students have 7 days and staff 14, so some of these
    // loans are already overdue. A refused one is passed over, which is why the result is not
    // used.
    for (std::int64_t i = 0; i < kActiveLoans; ++i) {
        const std::int64_t index = random.below(static_cast<std::int64_t>(members.size()));
        domain::LendRequest lend{member_at(index),
                                 1 + random.below(kTitleCount),
                                 std::nullopt,
                                 today - std::chrono::days(random.below(21)),
                                 is_student(index) ? 7 : 14,
                                 {},
                                 std::nullopt,
                                 {}};
        try_lend(lend);
    }
}

void seed_requests(SQLite::Database& db, std::int64_t school_id, const std::vector<std::int64_t>& members,
                   std::int64_t first_title_id, std::int64_t title_count, domain::Date today, SeededRandom& random) {
    // A fixed mix and not a drawn one, so each status is present whatever the random numbers are:
    // ten pending, five approved, five rejected and four cancelled.
    static constexpr std::array<std::string_view, 24> kStatuses{
        "pending",  "pending",  "approved", "pending",   "rejected",  "pending",  "cancelled", "approved",
        "pending",  "rejected", "pending",  "approved",  "cancelled", "pending",  "rejected",  "pending",
        "approved", "pending",  "rejected", "cancelled", "approved",  "rejected", "cancelled", "pending"};
    for (std::size_t i = 0; i < kStatuses.size(); ++i) {
        // Each request falls on today or one of the 13 days before, between 07:00 and 14:59 UTC.
        // Title ids are taken as an unbroken run from first_title_id, so the titles must have been
        // inserted one after another.
        const domain::Date day = today - std::chrono::days(random.below(14));
        const std::string created_at = domain::format_iso_date(day) + "T" + padded(7 + random.below(8), 2) + ":" +
                                       padded(random.below(60), 2) + ":00Z";
        db::insert_request(
            db,
            db::NewBorrowRequest{
                school_id, members[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(members.size())))],
                first_title_id + random.below(title_count), std::string(random.pick(words::kRequestNotes)),
                std::string(kStatuses[i]), created_at});
    }
}

// A title of the large school as its loans need it.
struct ShelfTitle {
    std::int64_t id = 0;
    std::string title;
    std::string call_number;
    // seed_large_loans draws from this list by its size, so it must not be empty when the loans
    // are made.
    std::vector<db::FreeCopy> copies;
};

std::vector<ShelfTitle> seed_large_titles(SQLite::Database& db, std::int64_t school_id, std::int64_t count,
                                          SeededRandom& random) {
    std::vector<ShelfTitle> titles;
    titles.reserve(static_cast<std::size_t>(count));
    // Leads from a title's id to its place in the list, so that the copies of the whole school can
    // be read with one query and handed out afterwards.
    std::unordered_map<std::int64_t, std::size_t> index_of;
    for (std::int64_t k = 0; k < count; ++k) {
        domain::BookFields book;
        // Every 5 000th title is a well-known book, so a search for one of them finds only a few.
        const bool notable = k % 5000 == 4999;
        const auto& known = words::kNotableBooks[static_cast<std::size_t>((k / 5000) % 16)];
        // A well-known book goes to the class of its code's first digit; the others take the
        // classes in turn. The category and the shelf letter follow from this index in both cases.
        const auto class_index =
            notable ? static_cast<std::size_t>(known.ddc_code.front() - '0') : static_cast<std::size_t>(k % 10);
        const auto& topics = words::kClasses[class_index];
        if (notable) {
            book.title = std::string(known.title);
            book.author = std::string(known.author);
            book.publisher = std::string(known.publisher);
            book.ddc_code = std::string(known.ddc_code);
        } else {
            const auto topic_index = static_cast<std::size_t>((k / 10) % 10);
            const auto pattern = words::kTitlePatterns[static_cast<std::size_t>((k / 100) % 8)];
            // Class, topic and pattern repeat after 800 titles, and the volume number tells the
            // rounds apart. k = 1234 has class 4, topic 3, pattern 4 and volume 2, so its title
            // ends in " Jilid 2"; the first 800 carry no number.
            const std::int64_t volume = k / 800 + 1;
            book.title = with_topic(pattern, topics.topics[topic_index]) +
                         (volume > 1 ? " Jilid " + std::to_string(volume) : std::string());
            book.author =
                std::string(random.pick(words::kFirstNames)) + " " + std::string(random.pick(words::kLastNames));
            book.publisher = std::string(random.pick(words::kPublishers));
            book.ddc_code = std::string(topics.ddc_codes[topic_index % 4]);
        }
        book.year_published = std::to_string(1990 + random.below(35));
        book.isbn = isbn_for(200000 + k);
        book.call_number = call_number_for(book.ddc_code, book.author, book.title);
        book.category = std::string(topics.category);
        book.shelf_location =
            "Rak " + std::string(1, static_cast<char>('A' + class_index)) + "-" + padded(1 + random.below(40), 2);
        book.total_copies = 1 + random.below(4);
        const std::int64_t id = db::insert_book(db, school_id, book);
        index_of.emplace(id, titles.size());
        titles.push_back(ShelfTitle{id, book.title, book.call_number, {}});
    }
    // Copies are read back because the loans need their ids and barcodes. at throws for a title
    // that is not in the list, which would mean that the school already held titles.
    for (const auto& [title_id, copy] : db::school_copies(db, school_id)) {
        titles[index_of.at(title_id)].copies.push_back(copy);
    }
    return titles;
}

struct LargeMember {
    std::int64_t id = 0;
    bool student = true;
};

std::vector<LargeMember> seed_large_members(SQLite::Database& db, std::int64_t school_id, std::int64_t count,
                                            std::string_view login, SeededRandom& random) {
    const std::string domain_name = mail_domain(login);
    // One member in sixteen is staff, rounded down: 1600 members give 1500 students and 100 staff.
    // Students take the lower positions here too.
    const std::int64_t students = count - count / 16;
    std::vector<LargeMember> members;
    for (std::int64_t i = 0; i < count; ++i) {
        const bool student = i < students;
        // Names are drawn freely and will repeat in a large school, so the running numbers in the
        // address, the member code and the other ids are what tell members apart.
        const auto first = random.pick(words::kFirstNames);
        const auto last = random.pick(words::kLastNames);
        db::MemberFields member;
        member.name = std::string(first) + " " + std::string(last);
        if (student) {
            member.member_type = "student";
            member.email = domain::to_lower_ascii(first) + "." + domain::to_lower_ascii(last) + std::to_string(i + 1) +
                           "@siswa." + domain_name;
            member.nisn = padded(3100000000 + i, 10);
            member.nis = "26" + padded(i + 1, 5);
            // Neighbours go to different grades, and the letter moves on after every three
            // students, from A to L: i = 40 has grade index 1 and letter index 13 % 12 = 1, which
            // gives "VIII B".
            member.class_name = std::string(std::array{"VII", "VIII", "IX"}[static_cast<std::size_t>(i % 3)]) + " " +
                                std::string(1, static_cast<char>('A' + (i / 3) % 12));
            member.member_code = "SIS-B" + padded(i + 1, 5);
        } else {
            const std::int64_t staff = i - students;
            member.member_type = "employee";
            member.name += staff % 3 == 2 ? ", S.Kom." : ", S.Pd.";
            member.email = domain::to_lower_ascii(first) + "." + domain::to_lower_ascii(last) +
                           std::to_string(staff + 1) + "@" + domain_name;
            // A fixed start of 14 digits and a running number make 18 digits, as in the small
            // school, for up to 9000 staff.
            member.nip = "19800101200501" + padded(1000 + staff, 4);
            member.nik = "3204" + padded(500000000000 + staff, 12);
            member.job_title = std::string(words::kJobTitles[static_cast<std::size_t>(staff % 14)]);
            member.member_code = "PEG-B" + padded(staff + 1, 5);
        }
        members.push_back(LargeMember{db::insert_member(db, school_id, member), student});
    }
    return members;
}

// Five years of loans, spread evenly over the days. Most came back (some
// late, with fines mostly paid); a share of the last month's and a few older
// ones are still out, as the quotas and free copies allow.
void seed_large_loans(SQLite::Database& db, std::int64_t school_id, const std::vector<ShelfTitle>& titles,
                      const std::vector<LargeMember>& members, std::int64_t count, domain::Date today,
                      SeededRandom& random) {
    constexpr std::int64_t kDays = 5 * 365;
    const domain::LibrarySettings rules;
    // Open loans per member and the copies now out. These records bypass the lending use case, so
    // its quota and free-copy rules have to be kept here by hand.
    std::vector<std::int64_t> active(members.size(), 0);
    std::unordered_set<std::int64_t> copies_out;
    for (std::int64_t d = 0; d < kDays; ++d) {
        // Days run from the oldest, 1825 days ago, to yesterday, so loans are inserted in date
        // order and none is dated today.
        const domain::Date day = today - std::chrono::days(kDays - d);
        const std::int64_t age = kDays - d;
        const std::string loan_date = domain::format_iso_date(day);
        // The difference of two rounded-down running totals, so the days add up to exactly count
        // with no remainder lost. With 4000 loans the first five days get 2 each and the sixth
        // gets 3.
        const std::int64_t loans_today = count * (d + 1) / kDays - count * d / kDays;
        for (std::int64_t n = 0; n < loans_today; ++n) {
            const auto m = static_cast<std::size_t>(random.below(static_cast<std::int64_t>(members.size())));
            const ShelfTitle& title =
                titles[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(titles.size())))];
            // A title without copies would make the bound 0 here. Each title asks for at least one
            // copy when it is inserted.
            const db::FreeCopy& copy =
                title.copies[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(title.copies.size())))];
            const std::string type = members[m].student ? "student" : "employee";
            const std::int64_t loan_days = rules.loan_days_for(type);
            const db::NewLoan loan{
                school_id,    members[m].id, title.id,
                copy.id,      title.title,   title.call_number,
                copy.barcode, loan_date,     domain::format_iso_date(day + std::chrono::days(loan_days))};
            const std::int64_t roll = random.below(10000);
            // Out of 10000 rolls, 600 leave a loan of the last 30 days open, which is 6 percent;
            // for older ones up to a year it is 3, or 0.03 percent. Anything older has come back.
            const bool stays_out = (age <= 30 && roll < 600) || (age <= 365 && roll < 3);
            // The insert into copies_out stands last so that a copy is noted as out only once the
            // other tests have passed. When the quota is full or the copy is already out, the loan
            // is written as a returned one instead.
            if (stays_out && active[m] < rules.max_books_for(type) && copies_out.insert(copy.id).second) {
                ++active[m];
                db::insert_loan_record(db, loan, std::nullopt);
                // The loan record and the copy's status have to agree: the stock-take lists, for
                // one, look for a loan only when the copy itself says borrowed.
                db::set_copy_status(db, copy.id, "borrowed");
                continue;
            }
            // Usually back within the term or up to three days late: with a term of 7 days, 1 to
            // 10 days. One loan in fifty is kept up to 29 days longer, which gives the larger
            // fines.
            std::int64_t kept = 1 + random.below(loan_days + 3);
            if (random.below(50) == 0) kept += random.below(30);
            // Capped at today, since a loan made yesterday could otherwise come back in the
            // future.
            const domain::Date returned = std::min(today, day + std::chrono::days(kept));
            db::LoanClosing closing;
            closing.return_date = domain::format_iso_date(returned);
            closing.condition = random.below(50) == 0 ? "minor_damage" : "good";
            // Worked out from the due date and the return by the shared fine rule with default
            // settings, so the stored fines match what that rule gives.
            closing.late_fine =
                domain::late_fine(domain::days_between(day + std::chrono::days(loan_days), returned), rules);
            closing.extra_fine = closing.condition == "good" ? 0 : 5000;
            closing.paid = random.below(10) < 8;
            db::insert_loan_record(db, loan, closing);
        }
    }
}

// The secondary indexes of the tables the large school fills, dropped for
// the load: building each once from the finished table is far quicker than
// a million inserts at random places in it. Returns their definitions.
std::vector<std::string> drop_loaded_indexes(SQLite::Database& db) {
    std::vector<std::pair<std::string, std::string>> indexes;
    {
        // Indexes that SQLite makes for PRIMARY KEY and UNIQUE constraints have no sql text and
        // cannot be dropped. They are left out here and go on refusing duplicates during the load.
        SQLite::Statement query(db,
                                "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                                "tbl_name IN ('titles', 'copies', 'members', 'loans', 'borrow_requests')");
        while (query.executeStep())
            indexes.emplace_back(query.getColumn(0).getString(), query.getColumn(1).getString());
    }
    std::vector<std::string> definitions;
    // Dropped only after the query has ended, because SQLite does not drop an index while a
    // statement is still reading.
    for (const auto& [name, sql] : indexes) {
        db.exec("DROP INDEX \"" + name + "\"");
        definitions.push_back(sql);
    }
    return definitions;
}

// The school with its administrator and the first DDC classes, as both demo schools start.
std::int64_t insert_demo_school(SQLite::Database& db, const DemoAccount& account) {
    // Inserted first, as the operator and the classes carry its id. The API token is stored as its
    // digest and the password as its hash, so neither can be read back from the database.
    const std::int64_t school_id = db::insert_school(db, domain::School{0,
                                                                        std::string(account.school_code),
                                                                        std::string(account.school_name),
                                                                        security::token_digest(account.api_token),
                                                                        {}});
    domain::Operator admin;
    admin.school_id = school_id;
    admin.name = "Administrator Perpustakaan";
    admin.email = std::string(account.login);
    admin.username = "admin";
    admin.password_hash = security::hash_password(account.password);
    admin.role = "admin";
    db::insert_operator(db, admin);
    db::insert_missing_ddc_classes(db, school_id, domain::standard_ddc_classes().first(10));
    return school_id;
}

}  // namespace

bool seed_demo_library(SQLite::Database& db, const DemoAccount& account, domain::Date today) {
    db::WriteTransaction transaction(db);
    // Tested inside the transaction, so the answer still holds when the inserts start. A database
    // with any school is left as it is.
    if (db::count_schools(db) > 0) return false;

    const std::int64_t school_id = insert_demo_school(db, account);

    // A fixed seed, so that the generator gives the same sequence of draws on each run.
    SeededRandom random(0x4B415749524131ULL);
    seed_titles(db, school_id, random);
    const std::vector<std::int64_t> members = seed_members(db, school_id, account.login, random);
    // The fines paid at a return need an operator, so the administrator is looked up again by the
    // login insert_demo_school has just stored.
    const std::int64_t admin_id = db::find_operator_by_login(db, school_id, std::string(account.login))->id;
    seed_loans(db, school_id, admin_id, members, today, random);
    // The 1 stands for the first title's id; seed_loans makes the same assumption that the titles
    // have the ids 1 to kTitleCount.
    seed_requests(db, school_id, members, 1, kTitleCount, today, random);
    transaction.commit();
    return true;
}

}  // namespace kawira::seed

namespace kawira::seed {

namespace {

// The whole large school is one transaction: its pages stay in memory until
// the commit instead of being spilled and read back. Its references are to
// rows it has just written, so they are not looked up once more each. The
// connection gets its own settings back afterwards, also when seeding fails
// (declared before the transaction, so restored after it has ended).
class BulkLoadSettings {
public:
    // The old values are read in the initialisers, which run before the body changes them. It must
    // be built outside a transaction, because SQLite ignores a change of foreign_keys inside one.
    explicit BulkLoadSettings(SQLite::Database& db)
        : db_(db),
          cache_size_(db.execAndGet("PRAGMA cache_size").getInt64()),
          foreign_keys_(db.execAndGet("PRAGMA foreign_keys").getInt() != 0) {
        // A negative cache size is counted in KiB, so this allows up to 1 GiB of pages.
        db.exec("PRAGMA cache_size = -1048576");
        db.exec("PRAGMA foreign_keys = OFF");
    }
    BulkLoadSettings(const BulkLoadSettings&) = delete;
    BulkLoadSettings& operator=(const BulkLoadSettings&) = delete;
    ~BulkLoadSettings() {
        // Neither can fail outside a transaction; a destructor could not report it anyway.
        db_.tryExec("PRAGMA cache_size = " + std::to_string(cache_size_));
        // Takes effect only once the transaction has ended, which the order of declaration in
        // seed_large_school ensures.
        db_.tryExec(foreign_keys_ ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
    }

private:
    SQLite::Database& db_;
    std::int64_t cache_size_;
    bool foreign_keys_;
};

}  // namespace

// Scales members and loans in step with the titles. The product is formed before the division, so
// a ratio below one is not rounded down to zero. At least 32 members are kept, which gives 30
// students and 2 staff.
LargeSchoolSize large_school_of_titles(std::int64_t titles) {
    const LargeSchoolSize full;
    return LargeSchoolSize{titles, std::max<std::int64_t>(32, titles * full.members / full.titles),
                           titles * full.loans / full.titles};
}

// The suffix gives the large school a code of its own, so it can stand beside the demo school in
// one database.
std::string large_school_code(std::string_view demo_code) {
    return std::string(demo_code) + "-BESAR";
}

void seed_large_school(SQLite::Database& db, const DemoAccount& account, domain::Date today,
                       const LargeSchoolSize& size) {
    // Must stay above the transaction: locals are destroyed in reverse order, so the settings come
    // back after the transaction is over.
    const BulkLoadSettings bulk_load(db);
    db::WriteTransaction transaction(db);
    // Loaded without the search tables, figures and secondary indexes, which
    // are then built from the data in one pass each.
    db::drop_derived_schema(db);
    // The drops belong to the transaction, as SQLite undoes schema changes on a rollback just as
    // it does rows.
    const std::vector<std::string> indexes = drop_loaded_indexes(db);
    const std::int64_t school_id = insert_demo_school(db, account);

    SeededRandom random(0x4B41574952414CULL);
    const std::vector<ShelfTitle> titles = seed_large_titles(db, school_id, size.titles, random);
    const std::vector<LargeMember> members = seed_large_members(db, school_id, size.members, account.login, random);
    seed_large_loans(db, school_id, titles, members, size.loans, today, random);
    std::vector<std::int64_t> member_ids;
    for (const LargeMember& member : members) member_ids.push_back(member.id);
    // Needs at least one title, and ids without gaps from the first title on, as seed_requests
    // adds a draw to the first id.
    seed_requests(db, school_id, member_ids, titles.front().id, static_cast<std::int64_t>(titles.size()), today,
                  random);
    // Runs the saved CREATE INDEX texts. A unique index fails here if the loaded rows contain
    // duplicates, and the exception then keeps the commit from being reached.
    for (const std::string& index : indexes) db.exec(index);
    db::create_derived_schema(db);
    // The checkpoint below has to wait for this, because SQLite cannot run one while the
    // connection's own write transaction is open.
    transaction.commit();
    // Copied into the database file at once, so that reads do not go
    // through a WAL as large as the database.
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

}  // namespace kawira::seed
