/*
 * Holds the process-wide slot for the device services and decides which addresses may reach it.
 * Get falls back to a static null object, so callers need no null check. OpenUrl puts text through
 * IsWebAddress before the virtual Open runs, so an implementation sees only addresses that passed.
 */
#include "platform/app/AppServices.h"

#include <cctype>
#include <cstdio>

namespace engine {
namespace {

std::unique_ptr<AppServices>& Installed() {
    static std::unique_ptr<AppServices> services;
    return services;
}

// Only text is folded to lower case, so prefix must be given in lower case; a capital in it would
// never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Install destroys the previous object, so a reference kept from here must not outlive it. The
// internet flag lives in the object too and does not carry over to newly installed services.
AppServices& AppServices::Get() {
    static NullAppServices fallback;
    return Installed() ? *Installed() : fallback;
}

void AppServices::Install(std::unique_ptr<AppServices> services) {
    Installed() = std::move(services);
}

bool AppServices::IsWebAddress(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (url.size() > 4096) {
        return false;
    }
    for (char ch : url) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes
        // without this cast; with it they pass.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') {
            return false;
        }
    }
    // A host must follow the scheme: "http://" or "http:///path" names nothing.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool AppServices::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        // The refused text may hold anything: show it without control bytes, cut short.
        std::string shown;
        for (char ch : url.substr(0, 120)) {
            const auto c = static_cast<unsigned char>(ch);
            shown += (c < 0x20 || c == 0x7f) ? '?' : ch;
        }
        std::fprintf(stderr, "services: refusing to open \"%s\": not an http or https address\n",
                     shown.c_str());
        return false;
    }
    return Open(std::string(url));
}

bool NullAppServices::Open(const std::string& url) {
    m_Opened.push_back(url);
    return true;
}

}  // namespace engine
