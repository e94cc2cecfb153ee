#pragma once
// The game binary run as a child process for tests of whole runs: start it with arguments,
// wait for it, or kill it; its output goes to a file beside the data.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/storage/StorageTestSupport.h"

extern char** environ;

class GameProcess {
public:
    // Starts PUSHER_BINARY with args; stdout and stderr go to `log`.
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& log) {
        std::vector<std::string> all = {PUSHER_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&m_Pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
            m_Pid = -1;
        }
        posix_spawn_file_actions_destroy(&files);
    }
    ~GameProcess() {
        if (m_Pid > 0 && !m_Reaped) {
            ::kill(m_Pid, SIGKILL);
            Wait();
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return m_Pid > 0; }
    // The wait status (see waitpid).
    int Wait() {
        if (!m_Reaped && m_Pid > 0) {
            ::waitpid(m_Pid, &m_Status, 0);
            m_Reaped = true;
        }
        return m_Status;
    }
    // Kills it now; the wait status tells whether it was still running (killed by SIGKILL).
    int Kill() {
        if (m_Pid > 0 && !m_Reaped) {
            ::kill(m_Pid, SIGKILL);
        }
        return Wait();
    }

    // Sends `signal` and waits for the end; the wait status.
    int Signal(int signal) {
        if (m_Pid > 0 && !m_Reaped) {
            ::kill(m_Pid, signal);
        }
        return Wait();
    }

    // Runs to the end; true when it exited with status 0.
    static bool Run(const std::vector<std::string>& args, const std::filesystem::path& log) {
        GameProcess p(args, log);
        const int status = p.Wait();
        return p.Started() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_Pid = -1;
    int m_Status = 0;
    bool m_Reaped = false;
};

// The state dump a run wrote (--dump-state), or null.
inline nlohmann::json ReadDump(const std::filesystem::path& file) {
    return nlohmann::json::parse(storage_test::ReadFile(file), nullptr, false);
}
