#pragma once
// What the game asks of the device beyond the engine: whether the internet can be reached and
// opening a web address in the player's browser. The desktop backend installs a real one when
// the game runs in a window; headless runs keep the null twin, which opens nothing. Main thread
// only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AppServices {
public:
    virtual ~AppServices() = default;

    // The installed services, or the null twin when none is installed.
    static AppServices& Get();
    // Replaces the installed services (nullptr: back to the null twin).
    static void Install(std::unique_ptr<AppServices> services);

    // A setting, not a probe: off unless the player or the platform switched it on.
    virtual bool InternetReachable() const { return m_InternetReachable; }
    void SetInternetReachable(bool reachable) { m_InternetReachable = reachable; }

    // Opens an http or https address. Anything else is refused with a note on stderr. True when
    // the address was handed to the opener (not that a browser showed it).
    bool OpenUrl(std::string_view url);

    // Whether url is an http:// or https:// address with a host and nothing a shell or a
    // terminal could misread (no spaces, control bytes or quotes).
    static bool IsWebAddress(std::string_view url);

protected:
    // Called with checked web addresses only.
    virtual bool Open(const std::string& url) = 0;

private:
    bool m_InternetReachable = false;
};

// Remembers the addresses it was asked to open, for tests and headless runs.
class NullAppServices : public AppServices {
public:
    const std::vector<std::string>& OpenedUrls() const { return m_Opened; }

protected:
    bool Open(const std::string& url) override;

private:
    std::vector<std::string> m_Opened;
};

}  // namespace engine
