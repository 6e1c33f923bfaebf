// How a commit reaches the disk: the shared WAL sync that every answered
// write waits for, and the checkpoints taken off the writers' path.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "db/checkpointer.hpp"
#include "db/commit_sync.hpp"
#include "db/database.hpp"
#include "db/write_transaction.hpp"
#include "support/test_service.hpp"

namespace kawira {
namespace {

using testing::TempDir;

// A disk that records, in one sequence, each commit and each sync's start and end.
struct RecordingDisk {
    std::mutex mutex;
    int clock = 0;
    std::vector<std::pair<int, int>> syncs;  // start, end
    std::vector<std::string> paths;

    int tick() {
        std::lock_guard lock(mutex);
        return ++clock;
    }

    db::CommitSync::SyncFile sync_file() {
        return [this](const std::string& path) {
            const int start = tick();
            std::this_thread::yield();
            std::lock_guard lock(mutex);
            syncs.emplace_back(start, ++clock);
            paths.push_back(path);
            return true;
        };
    }
};

TEST(CommitSyncTest, EveryWriterReturnsOnlyAfterASyncThatBeganAfterItsCommit) {
    RecordingDisk disk;
    db::CommitSync sync(disk.sync_file());
    constexpr int kWriters = 8;
    constexpr int kCommits = 40;
    std::atomic<int> late{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&] {
            for (int i = 0; i < kCommits; ++i) {
                const int committed = disk.tick();
                sync.wait_durable("library.db-wal");
                const int answered = disk.tick();
                std::lock_guard lock(disk.mutex);
                const bool covered = std::ranges::any_of(
                    disk.syncs, [&](const auto& s) { return s.first > committed && s.second < answered; });
                if (!covered) ++late;
            }
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(late.load(), 0);
    EXPECT_LE(disk.syncs.size(), static_cast<std::size_t>(kWriters * kCommits));
}

TEST(CommitSyncTest, EachFileWrittenIsSyncedAndAFailedSyncIsReportedToItsWriter) {
    std::vector<std::string> synced;
    bool fail = false;
    db::CommitSync sync([&](const std::string& path) {
        synced.push_back(path);
        return !fail;
    });
    sync.wait_durable("a.db-wal");
    sync.wait_durable("b.db-wal");
    EXPECT_EQ(synced, (std::vector<std::string>{"a.db-wal", "b.db-wal"}));

    fail = true;
    EXPECT_THROW(sync.wait_durable("a.db-wal"), std::runtime_error);
    fail = false;
    EXPECT_NO_THROW(sync.wait_durable("a.db-wal"));  // the next commit is synced afresh
    EXPECT_EQ(synced.size(), 4u);
}

TEST(CommitSyncTest, TheRealSyncNeedsTheFileToExist) {
    TempDir dir;
    const auto path = (dir.path() / "present.db-wal").string();
    { std::ofstream(path) << "frames"; }
    EXPECT_TRUE(db::CommitSync::fdatasync_file(path));
    EXPECT_FALSE(db::CommitSync::fdatasync_file((dir.path() / "absent.db-wal").string()));
}

TEST(CheckpointerTest, CopiesTheWalIntoTheDatabaseWithoutTheWriter) {
    TempDir dir;
    const auto path = (dir.path() / "library.db").string();
    const auto db = db::open_database(path);
    db->exec("CREATE TABLE notes (text TEXT)");
    const auto size_before = std::filesystem::file_size(path);

    // Far below SQLite's own limit of 1000 pages, so only the checkpointer copies.
    db::Checkpointer checkpointer(path, 8);
    checkpointer.take_over(*db);
    db::WriteTransaction transaction(*db);
    SQLite::Statement insert(*db, "INSERT INTO notes (text) VALUES (?)");
    for (int i = 0; i < 200; ++i) {
        insert.bind(1, std::string(400, static_cast<char>('a' + i % 26)));
        insert.exec();
        insert.reset();
    }
    transaction.commit();

    for (int i = 0; i < 1000 && std::filesystem::file_size(path) <= size_before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(std::filesystem::file_size(path), size_before);
    EXPECT_EQ(db->execAndGet("SELECT count(*) FROM notes").getInt(), 200);
}

}  // namespace
}  // namespace kawira
