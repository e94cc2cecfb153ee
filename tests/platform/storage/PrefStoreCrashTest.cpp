// A process killed at any moment leaves the store at its last commit, never between two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/storage/PrefStore.h"
#include "platform/storage/StorageTestSupport.h"

using engine::PrefStore;
using storage_test::RawDb;
using storage_test::TempDir;

namespace {

// Every value of frame n is a function of n, so a mix of two frames shows.
void WriteFrame(PrefStore& store, int n) {
    store.SetInt("frame", n);
    store.SetFloat("e", static_cast<float>(n) * 0.5f);
    // Lengths vary so that commits span different numbers of pages.
    store.SetString("ct", std::string(1000 + (n * 7919) % 40000, static_cast<char>('A' + n % 26)));
    if (n % 2) {
        store.SetInt("odd", n);
    } else {
        store.DeleteKey("odd");
    }
}

void ExpectFrame(const PrefStore& store, int n) {
    EXPECT_EQ(store.GetInt("frame", -1), n);
    EXPECT_EQ(store.GetFloat("e", -1.f), static_cast<float>(n) * 0.5f);
    EXPECT_EQ(store.GetString("ct"),
              std::string(1000 + (n * 7919) % 40000, static_cast<char>('A' + n % 26)));
    EXPECT_EQ(store.HasKey("odd"), n % 2 == 1);
    if (n % 2) {
        EXPECT_EQ(store.GetInt("odd"), n);
    }
}

void ExpectIntact(const std::filesystem::path& file) {
    RawDb db(file);
    EXPECT_EQ(db.QueryText("PRAGMA integrity_check"), "ok");
}

void SendToParent(int fd, int value) {
    if (::write(fd, &value, sizeof value) != sizeof value) {
        ::_exit(4);
    }
}

void KillAndReap(pid_t pid) {
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Any other end means the child failed on its own (its exit code says where).
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

}  // namespace

TEST(PrefStoreCrash, KilledWithPendingChangesKeepsTheLastCommit) {
    TempDir dir;
    const auto file = dir / PrefStore::kFileName;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        auto store = PrefStore::Open(file);
        WriteFrame(*store, 1);
        if (!store->Commit()) {
            ::_exit(3);
        }
        WriteFrame(*store, 2);
        SendToParent(pipeFds[1], 2);
        for (;;) {
            ::pause();
        }
    }
    ::close(pipeFds[1]);
    int ready = 0;
    ASSERT_EQ(::read(pipeFds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
    KillAndReap(pid);
    ::close(pipeFds[0]);

    ExpectIntact(file);
    auto store = PrefStore::Open(file);
    ExpectFrame(*store, 1);
}

TEST(PrefStoreCrash, KilledWhileCommittingFramesKeepsAWholeFrame) {
    TempDir dir;
    const auto file = dir / PrefStore::kFileName;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int lastSeen = 0;
    // Each round's child goes on from the frame the previous kill left in the file.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            auto store = PrefStore::Open(file);
            for (int n = store->GetInt("frame") + 1;; ++n) {
                WriteFrame(*store, n);
                if (!store->Commit()) {
                    ::_exit(3);
                }
                SendToParent(pipeFds[1], n);
            }
        }
        ::close(pipeFds[1]);
        int acked = 0;
        ASSERT_EQ(::read(pipeFds[0], &acked, sizeof acked), static_cast<ssize_t>(sizeof acked));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60'000)(random)));
        KillAndReap(pid);
        // The child is gone, so the pipe ends: drain every commit it acknowledged.
        for (int n = 0; ::read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) {
            acked = n;
        }
        ::close(pipeFds[0]);
        EXPECT_GT(acked, lastSeen);

        ExpectIntact(file);
        auto store = PrefStore::Open(file);
        // The commit after the last acknowledged one may have finished before the kill.
        const int frame = store->GetInt("frame");
        EXPECT_TRUE(frame == acked || frame == acked + 1)
            << "frame " << frame << ", last acknowledged " << acked;
        ExpectFrame(*store, frame);
        lastSeen = frame;
    }
}
