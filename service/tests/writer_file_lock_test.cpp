// Writers of several processes on one database file queue on a lock file
// beside it, held from before a write transaction begins until it ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <ostream>

#include "storage/database.hpp"
#include "storage/write_transaction.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// The lock file as another process would open it.
class OtherProcessView {
public:
    explicit OtherProcessView(const std::string& database)
        : fd_(::open((database + "-writer").c_str(), O_RDWR | O_CLOEXEC)) {}
    OtherProcessView(const OtherProcessView&) = delete;
    OtherProcessView& operator=(const OtherProcessView&) = delete;
    ~OtherProcessView() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool opened() const { return fd_ >= 0; }
    // Whether a writer of another process could start now.
    bool free() {
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
        ::flock(fd_, LOCK_UN);
        return true;
    }

private:
    int fd_;
};

struct Ending {
    const char* name;
    bool commit;
};

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class WriterFileLockTest : public ::testing::TestWithParam<Ending> {};

TEST_P(WriterFileLockTest, IsHeldFromBeginUntilTheTransactionEnds) {
    TempDir dir;
    const std::string path = (dir.path() / "library.db").string();
    const auto db = db::open_database(path);
    std::optional<db::WriteTransaction> transaction(std::in_place, *db);
    db->exec("CREATE TABLE catatan (isi TEXT)");
    OtherProcessView other(path);
    ASSERT_TRUE(other.opened());
    EXPECT_FALSE(other.free());
    if (GetParam().commit) {
        transaction->commit();
        EXPECT_TRUE(other.free());
    }
    transaction.reset();
    EXPECT_TRUE(other.free());
    // The next write takes it again.
    db::WriteTransaction next(*db);
    EXPECT_FALSE(other.free());
}

INSTANTIATE_TEST_SUITE_P(Writes, WriterFileLockTest,
                         ::testing::Values(Ending{"committed", true}, Ending{"rolled_back", false}));

}  // namespace
}  // namespace kawira::testing
