// How a commit reaches the disk: the shared WAL sync that every answered
// write waits for, and the checkpoints taken off the writers' path.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "storage/checkpointer.hpp"
#include "storage/commit_sync.hpp"
#include "storage/database.hpp"
#include "storage/write_transaction.hpp"
#include "support/test_service.hpp"

namespace kawira {
namespace {

using testing::TempDir;

// Polls a state for up to 10 s; true once it holds.
template <typename Condition>
bool eventually(Condition holds) {
    for (int i = 0; i < 1000; ++i) {
        if (holds()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return holds();
}

void add_note(SQLite::Database& db, const std::string& text, db::CommitSync& sync) {
    db::WriteTransaction transaction(db, sync);
    SQLite::Statement insert(db, "INSERT INTO notes (text) VALUES (?)");
    insert.bind(1, text);
    insert.exec();
    transaction.commit();
}

bool has_note(SQLite::Database& db, const std::string& text) {
    SQLite::Statement query(db, "SELECT count(*) FROM notes WHERE text = ?");
    query.bind(1, text);
    query.executeStep();
    return query.getColumn(0).getInt() > 0;
}

// A CommitSync whose first sync runs on_first as it begins and then waits
// for release(); the syncs after it go straight to the disk.
class FirstSyncHeld {
public:
    explicit FirstSyncHeld(std::function<void()> on_first = [] {})
        : released_(release_.get_future().share()), sync_([this, on_first](sqlite3_file* wal) {
              if (syncs_++ == 0) {
                  on_first();
                  released_.wait();
              }
              return db::CommitSync::sync_with_sqlite(wal);
          }) {}

    db::CommitSync& sync() { return sync_; }
    void release() { release_.set_value(); }
    // True once writer's commit asked for its sync; otherwise lets writer go and joins it.
    bool began_for(std::thread& writer) {
        if (eventually([&] { return syncs_.load() >= 1; })) return true;
        release();
        writer.join();
        return false;
    }
    int syncs() const { return syncs_.load(); }

private:
    std::promise<void> release_;
    std::shared_future<void> released_;
    std::atomic<int> syncs_{0};
    db::CommitSync sync_;
};

TEST(CommitSyncTest, EveryWriterReturnsOnlyAfterASyncThatBeganAfterItsCommit) {
    // One sequence of every commit and every sync's start and end.
    std::mutex mutex;
    int clock = 0;
    std::vector<std::pair<int, int>> syncs;
    const auto tick = [&] {
        std::lock_guard lock(mutex);
        return ++clock;
    };
    db::CommitSync sync([&](sqlite3_file*) {
        const int start = tick();
        std::this_thread::yield();
        std::lock_guard lock(mutex);
        syncs.emplace_back(start, ++clock);
        return true;
    });

    std::atomic<int> late{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w) {
        writers.emplace_back([&] {
            for (int i = 0; i < 40; ++i) {
                const int committed = tick();
                sync.wait_durable("library.db-wal", nullptr);
                const int answered = tick();
                std::lock_guard lock(mutex);
                const bool covered = std::ranges::any_of(
                    syncs, [&](const auto& s) { return s.first > committed && s.second < answered; });
                if (!covered) ++late;
            }
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(late.load(), 0);
}

TEST(CommitSyncTest, EachWalWrittenIsSyncedOncePerRound) {
    std::vector<std::string> synced;
    sqlite3_file* const a = reinterpret_cast<sqlite3_file*>(0x1);
    sqlite3_file* const b = reinterpret_cast<sqlite3_file*>(0x2);
    db::CommitSync sync([&](sqlite3_file* wal) {
        synced.push_back(wal == a ? "a" : "b");
        return true;
    });
    sync.wait_durable("a.db-wal", a);
    sync.wait_durable("b.db-wal", b);
    EXPECT_EQ(synced, (std::vector<std::string>{"a", "b"}));
}

TEST(CommitSyncDeathTest, AFailedSyncEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    db::CommitSync failing([](sqlite3_file*) { return false; });
    EXPECT_DEATH(failing.wait_durable("library.db-wal", nullptr), "");
    db::CommitSync throwing([](sqlite3_file*) -> bool { throw std::runtime_error("EIO"); });
    EXPECT_DEATH(throwing.wait_durable("library.db-wal", nullptr), "");
    EXPECT_FALSE(db::CommitSync::sync_with_sqlite(nullptr));
}

TEST(WriteTransactionTest, WaitsOutsideTheWriteLockForASyncOfItsWalBegunAfterTheCommit) {
    TempDir dir;
    const auto path = (dir.path() / "library.db").string();
    const auto first = db::open_database(path);
    const auto second = db::open_database(path);
    const auto observer = db::open_database(path);
    const auto watcher = db::open_database(path);
    first->exec("CREATE TABLE notes (text TEXT)");

    std::atomic<bool> first_visible_at_sync{false};
    FirstSyncHeld held([&] { first_visible_at_sync = has_note(*observer, "first"); });

    std::atomic<bool> first_answered{false};
    std::atomic<bool> second_answered{false};
    std::thread first_writer([&] {
        add_note(*first, "first", held.sync());
        first_answered = true;
    });
    if (!held.began_for(first_writer)) FAIL() << "the first commit never asked for a sync";
    // While the first writer waits for the disk, the next one gets the write lock and commits.
    std::thread second_writer([&] {
        add_note(*second, "second", held.sync());
        second_answered = true;
    });
    const bool second_committed = eventually([&] { return has_note(*watcher, "second"); });
    const bool answered_early = first_answered || second_answered;
    held.release();
    first_writer.join();
    second_writer.join();

    EXPECT_TRUE(first_visible_at_sync) << "the sync began after the commit";
    EXPECT_TRUE(second_committed) << "the write lock was free while the first writer waited";
    EXPECT_FALSE(answered_early) << "no writer returned before its sync";
    EXPECT_EQ(held.syncs(), 2);
}

TEST(ConnectionPoolTest, TheWriterConnectionGoesToTheNextWriterWhileTheFirstWaitsForTheDisk) {
    TempDir dir;
    const auto path = (dir.path() / "library.db").string();
    db::ConnectionPool pool(path, 1);
    const auto watcher = db::open_database(path);
    watcher->exec("CREATE TABLE notes (text TEXT)");

    FirstSyncHeld held;

    std::atomic<bool> first_answered{false};
    std::thread first_writer([&] {
        {
            db::DeferredDurability durable;
            const auto lease = pool.acquire_writer();
            add_note(*lease, "first", held.sync());
        }
        first_answered = true;
    });
    if (!held.began_for(first_writer)) FAIL() << "the first commit never asked for a sync";
    std::thread second_writer([&] {
        const auto lease = pool.acquire_writer();
        add_note(*lease, "second", held.sync());
    });
    const bool second_committed = eventually([&] { return has_note(*watcher, "second"); });
    const bool answered_early = first_answered;
    held.release();
    first_writer.join();
    second_writer.join();

    EXPECT_TRUE(second_committed) << "the writer connection was handed on before the first commit's sync";
    EXPECT_FALSE(answered_early) << "the first writer's scope ended only after its sync";
    EXPECT_TRUE(first_answered);
}

TEST(WalBacklogTest, AsksForACheckpointPerLimitOfPagesWrittenSinceTheLastCopy) {
    struct Step {
        const char* what;
        int wal_pages;  // a commit leaving the WAL at this length, or -1 for a checkpoint
        int log_pages;  // the checkpoint's report
        int copied_pages;
        bool due_after;
    };
    const Step steps[] = {
        {"below the limit", 900, 0, 0, false},
        {"at the limit", 1000, 0, 0, true},
        {"while one is due", 1100, 0, 0, true},
        {"everything copied", -1, 1100, 1100, false},
        // The WAL keeps its length while readers are in it: only new pages count.
        {"new pages below the limit", 2000, 0, 0, false},
        {"new pages at the limit", 2100, 0, 0, true},
        // A reader's snapshot held the copy back to 1000 pages.
        {"copy held back", -1, 2100, 1000, false},
        {"next commit, backlog still over", 2110, 0, 0, true},
        {"held back again", -1, 2110, 1000, false},
        // A writer started the WAL over: its pages are all new.
        {"started over", 30, 0, 0, false},
        {"started over and grown", 1030, 0, 0, true},
        // A copy of the old WAL that ended after the restart says nothing of the new one.
        {"copy of the old WAL reported late", -1, 2110, 2110, false},
        {"new WAL still uncopied", 1040, 0, 0, true},
    };
    db::WalBacklog backlog(1000);
    for (const Step& step : steps) {
        if (step.wal_pages >= 0) {
            const bool was_due = backlog.due();
            EXPECT_EQ(backlog.committed(step.wal_pages), step.due_after && !was_due) << step.what;
        } else {
            backlog.copied(step.log_pages, step.copied_pages);
        }
        EXPECT_EQ(backlog.due(), step.due_after) << step.what;
    }
    backlog.gave_up();
    EXPECT_FALSE(backlog.due());
    EXPECT_TRUE(backlog.committed(1050)) << "the commit after a refused checkpoint asks again";
}

TEST(CheckpointerTest, CopiesTheWalIntoTheDatabaseBeforeSqliteWould) {
    TempDir dir;
    const auto path = (dir.path() / "library.db").string();
    // Far below SQLite's own limit of 1000 pages, so only the checkpointer copies;
    // declared first, it outlives the connection whose checkpoints it takes.
    db::Checkpointer checkpointer(path, 8);
    const auto db = db::open_database(path);
    db->exec("CREATE TABLE notes (text TEXT)");
    const auto size_before = std::filesystem::file_size(path);

    checkpointer.take_over(*db);
    db::WriteTransaction transaction(*db);
    SQLite::Statement insert(*db, "INSERT INTO notes (text) VALUES (?)");
    for (int i = 0; i < 200; ++i) {
        insert.bind(1, std::string(400, static_cast<char>('a' + i % 26)));
        insert.exec();
        insert.reset();
    }
    transaction.commit();

    EXPECT_TRUE(eventually([&] { return std::filesystem::file_size(path) > size_before; }));
    EXPECT_EQ(db->execAndGet("SELECT count(*) FROM notes").getInt(), 200);
}

}  // namespace
}  // namespace kawira
