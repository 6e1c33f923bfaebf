// Which changes the catalogue may make to a copy, from each status to each other.
#include <gtest/gtest.h>

#include <ostream>

#include "model/copy_status.hpp"

namespace kawira {
namespace {

using domain::CopyChangeKind;

// Runs domain::copy_change over a table of status pairs and checks which kind of change it answers
// with. INSTANTIATE_TEST_SUITE_P turns each row into one run of the CopyChangeTest body, which
// passes both statuses on as plain strings, so a word outside the known ones, such as "hilang",
// can be tried too. The function is called directly, with no service or database behind it.
struct ChangeCase {
    const char* from;
    const char* to;
    CopyChangeKind kind;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChangeCase; otherwise a failing row is shown as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.from << " -> " << c.to;
}

class CopyChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CopyChangeTest, AllowsOnlyWhatTheCopysPlaceAllows) {
    const domain::CopyChange change = domain::copy_change(GetParam().from, GetParam().to, "INV-000001");
    EXPECT_EQ(change.kind, GetParam().kind);
    // Compares two booleans: a reason has to come with a refusal and with no other kind. For
    // borrowed to damaged both sides are false; for borrowed to lost both are true.
    EXPECT_EQ(change.reason.empty(), GetParam().kind != CopyChangeKind::refused) << change.reason;
}

// The same target gives different kinds by its starting status: "lost" is set_status from
// available, close_as_lost from borrowed and unchanged from lost.
INSTANTIATE_TEST_SUITE_P(Changes, CopyChangeTest,
                         ::testing::Values(ChangeCase{"available", "lost", CopyChangeKind::set_status},
                                           ChangeCase{"available", "damaged", CopyChangeKind::set_status},
                                           ChangeCase{"available", "withdrawn", CopyChangeKind::set_status},
                                           ChangeCase{"available", "available", CopyChangeKind::unchanged},
                                           ChangeCase{"available", "borrowed", CopyChangeKind::refused},
                                           ChangeCase{"available", "hilang", CopyChangeKind::refused},
                                           ChangeCase{"borrowed", "lost", CopyChangeKind::close_as_lost},
                                           ChangeCase{"borrowed", "damaged", CopyChangeKind::refused},
                                           ChangeCase{"borrowed", "withdrawn", CopyChangeKind::refused},
                                           ChangeCase{"borrowed", "available", CopyChangeKind::refused},
                                           ChangeCase{"lost", "lost", CopyChangeKind::unchanged},
                                           ChangeCase{"lost", "available", CopyChangeKind::set_status},
                                           ChangeCase{"damaged", "available", CopyChangeKind::set_status},
                                           ChangeCase{"damaged", "withdrawn", CopyChangeKind::set_status},
                                           ChangeCase{"withdrawn", "available", CopyChangeKind::set_status},
                                           ChangeCase{"withdrawn", "lost", CopyChangeKind::set_status}));

}  // namespace
}  // namespace kawira
