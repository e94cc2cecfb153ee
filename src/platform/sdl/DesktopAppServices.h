#pragma once
// Application services of a desktop session: web addresses open in the desktop's browser
// through its opener program (xdg-open), started directly, never through a shell, so nothing
// in an address is ever interpreted. Reachability is the base class's setting (off unless set).
//
// Main thread only. Opener processes are reaped without waiting: on later calls and when the
// services are destroyed.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/app/AppServices.h"

namespace engine {

class DesktopAppServices : public AppServices {
public:
    // opener: a program name looked up on PATH, given the address as its only argument.
    explicit DesktopAppServices(std::string opener = "xdg-open");
    ~DesktopAppServices() override;
    DesktopAppServices(const DesktopAppServices&) = delete;
    DesktopAppServices& operator=(const DesktopAppServices&) = delete;

    // Openers started and not yet seen to exit.
    size_t RunningOpeners();

protected:
    bool Open(const std::string& url) override;

private:
    void Reap();

    std::string m_Opener;
    std::vector<pid_t> m_Children;
};

}  // namespace engine
