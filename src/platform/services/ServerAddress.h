#pragma once
// Which web addresses the game may send a request to: https:// to any host, plain http:// only
// to this machine (127.x.x.x, "localhost", [::1]), for tests and a local server. No user
// names or passwords, spaces or control bytes. Pure functions; any thread.
#include <string>
#include <string_view>

namespace engine {

class ServerAddress {
public:
    ServerAddress() = delete;

    static bool IsAllowed(std::string_view url);
    // Whether host (as written in an address, IPv6 in brackets) names this machine.
    static bool IsLoopbackHost(std::string_view host);
    // base without trailing slashes; empty stays empty.
    static std::string Trimmed(std::string_view base);
};

}  // namespace engine
