/*
 * Starts the opener as a child process for each address and keeps its pid until the child is
 * collected. Reap runs before each start or count and at destruction, so exited children are
 * collected without blocking.
 */
#include "platform/sdl/DesktopAppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace engine {

DesktopAppServices::DesktopAppServices(std::string opener) : m_Opener(std::move(opener)) {}

DesktopAppServices::~DesktopAppServices() {
    Reap();
}

void DesktopAppServices::Reap() {
    std::erase_if(m_Children, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 while the child runs, which keeps the entry; ECHILD means there is
        // nothing left to wait for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

size_t DesktopAppServices::RunningOpeners() {
    Reap();
    return m_Children.size();
}

bool DesktopAppServices::Open(const std::string& url) {
    Reap();
    // The argument array needs writable strings, hence the copies.
    std::string program = m_Opener;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        std::fprintf(stderr, "services: cannot start %s to open a web address: %s\n",
                     program.c_str(), std::strerror(err));
        return false;
    }
    m_Children.push_back(pid);
    return true;
}

}  // namespace engine
