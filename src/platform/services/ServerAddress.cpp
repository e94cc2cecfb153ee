#include "platform/services/ServerAddress.h"

#include <cctype>

namespace engine {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The digit limit also protects the callers' std::stoi, which throws on empty text or a number too
// large for int; 3 or 5 digits always fit.
bool IsDecimal(std::string_view s, size_t maxDigits) {
    if (s.empty() || s.size() > maxDigits) {
        return false;
    }
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A dotted quad whose first part is 127.
bool IsLoopbackIPv4(std::string_view host) {
    int parts = 0;
    size_t pos = 0;
    // The <= lets a trailing dot count as one more, empty part: after the dot in "127." pos equals
    // the size 4, the part is empty and the host is refused.
    while (pos <= host.size()) {
        size_t dot = host.find('.', pos);
        if (dot == std::string_view::npos) {
            dot = host.size();
        }
        const std::string_view part = host.substr(pos, dot - pos);
        if (!IsDecimal(part, 3) || std::stoi(std::string(part)) > 255) {
            return false;
        }
        if (parts == 0 && part != "127") {
            return false;
        }
        ++parts;
        pos = dot + 1;
    }
    return parts == 4;
}

bool IsHostChar(char c) {
    // The cast is needed because std::isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

}  // namespace

bool ServerAddress::IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "[::1]" || IsLoopbackIPv4(host);
}

bool ServerAddress::IsAllowed(std::string_view url) {
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') {
            return false;
        }
    }
    bool secure = false;
    std::string_view rest;
    if (StartsWith(url, "https://")) {
        secure = true;
        rest = url.substr(8);
    } else if (StartsWith(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // The authority ends at the first of these characters, or at the end of the text. An "@" is
    // refused only inside it, since text before the sign would be a user name, not the host; in a
    // path it is allowed.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) {
        return false;
    }
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 host contains colons itself, so the port is looked for after the bracket:
    // "[::1]:8080" splits into "[::1]" and "8080".
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return false;
            }
            port = after.substr(1);
            if (port.empty()) {
                return false;
            }
        }
        // Bracketed hosts: only the loopback one is understood.
        if (host != "[::1]") {
            return false;
        }
    } else {
        // Splits at the first colon; a second one ends up in the port and fails the digit test, as
        // in "a:1:2".
        const size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) {
                return false;
            }
        }
        if (host.empty()) {
            return false;
        }
        for (char c : host) {
            if (!IsHostChar(c)) {
                return false;
            }
        }
    }
    // An empty port here means none was written, because a bare trailing colon was refused above.
    // Five digits reach 99999, hence the range test.
    if (!port.empty() && (!IsDecimal(port, 5) || std::stoi(std::string(port)) < 1 ||
                          std::stoi(std::string(port)) > 65535)) {
        return false;
    }
    return secure || IsLoopbackHost(host);
}

std::string ServerAddress::Trimmed(std::string_view base) {
    while (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    return std::string(base);
}

}  // namespace engine
