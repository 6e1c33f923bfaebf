// The groups member cards are printed for, the cards of one group, and the desk reading a
// printed card's code back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repositories/member_repository.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

const std::string kGroups = "/api/modules/perpustakaan/members/groups";
const std::string kCards = "/api/modules/perpustakaan/members/cards";

class MemberCardTest : public ::testing::Test {
protected:
    // Inserts through the repository and not the API, and returns the row's id. The group lands in
    // class_name for a student and in job_title for any other type, overwriting what the caller's
    // fields held there.
    std::int64_t add(const std::string& type, const std::string& name, const std::string& group,
                     db::MemberFields fields = {}) {
        fields.member_type = type;
        fields.name = name;
        (type == "student" ? fields.class_name : fields.job_title) = group;
        // Numbers the members that come without a code, KRT-1, KRT-2 and so on, so that each gets
        // a different one. A code given by the caller is kept.
        if (fields.member_code.empty()) fields.member_code = "KRT-" + std::to_string(++serial_);
        return db::insert_member(service_.db(), service_.school_id(), fields);
    }
    TestService service_;
    int serial_ = 0;
};

// Expects students before employees and names in order within each, with the pupils who have no
// class as a group of their own. That group comes first although its pupil is added last of the
// four.
TEST_F(MemberCardTest, GroupsAreClassesThenPositionsWithTheirCounts) {
    add("student", "Budi", "VII A");
    add("student", "Ani", "VII A");
    add("student", "Citra", "VIII B");
    add("student", "Dodi", "");
    add("employee", "Pak Eko", "Guru IPA");
    add("employee", "Bu Fitri", "Guru IPA");
    add("employee", "Pak Gani", "Kepala Sekolah");

    const HttpResult all = service_.get(kGroups);
    ASSERT_EQ(all.status, 200) << all.body;
    // JSON arrays compare in order and objects by their full set of keys, so a changed order or an
    // additional field fails here too.
    const json expected = json::parse(R"([
        {"member_type": "student", "name": "", "member_count": 1},
        {"member_type": "student", "name": "VII A", "member_count": 2},
        {"member_type": "student", "name": "VIII B", "member_count": 1},
        {"member_type": "employee", "name": "Guru IPA", "member_count": 2},
        {"member_type": "employee", "name": "Kepala Sekolah", "member_count": 1}])");
    EXPECT_EQ(all.json()["data"], expected);

    const json staff = service_.get(kGroups + "?type=employee").json()["data"];
    ASSERT_EQ(staff.size(), 2u);
    EXPECT_EQ(staff[0]["name"], "Guru IPA");
    EXPECT_EQ(service_.get(kGroups + "?type=alumni").status, 422);
}

TEST_F(MemberCardTest, MembersWhoLeftGetNoCard) {
    add("student", "Budi", "IX C");
    const std::int64_t left = add("student", "Ani", "IX C");
    // The row stays in the table with only its flag set, so both the group's count and its cards
    // have to filter on it.
    service_.db().exec("UPDATE members SET inactive = 1 WHERE id = " + std::to_string(left));

    const json groups = service_.get(kGroups + "?type=student").json()["data"];
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]["member_count"], 1);
    const json cards = service_.get(kCards + "?type=student&group=IX%20C").json()["data"];
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]["name"], "Budi");
}

