// The scan routes' JSON side by side: reading the bodies the desk sends
// (scan member, scan book, lend, return) and writing the answers the service
// gives them, with the service's own reader (RapidJSON) and writer (its own
// text writer) and with the others: nlohmann for both, RapidJSON's writer,
// simdjson's two readers (it writes nothing). Every writer's answer is
// compared with the service's before anything is timed, so each one writes
// the same bytes; every reader reads the same values.
//
//   build/bench_service_json [--benchmark_repetitions=5 ...]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "api/envelope.hpp"
#include "api/json_body.hpp"
#include "api/wire_records.hpp"
#include "model/library_records.hpp"
#include "model/member_card.hpp"

namespace {

using namespace kawira;
using nlohmann::json;

// ---- the bodies, as bench/service/*.lua and the desk send them ----------

const std::string kScanMemberBody =
    R"({"qr_content":"2425017","qr_code":"2425017","member_identifier":"2425017","identifier":"2425017",)"
    R"("code":"2425017","nis":"2425017","nisn":"2425017","nip":"2425017"})";
// Holds the first four keys of kBookCodeKeys and neither isbn nor call_number, so a scan of this
// body yields four equal codes and also times two keys that miss.
const std::string kScanBookBody =
    R"({"qr_content":"INV-000417","barcode":"INV-000417","book_identifier":"INV-000417","code":"INV-000417"})";
// borrower_type is present but empty, so it must come back as an empty string and not as nullopt;
// the lend check in same_everywhere can tell the two apart.
const std::string kLendBody =
    R"({"borrower_type":"","borrower_id":42,"book_id":117,"loan_date":"2027-01-03","loan_days":7,)"
    R"("copy_barcode":"INV-000417","request_key":"desk-7f3a9c1e-0b2d-4e55-9a61-3c8d2f10ab42"})";
// The keys stand in another order than read_return asks for them, so a reader that walks the body
// forward has to wrap around to find return_date after fine_amount.
const std::string kReturnBody = R"({"return_date":"2027-01-03","pay_now":true,"condition":"good","fine_amount":0,)"
                                R"("request_key":"desk-1c2e3f40-5a6b-4c7d-8e9f-a0b1c2d3e4f5"})";

// read_scan looks the keys up in this order, which is also the order of the codes it returns.
// kScanMemberBody has eight of the ten; nik and member_code are lookups that find nothing.
constexpr const char* kMemberCodeKeys[] = {
    "qr_content", "qr_code", "member_identifier", "identifier", "code", "nisn", "nis", "nip", "nik", "member_code"};
constexpr const char* kBookCodeKeys[] = {"qr_content", "barcode", "book_identifier", "code", "isbn", "call_number"};

// What the handlers take from each body.
struct ScanRead {
    // One entry for each key that held a string or an integer, in the order of the key list. Equal
    // codes are kept, so the member body gives "2425017" eight times.
    std::vector<std::string> codes;
    std::optional<std::string> school_id;
};
struct LendRead {
    // An absent field stays nullopt, which keeps it apart from a sent 0 or empty string.
    std::optional<std::int64_t> member_id, title_id, loan_days;
    std::optional<std::string> member_type, loan_date, copy_barcode, request_key;
};
struct ReturnRead {
    std::optional<std::string> condition, return_date, request_key;
    std::optional<std::int64_t> fine_amount;
    std::optional<bool> pay_now;
};

// Reads a parsed body through Fields: text(key), integer(key), boolean(key),
// each nullopt when absent (or of another type, which the service refuses).
template <typename Fields, std::size_t N>
ScanRead read_scan(Fields& fields, const char* const (&keys)[N]) {
    // The key list is taken as a reference to an array, so its length N is deduced and the loop
    // needs no count or end marker.
    ScanRead read;
    for (const char* key : keys) {
        // A string is tried first and an integer second, so a code sent as the number 2425017
        // gives the same "2425017" as the quoted one. A key that is absent, or holds a fraction, a
        // boolean or null, costs both lookups and adds nothing.
        if (auto text = fields.text(key)) {
            read.codes.push_back(std::move(*text));
        } else if (auto number = fields.integer(key)) {
            read.codes.push_back(std::to_string(*number));
        }
    }
    // Neither scan body carries school_id, so this lookup runs through the whole object and gives
    // nullopt.
    read.school_id = fields.text("school_id");
    return read;
}

// Fields is taken by non-const reference because SimdFields moves its position in the document
// with each lookup; the other adapters would also work as const.
template <typename Fields>
LendRead read_lend(Fields& fields) {
    LendRead read;
    read.member_id = fields.integer("borrower_id");
    read.title_id = fields.integer("book_id");
    read.member_type = fields.text("borrower_type");
    read.loan_date = fields.text("loan_date");
    read.loan_days = fields.integer("loan_days");
    read.copy_barcode = fields.text("copy_barcode");
    read.request_key = fields.text("request_key");
    return read;
}

template <typename Fields>
ReturnRead read_return(Fields& fields) {
    // The result owns its strings, so it stays valid after the parsed document behind fields is
    // gone. The other two read functions rely on the same rule.
    ReturnRead read;
    read.condition = fields.text("condition");
    read.fine_amount = fields.integer("fine_amount");
    read.return_date = fields.text("return_date");
    read.pay_now = fields.boolean("pay_now");
    read.request_key = fields.text("request_key");
    return read;
}

// nlohmann's tree, as the service's flat reader and nlohmann's parser give it.
struct NlohmannFields {
    // Borrowed, not copied: the tree must outlive this adapter. read_nlohmann keeps it in a local
    // until the read has returned.
    const json& body;
    std::optional<std::string> text(const char* key) const {
        // find reports a missing key as end(). The const operator[] may not be used here, since
        // nlohmann leaves its behaviour undefined for a key that is absent.
        const auto it = body.find(key);
        if (it == body.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    }
    std::optional<std::int64_t> integer(const char* key) const {
        const auto it = body.find(key);
        // True for both of nlohmann's integer kinds. The parser stores a non-negative number such
        // as 42 as unsigned, so a test for signed integers alone would not be enough. A value
        // written as 7.0 is a float and gives nullopt.
        if (it == body.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<std::int64_t>();
    }
    std::optional<bool> boolean(const char* key) const {
        const auto it = body.find(key);
        if (it == body.end() || !it->is_boolean()) return std::nullopt;
        return it->get<bool>();
    }
};

// The service's own reader (RapidJSON's document, the last of a repeated key).
struct ServiceFields {
    // Borrowed from read_service, whose parsed body has to stay alive while values found in it are
    // being read.
    const api::RequestBody& body;
    std::optional<std::string> text(const char* key) const {
        const rapidjson::Value* value = body.find(key);
        // The type is tested before the value is taken, because RapidJSON's getters assert the
        // type and do not convert.
        if (value == nullptr || !value->IsString()) return std::nullopt;
        return api::string_of(*value);
    }
    std::optional<std::int64_t> integer(const char* key) const {
        const rapidjson::Value* value = body.find(key);
        // IsInt64 holds for whole numbers that fit a signed 64-bit integer. A number written with
        // a fraction, such as 7.0, is stored as a double and gives nullopt.
        if (value == nullptr || !value->IsInt64()) return std::nullopt;
        return value->GetInt64();
    }
    std::optional<bool> boolean(const char* key) const {
        const rapidjson::Value* value = body.find(key);
        if (value == nullptr || !value->IsBool()) return std::nullopt;
        return value->GetBool();
    }
};

// The object is a light view into the parser's own memory, so it is valid until that parser parses
// again or is destroyed. Lookups leave it unchanged and may come in any order.
struct SimdDomFields {
    simdjson::dom::object object;
    std::optional<std::string> text(const char* key) const {
        std::string_view value;
        // simdjson carries an error along the chain: a missing key fails in object[key], a wrong
        // type in get_string, and both arrive at this one comparison.
        if (object[key].get_string().get(value) != simdjson::SUCCESS) return std::nullopt;
        // The view points into the parser's string buffer, which the next parse overwrites, so the
        // text is copied out.
        return std::string(value);
    }
    std::optional<std::int64_t> integer(const char* key) const {
        std::int64_t value = 0;
        if (object[key].get_int64().get(value) != simdjson::SUCCESS) return std::nullopt;
        return value;
    }
    std::optional<bool> boolean(const char* key) const {
        bool value = false;
        if (object[key].get_bool().get(value) != simdjson::SUCCESS) return std::nullopt;
        return value;
    }
};

// Lookups move the position shared with the document, so the methods are not const, and values are
// decoded when they are asked for rather than beforehand.
struct SimdFields {
    simdjson::ondemand::object object;
    std::optional<std::string> text(const char* key) {
        std::string_view value;
        // The search starts after the last field read and wraps around to the front if needed.
        // Keys asked for in body order are therefore cheap, while an absent key costs a full
        // round. Plain find_field would miss fields that lie behind the current position.
        if (object.find_field_unordered(key).get_string().get(value) != simdjson::SUCCESS) return std::nullopt;
        // Unescaped text lives in the parser's buffer, which is reused for the next document,
        // hence the copy.
        return std::string(value);
    }
    std::optional<std::int64_t> integer(const char* key) {
        std::int64_t value = 0;
        if (object.find_field_unordered(key).get_int64().get(value) != simdjson::SUCCESS) return std::nullopt;
        return value;
    }
    std::optional<bool> boolean(const char* key) {
        bool value = false;
        if (object.find_field_unordered(key).get_bool().get(value) != simdjson::SUCCESS) return std::nullopt;
        return value;
    }
};

// Each library reads one body into what the handler takes from it.
template <typename Read>
auto read_service(const std::string& body, Read read) {
    // Must be a named local: ServiceFields holds a reference to it while read runs. The returned
    // struct owns its data, so the body can be destroyed on return.
    const api::RequestBody parsed = api::RequestBody::parse(body);
    ServiceFields fields{parsed};
    return read(fields);
}

template <typename Read>
auto read_nlohmann(const std::string& body, Read read) {
    // Builds the full tree, including fields nobody asks for, and throws on malformed text.
    const json parsed = json::parse(body);
    NlohmannFields fields{parsed};
    return read(fields);
}

// The DOM parser validates the whole body; on demand reads only what is asked.
template <typename Read>
auto read_simdjson_dom(const std::string& body, Read read) {
    // Being inside a template, this is one parser per thread and per Read type. Its buffers are
    // kept between calls, so repeated runs reuse them and do not time their allocation.
    thread_local simdjson::dom::parser parser;
    // simdjson may read some bytes past the end of its input, so the body is copied into a buffer
    // with that padding. The copy happens on each call and is part of the time measured.
    const simdjson::padded_string padded(body);
    simdjson::dom::object object;
    // The bodies are constants in this program, so a parse error or a body that is not an object
    // means the benchmark itself is broken, and there is no result worth returning.
    if (parser.parse(padded).get_object().get(object) != simdjson::SUCCESS) std::abort();
    SimdDomFields fields{object};
    return read(fields);
}

template <typename Read>
auto read_simdjson_ondemand(const std::string& body, Read read) {
    // One parser per thread, as a server would keep it; the body is copied
    // into padded memory, as the request arrives in a plain string.
    thread_local simdjson::ondemand::parser parser;
    // Must outlive document and fields, because on demand goes back to these bytes at each lookup.
    const simdjson::padded_string padded(body);
    // Naming the type instead of using auto turns simdjson's result into a document here, which
    // throws if iterate failed. The document has to stay in place while the object taken from it
    // is in use.
    simdjson::ondemand::document document = parser.iterate(padded);
    SimdFields fields{document.get_object()};
    return read(fields);
}

// A function template cannot be passed as an argument before its types are known. These generic
// lambdas can, and each reader then instantiates them with its own Fields type.
const auto kScanMember = [](auto& fields) { return read_scan(fields, kMemberCodeKeys); };
const auto kScanBook = [](auto& fields) { return read_scan(fields, kBookCodeKeys); };
const auto kLend = [](auto& fields) { return read_lend(fields); };
const auto kReturn = [](auto& fields) { return read_return(fields); };

// ---- the records the answers carry --------------------------------------

domain::Member sample_member() {
    domain::Member member;
    member.id = 42;
    member.card = {"student", "0098765432", "2425017", "", "", "AGT-2425017"};
    member.name = "Putu Ayu Wulandari";
    member.email = "putu.ayu@siswa.smpn3-wangkara.sch.id";
    member.class_name = "VIII B";
    member.photo_url = "";
    // Set by hand to agree with the three loans in Answers; nothing counts them.
    member.active_loans_count = 3;
    member.unpaid_fines_total = 2500;
    return member;
}

// The id makes the loans differ: id 4 gives title 104, copy INV-000304 and a request key ending in
// 14. Ids from 0 to 89 keep these values at the same length, so the answers stay comparable in
// size.
domain::Loan sample_loan(std::int64_t id, const domain::Member& member) {
    domain::Loan loan;
    loan.id = id;
    loan.title_id = 100 + id;
    loan.book_title = "Laskar Pelangi: Edisi Sekolah";
    loan.call_number = "899.221 HIR l";
    loan.copy_barcode = "INV-000" + std::to_string(300 + id);
    loan.member_id = member.id;
    loan.member_name = member.name;
    loan.member_card = member.card;
    loan.loan_date = "2026-12-28";
    loan.due_date = "2027-01-04";
    loan.status = "borrowed";
    loan.request_key = "desk-7f3a9c1e-0b2d-4e55-9a61-3c8d2f10ab" + std::to_string(10 + id);
    return loan;
}

domain::Loan returned_loan(const domain::Member& member) {
    // Starts as loan 7, with title 107 and copy INV-000307, and then overwrites what a return
    // changes. The fines are fixed sample values, not worked out from the dates.
    domain::Loan loan = sample_loan(7, member);
    loan.return_date = "2027-01-03";
    loan.status = "returned";
    loan.condition = "good";
    loan.late_fine = 500;
    loan.fine_amount = 500;
    loan.fine_paid = true;
    return loan;
}

domain::Book sample_book() {
    domain::Book book;
    book.id = 117;
    book.title = "Sejarah Nusantara untuk SMP Kelas VIII";
    book.author = "Tim Penulis Wangkara";
    book.publisher = "Penerbit Pelita Ilmu";
    book.year_published = "2021";
    book.isbn = "978-602-1234-56-7";
    book.call_number = "959.8 TIM s";
    book.ddc_code = "959.8";
    book.category = "Sejarah";
    book.shelf_location = "Rak 9B";
    book.total_copies = 4;
    book.ddc_class = "900";
    book.ddc_class_name = "Sejarah dan Geografi";
    book.barcode = "BK-00117";
    book.qr_code = "KAWIRA-BK-00117";
    book.available_copies = 3;
    return book;
}

// The barcode is the one kScanBookBody sends. The fields not set here keep their defaults and are
// still written by scanned_copy_object.
domain::BookCopy sample_copy() {
    domain::BookCopy copy;
    copy.id = 417;
    copy.barcode = "INV-000417";
    copy.status = "available";
    return copy;
}

// Members are initialised in the order they are declared, and the loans copy from member, so
// member has to stay first.
struct Answers {
    domain::Member member = sample_member();
    std::vector<domain::Loan> loans{sample_loan(1, member), sample_loan(2, member), sample_loan(3, member)};
    domain::Book book = sample_book();
    domain::BookCopy copy = sample_copy();
    domain::Loan lent = sample_loan(4, member);
    domain::Loan returned = returned_loan(member);
};

// Built once, on the first call, which comes from same_everywhere before the timing starts. The
// benchmarks then share the same constant records and do not time building them.
const Answers& answers() {
    static const Answers records;
    return records;
}

// ---- the service's writer: the answers' own record functions ----------

std::string service_scan_member(const Answers& a) {
    // scan_member_answer repeats these arguments as literals: a null reason, 7, 3 and an empty
    // list. A change here needs the same change there, or same_everywhere fails and nothing is
    // timed.
    return api::envelope(api::scanned_member_record(a.member, a.loans, std::nullopt, 7, 3, {}, {}),
                         "Anggota ditemukan.")
        .body;
}

std::string service_scan_book(const Answers& a) {
    return api::envelope(api::scanned_book_record(a.book, a.copy, {}, 0), "Buku ditemukan.").body;
}

std::string service_loan(const domain::Loan& loan, const char* message) {
    // Serves both the lend and the return answer. The message has to match the one in kLendAnswer
    // or kReturnAnswer byte for byte.
    return api::envelope(api::wire_record(loan), message).body;
}

// ---- the same answers through a library's writer ------------------------
// The fields go out sorted by their bytes, as the service writes them.

template <typename Sink, typename Value>
void field(Sink& sink, std::string_view key, const Value& value) {
    // The sink picks its overload by type: 64-bit integer, bool or text. A bare string literal
    // would become a bool, because pointer to bool ranks above the conversion to string_view, so
    // texts must arrive as std::string or string_view.
    sink.key(key);
    sink.value(value);
}

// More specialised than the overload above, so the compiler prefers it for optionals. An empty
// optional still writes its key, with null, and is not left out.
template <typename Sink, typename Value>
void field(Sink& sink, std::string_view key, const std::optional<Value>& value) {
    sink.key(key);
    if (value) {
        sink.value(*value);
    } else {
        sink.null();
    }
}

template <typename Sink>
void loan_object(Sink& s, const domain::Loan& loan) {
    // Worked out once because it goes out twice, as borrower_identifier and as the identifier
    // inside member.
    const std::string card_code = domain::card_code(loan.member_card);
    const std::string& member_type = loan.member_card.member_type;
    const std::string& member_code = loan.member_card.member_code;
    s.start_object();
    // The order of these calls is the order of the bytes for RapidSink, which does not sort.
    // NlohmannSink's objects sort their keys themselves, so a field put in the wrong place shows
    // up in the rapidjson checks but not in the nlohmann ones.
    field(s, "additional_fine", loan.extra_fine);
    // A shorter key sorts before a longer one that starts with it, so book comes before book_id,
    // and member before member_code. The nested object is sorted on its own.
    s.key("book");
    s.start_object();
    field(s, "barcode", loan.copy_barcode);
    field(s, "call_number", loan.call_number);
    field(s, "id", loan.title_id);
    field(s, "title", loan.book_title);
    s.end_object();
    field(s, "book_id", loan.title_id);
    field(s, "book_title", loan.book_title);
    field(s, "borrower_id", loan.member_id);
    field(s, "borrower_identifier", card_code);
    field(s, "borrower_type", member_type);
    field(s, "call_number", loan.call_number);
    field(s, "condition", loan.condition);
    field(s, "copy_barcode", loan.copy_barcode);
    field(s, "days_late", loan.days_late);
    field(s, "due_date", loan.due_date);
    field(s, "fine_accrued", loan.fine_accrued);
    field(s, "fine_amount", loan.fine_amount);
    field(s, "fine_paid", loan.fine_paid);
    field(s, "id", loan.id);
    field(s, "is_overdue", loan.is_overdue);
    field(s, "late_fine", loan.late_fine);
    field(s, "loan_date", loan.loan_date);
    s.key("member");
    s.start_object();
    field(s, "id", loan.member_id);
    field(s, "identifier", card_code);
    field(s, "member_code", member_code);
    field(s, "member_type", member_type);
    field(s, "name", loan.member_name);
    s.end_object();
    field(s, "member_code", member_code);
    field(s, "member_id", loan.member_id);
    field(s, "member_name", loan.member_name);
    field(s, "member_type", member_type);
    field(s, "request_key", loan.request_key);
    field(s, "return_date", loan.return_date);
    field(s, "status", loan.status);
    s.end_object();
}

template <typename Sink>
void desk_member_object(Sink& s, const domain::Member& member) {
    const domain::MemberCard& card = member.card;
    const bool student = card.member_type == "student";
    s.start_object();
    field(s, "active_loans_count", member.active_loans_count);
    field(s, "borrower_id", member.id);
    field(s, "borrower_type", card.member_type);
    field(s, "class_name", member.class_name);
    // Students get their class here and other member types their job title; position below gets
    // the job title in both cases.
    field(s, "class_or_position", student ? member.class_name : member.job_title);
    field(s, "email", member.email);
    field(s, "id", member.id);
    // Comes from card_number, whereas loan_object uses card_code for its identifiers; the two
    // calls should not be swapped or merged without running the comparison.
    field(s, "identifier", domain::card_number(card));
    field(s, "job_title", member.job_title);
    field(s, "member_code", card.member_code);
    field(s, "member_type", card.member_type);
    field(s, "name", member.name);
    field(s, "nik", card.nik);
    field(s, "nip", card.nip);
    field(s, "nis", card.nis);
    field(s, "nisn", card.nisn);
    field(s, "photo_url", member.photo_url);
    field(s, "position", member.job_title);
    field(s, "type", card.member_type);
    field(s, "unpaid_fines_total", member.unpaid_fines_total);
    s.end_object();
}

// The copy's barcode is passed in separately because the book has its own: the sample writes
// BK-00117 as barcode and INV-000417 as copy_barcode.
template <typename Sink>
void scanned_book_object(Sink& s, const domain::Book& book, const std::string& copy_barcode) {
    s.start_object();
    field(s, "author", book.author);
    field(s, "available_copies", book.available_copies);
    field(s, "barcode", book.barcode);
    field(s, "book_id", book.id);
    field(s, "call_number", book.call_number);
    field(s, "category", book.category);
    field(s, "copy_barcode", copy_barcode);
    field(s, "ddc_class", book.ddc_class);
    field(s, "ddc_class_name", book.ddc_class_name);
    field(s, "ddc_code", book.ddc_code);
    field(s, "id", book.id);
    field(s, "isbn", book.isbn);
    field(s, "publisher", book.publisher);
    field(s, "qr_code", book.qr_code);
    field(s, "shelf_location", book.shelf_location);
    field(s, "title", book.title);
    field(s, "total_copies", book.total_copies);
    field(s, "year_published", book.year_published);
    s.end_object();
}

template <typename Sink>
void scanned_copy_object(Sink& s, const domain::BookCopy& copy) {
    s.start_object();
    field(s, "barcode", copy.barcode);
    field(s, "borrower_class", copy.borrower_class);
    field(s, "borrower_name", copy.borrower_name);
    field(s, "due_date", copy.due_date);
    field(s, "status", copy.status);
    s.end_object();
}

// data must write exactly one complete value, since its key is already out. The message is a
// string_view parameter so that callers can pass literals without them reaching the bool overload.
template <typename Sink, typename Data>
void envelope_object(Sink& s, std::string_view message, Data data) {
    s.start_object();
    s.key("data");
    data(s);
    field(s, "message", message);
    s.end_object();
}

template <typename Sink>
void scan_member_answer(Sink& sink, const Answers& a) {
    envelope_object(sink, "Anggota ditemukan.", [&](Sink& s) {
        s.start_object();
        s.key("active_loans");
        s.start_array();
        for (const domain::Loan& loan : a.loans) loan_object(s, loan);
        s.end_array();
        // A typed empty optional selects the overload of field that writes null.
        field(s, "lending_blocked_reason", std::optional<std::string>());
        s.key("member");
        desk_member_object(s, a.member);
        s.key("policy");
        s.start_object();
        s.key("closed_days");
        // Opening and closing at once gives []. Without this pair the key would have no value and
        // the output would not be valid JSON.
        s.start_array();
        s.end_array();
        // The type is spelled out because a plain int converts equally well to std::int64_t and to
        // bool, and the call to value would be ambiguous.
        field(s, "loan_duration_days", std::int64_t{7});
        field(s, "max_borrow_books", std::int64_t{3});
        s.end_object();
        s.end_object();
    });
}

template <typename Sink>
void scan_book_answer(Sink& sink, const Answers& a) {
    envelope_object(sink, "Buku ditemukan.", [&](Sink& s) {
        s.start_object();
        s.key("book");
        // The same copy barcode goes out three times: inside book, inside copy and at the top
        // level.
        scanned_book_object(s, a.book, a.copy.barcode);
        s.key("copy");
        scanned_copy_object(s, a.copy);
        field(s, "copy_barcode", a.copy.barcode);
        s.end_object();
    });
}

template <typename Sink>
void loan_answer(Sink& sink, const domain::Loan& loan, std::string_view message) {
    envelope_object(sink, message, [&](Sink& s) { loan_object(s, loan); });
}

// RapidJSON's Writer into its StringBuffer; the answer's body is a std::string.
class RapidSink {
public:
    // Room for the largest answer here from the start, so the buffer never grows.
    RapidSink() : buffer_(nullptr, 8192), writer_(buffer_) {}
    void start_object() { writer_.StartObject(); }
    void end_object() { writer_.EndObject(); }
    void start_array() { writer_.StartArray(); }
    void end_array() { writer_.EndArray(); }
    // The length is passed along because a string_view need not end in a null character.
    void key(std::string_view key) { writer_.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }
    void value(std::int64_t number) { writer_.Int64(number); }
    void value(bool flag) { writer_.Bool(flag); }
    void value(std::string_view text) { writer_.String(text.data(), static_cast<rapidjson::SizeType>(text.size())); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void null() { writer_.Null(); }
    // Copies the text out, so the result survives the sink and the copy is part of the measured
    // time.
    std::string text() const { return std::string(buffer_.GetString(), buffer_.GetSize()); }

private:
    // Must be declared before writer_, which is constructed with a reference to it.
    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

// An nlohmann tree built node by node, as the settings and report answers
// build theirs, then written.
class NlohmannSink {
public:
    void start_object() { open(json::object()); }
    // The container already sits in the tree, so closing it just drops the pointer and makes its
    // parent the target again.
    void end_object() { open_.pop_back(); }
    void start_array() { open(json::array()); }
    void end_array() { open_.pop_back(); }
    // Kept until the next place call. A nested container uses up its key when it is opened, before
    // the keys inside it overwrite this one.
    void key(std::string_view key) { key_ = key; }
    void value(std::int64_t number) { place(number); }
    void value(bool flag) { place(flag); }
    void value(std::string_view text) { place(std::string(text)); }
    void value(const std::string& text) { place(text); }
    void null() { place(nullptr); }
    const json& root() const { return root_; }

private:
    // Puts a value where the writer currently stands: as the root if nothing is open, at the end
    // of an open array, or under key_ in an open object. It returns the stored node, not the
    // argument, because open needs the address inside the tree.
    json& place(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        // Storing under a key that is already there replaces the earlier value.
        return parent[key_] = std::move(value);
    }
    // The empty container is stored first and filled in place through the pointer, so a finished
    // subtree is not copied into its parent.
    void open(json value) { open_.push_back(&place(std::move(value))); }

    json root_;
    // Path from the root to the innermost open container. The pointers stay valid because an array
    // gets a new element only when it is itself innermost: pushing the second loan may move the
    // first, but the first was closed and its pointer dropped by then. Some point at or below
    // root_, so the sink must not be moved while a container is open.
    std::vector<json*> open_;
    std::string key_;
};

template <typename Answer>
std::string rapidjson_text(Answer answer) {
    // A new sink for each call, so allocating its buffer counts towards the time, as it would for
    // a separate answer.
    RapidSink sink;
    answer(sink);
    return sink.text();
}

template <typename Answer>
std::string nlohmann_dump(Answer answer) {
    NlohmannSink sink;
    answer(sink);
    // An indent of -1 gives compact output and false leaves UTF-8 unescaped, both needed to match
    // the service's bytes. With replace, invalid UTF-8 becomes the replacement character instead
    // of an exception.
    return sink.root().dump(-1, ' ', false, json::error_handler_t::replace);
}

const auto kScanMemberAnswer = [](auto& sink) { scan_member_answer(sink, answers()); };
const auto kScanBookAnswer = [](auto& sink) { scan_book_answer(sink, answers()); };
// The message must equal the one given to service_loan for the lent record, in the benchmark and
// in the check.
const auto kLendAnswer = [](auto& sink) { loan_answer(sink, answers().lent, "Buku berhasil dipinjamkan."); };
const auto kReturnAnswer = [](auto& sink) { loan_answer(sink, answers().returned, "Buku berhasil dikembalikan."); };

// ---- the runs ------------------------------------------------------------

#define READ_BENCH(name, reader, body, shape)                               \
    void name(benchmark::State& state) {                                    \
        for (auto _ : state) benchmark::DoNotOptimize(reader(body, shape)); \
    }                                                                       \
    BENCHMARK(name)

// The four readers get the same body and the same shape, so their times differ by library alone.
// The macro leaves off its last semicolon, which each use supplies.
READ_BENCH(read_scan_member_service, read_service, kScanMemberBody, kScanMember);
READ_BENCH(read_scan_member_nlohmann, read_nlohmann, kScanMemberBody, kScanMember);
READ_BENCH(read_scan_member_simdjson_dom, read_simdjson_dom, kScanMemberBody, kScanMember);
READ_BENCH(read_scan_member_simdjson_ondemand, read_simdjson_ondemand, kScanMemberBody, kScanMember);
READ_BENCH(read_scan_book_service, read_service, kScanBookBody, kScanBook);
READ_BENCH(read_scan_book_nlohmann, read_nlohmann, kScanBookBody, kScanBook);
READ_BENCH(read_scan_book_simdjson_dom, read_simdjson_dom, kScanBookBody, kScanBook);
READ_BENCH(read_scan_book_simdjson_ondemand, read_simdjson_ondemand, kScanBookBody, kScanBook);
READ_BENCH(read_lend_service, read_service, kLendBody, kLend);
READ_BENCH(read_lend_nlohmann, read_nlohmann, kLendBody, kLend);
READ_BENCH(read_lend_simdjson_dom, read_simdjson_dom, kLendBody, kLend);
READ_BENCH(read_lend_simdjson_ondemand, read_simdjson_ondemand, kLendBody, kLend);
READ_BENCH(read_return_service, read_service, kReturnBody, kReturn);
READ_BENCH(read_return_nlohmann, read_nlohmann, kReturnBody, kReturn);
READ_BENCH(read_return_simdjson_dom, read_simdjson_dom, kReturnBody, kReturn);
READ_BENCH(read_return_simdjson_ondemand, read_simdjson_ondemand, kReturnBody, kReturn);

#define WRITE_BENCH(name, expression)                              \
    void name(benchmark::State& state) {                           \
        for (auto _ : state) benchmark::DoNotOptimize(expression); \
    }                                                              \
    BENCHMARK(name)

// The expression is pasted into the loop and evaluated anew in each iteration; it is not computed
// once and passed in. Commas inside its parentheses do not split the macro's arguments.
WRITE_BENCH(write_scan_member_service, service_scan_member(answers()));
WRITE_BENCH(write_scan_member_nlohmann, nlohmann_dump(kScanMemberAnswer));
WRITE_BENCH(write_scan_member_rapidjson, rapidjson_text(kScanMemberAnswer));
WRITE_BENCH(write_scan_book_service, service_scan_book(answers()));
WRITE_BENCH(write_scan_book_nlohmann, nlohmann_dump(kScanBookAnswer));
WRITE_BENCH(write_scan_book_rapidjson, rapidjson_text(kScanBookAnswer));
WRITE_BENCH(write_lend_service, service_loan(answers().lent, "Buku berhasil dipinjamkan."));
WRITE_BENCH(write_lend_nlohmann, nlohmann_dump(kLendAnswer));
WRITE_BENCH(write_lend_rapidjson, rapidjson_text(kLendAnswer));
WRITE_BENCH(write_return_service, service_loan(answers().returned, "Buku berhasil dikembalikan."));
WRITE_BENCH(write_return_nlohmann, nlohmann_dump(kReturnAnswer));
WRITE_BENCH(write_return_rapidjson, rapidjson_text(kReturnAnswer));

// Every library must read the same values and write the same bytes as the service.
bool same_everywhere() {
    bool same = true;
    // Records a mismatch and carries on, so one run prints all the differences and not just the
    // first.
    const auto check = [&](const char* what, const std::string& expected, const std::string& got) {
        if (expected == got) return;
        std::fprintf(stderr, "%s differs:\n  service: %s\n  library: %s\n", what, expected.c_str(), got.c_str());
        same = false;
    };
    // Flattens a read into one string to compare. The member body gives "2425017 " eight times and
    // then "-", which stands for the absent school_id.
    const auto codes = [](const ScanRead& read) {
        std::string all;
        for (const std::string& code : read.codes) all += code + ' ';
        return all + read.school_id.value_or("-");
    };
    const std::string member_codes = codes(read_service(kScanMemberBody, kScanMember));
    check("scan member read (nlohmann)", member_codes, codes(read_nlohmann(kScanMemberBody, kScanMember)));
    check("scan member read (simdjson)", member_codes, codes(read_simdjson_ondemand(kScanMemberBody, kScanMember)));
    check("scan member read (simdjson dom)", member_codes, codes(read_simdjson_dom(kScanMemberBody, kScanMember)));
    const std::string book_codes = codes(read_service(kScanBookBody, kScanBook));
    check("scan book read (simdjson)", book_codes, codes(read_simdjson_ondemand(kScanBookBody, kScanBook)));
    const auto lend = [](const LendRead& r) {
        // For kLendBody the numbers 42, 117 and 7 give "421177", followed by the texts. The empty
        // borrower_type adds nothing, whereas a missing one would add "-".
        return std::to_string(r.member_id.value_or(-1)) + std::to_string(r.title_id.value_or(-1)) +
               std::to_string(r.loan_days.value_or(-1)) + r.member_type.value_or("-") + r.loan_date.value_or("-") +
               r.copy_barcode.value_or("-") + r.request_key.value_or("-");
    };
    const std::string lend_values = lend(read_service(kLendBody, kLend));
    check("lend read (simdjson)", lend_values, lend(read_simdjson_ondemand(kLendBody, kLend)));
    const auto returned = [](const ReturnRead& r) {
        // kReturnBody gives "good", the date, the request key, then "0" and "t". A fine_amount
        // that was not found would show as -1 instead of 0.
        return r.condition.value_or("-") + r.return_date.value_or("-") + r.request_key.value_or("-") +
               std::to_string(r.fine_amount.value_or(-1)) + (r.pay_now.value_or(false) ? "t" : "f");
    };
    const std::string return_values = returned(read_service(kReturnBody, kReturn));
    check("return read (simdjson)", return_values, returned(read_simdjson_ondemand(kReturnBody, kReturn)));

    const Answers& a = answers();
    // The service's answer is the reference: both libraries are compared with it, not with each
    // other.
    const std::string scan_member = service_scan_member(a);
    check("scan member answer (nlohmann)", scan_member, nlohmann_dump(kScanMemberAnswer));
    check("scan member answer (rapidjson)", scan_member, rapidjson_text(kScanMemberAnswer));
    const std::string scan_book = service_scan_book(a);
    check("scan book answer (nlohmann)", scan_book, nlohmann_dump(kScanBookAnswer));
    check("scan book answer (rapidjson)", scan_book, rapidjson_text(kScanBookAnswer));
    const std::string lent = service_loan(a.lent, "Buku berhasil dipinjamkan.");
    check("lend answer (nlohmann)", lent, nlohmann_dump(kLendAnswer));
    check("lend answer (rapidjson)", lent, rapidjson_text(kLendAnswer));
    const std::string back = service_loan(a.returned, "Buku berhasil dikembalikan.");
    check("return answer (nlohmann)", back, nlohmann_dump(kReturnAnswer));
    check("return answer (rapidjson)", back, rapidjson_text(kReturnAnswer));
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before any timing. On a mismatch the program ends with status 1, because times for
    // outputs that differ could not be compared.
    if (!same_everywhere()) return 1;
    // Takes the flags it knows out of argv, so whatever is left for the next check is a mistyped
    // or unsupported argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