TEST_F(MemberCardTest, CardsOfOneGroupCarryTheCodeTheDeskReads) {
    struct Card {
        std::string type;
        std::string name;
        std::string nisn, nis, nip, nik, member_code;
        std::string card_code;
        std::string card_number;
    };
    // Within each type the entries stand in the order the service returns them, by name, because
    // the rows are compared one after another. The code each card is expected to carry must be
    // unique, or the scan could not name one member.
    const std::vector<Card> cards{
        {"student", "Ani", "0012345678", "2425001", "", "", "SIS-1", "0012345678", "0012345678"},
        {"student", "Budi", "", "2425002", "", "", "SIS-2", "2425002", "2425002"},
        {"student", "Citra", "", "", "", "", "SIS-3", "SIS-3", ""},
        {"employee", "Pak Eko", "", "", "197805122003121003", "3204123456789012", "PEG-1", "197805122003121003",
         "197805122003121003"},
        {"employee", "Pak Gani", "", "", "", "3204123456789013", "PEG-2", "3204123456789013", ""},
    };
    for (const Card& card : cards) {
        db::MemberFields fields;
        fields.nisn = card.nisn;
        fields.nis = card.nis;
        fields.nip = card.nip;
        fields.nik = card.nik;
        fields.member_code = card.member_code;
        add(card.type, card.name, "Kartu Uji", fields);
    }
    // A pupil of another class, one digit away from Ani's NISN. Letting this row into the answer
    // would break the size check at the end of the loop.
    db::MemberFields other_class;
    other_class.nisn = "0012345679";
    add("student", "Dodi", "VII A", other_class);

    // Pupils and staff share the group name "Kartu Uji" on purpose: a group is told apart by its
    // type as well as its name.
    for (const char* type : {"student", "employee"}) {
        const HttpResult answer = service_.get(kCards + "?type=" + type + "&group=Kartu%20Uji");
        ASSERT_EQ(answer.status, 200) << answer.body;
        const json rows = answer.json()["data"];
        std::size_t shown = 0;
        for (const Card& card : cards) {
            if (card.type != type) continue;
            // Stops the test before rows[shown] would read past the end of a list that came back
            // too short.
            ASSERT_LT(shown, rows.size()) << card.name;
            const json& row = rows[shown++];
            EXPECT_EQ(row["name"], card.name);
            EXPECT_EQ(row["group"], "Kartu Uji");
            EXPECT_EQ(row["card_code"], card.card_code) << card.name;
            EXPECT_EQ(row["card_number"], card.card_number) << card.name;

            // The code printed on the card names that member at the desk.
            const HttpResult scanned =
                service_.post("/api/modules/perpustakaan/qr/scan-member", json{{"qr_content", card.card_code}});
            ASSERT_EQ(scanned.status, 200) << scanned.body;
            EXPECT_EQ(scanned.json()["data"]["member"]["id"], row["id"]) << card.name;
        }
        // The loop only looks at rows it expects; this catches the ones beyond them.
        EXPECT_EQ(rows.size(), shown) << type;
    }
}

// Twelve pupils named A to L at five a page: page 2 starts with the sixth, "Siswa F", and 12 / 5
// rounds up to 3 pages.
TEST_F(MemberCardTest, CardsArePagedAndTheGroupWithoutAClassIsItsOwn) {
    for (int i = 0; i < 12; ++i) add("student", "Siswa " + std::string(1, static_cast<char>('A' + i)), "IX C");
    add("student", "Tanpa Kelas", "");

    const json second = service_.get(kCards + "?type=student&group=IX%20C&per_page=5&page=2").json();
    ASSERT_EQ(second["data"].size(), 5u);
    EXPECT_EQ(second["data"][0]["name"], "Siswa F");
    EXPECT_EQ(second["meta"]["total"], 12);
    EXPECT_EQ(second["meta"]["last_page"], 3);

    // An empty group is a real choice, the pupils without a class. Leaving the parameter out is a
    // different thing and is refused in the next test.
    const json unclassed = service_.get(kCards + "?type=student&group=").json();
    ASSERT_EQ(unclassed["data"].size(), 1u);
    EXPECT_EQ(unclassed["data"][0]["name"], "Tanpa Kelas");
    // A class name asked for under the employee type is an empty list, not an error.
    EXPECT_EQ(service_.get(kCards + "?type=employee&group=IX%20C").json()["data"].size(), 0u);
}

TEST_F(MemberCardTest, RefusesACardListWithoutTypeOrGroup) {
    for (const char* query : {"?group=VII%20A", "?type=alumni&group=VII%20A", "?type=student"}) {
        const HttpResult answer = service_.get(kCards + query);
        EXPECT_EQ(answer.status, 422) << query;
        // value() falls back to an empty text when the answer has no message, so a bare 422 fails
        // as well.
        EXPECT_FALSE(answer.json().value("message", "").empty()) << query;
    }
}

}  // namespace
}  // namespace kawira::testing
