/*
 * Turns relative content paths into files under one assets root and reads them whole. The root
 * sits in a static guarded by a mutex: the first Root() call that finds it empty works out the
 * default and keeps it until SetRoot replaces it. Exists and LoadBytes go through Resolve, which
 * checks the path's text before joining it to the root and hands back an empty path on refusal.
 * Filesystem queries take an error_code, so a failing disk or folder shows up as a return value,
 * not an exception.
 */
#include "platform/storage/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <system_error>
#include <vector>

namespace engine {

namespace {

std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

// Empty until the first lookup or SetRoot; guarded by RootMutex().
std::filesystem::path& RootSlot() {
    static std::filesystem::path root;
    return root;
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(RootMutex());
    RootSlot() = std::move(root);
}

// Returns a copy, so a later SetRoot cannot change the path a caller is holding. The mutex stays
// locked through DefaultRoot(), which therefore must not call Root() or SetRoot(): std::mutex is
// not recursive.
std::filesystem::path Resources::Root() {
    std::lock_guard lock(RootMutex());
    auto& root = RootSlot();
    if (root.empty()) {
        root = DefaultRoot();
    }
    return root;
}

std::vector<std::filesystem::path> Resources::DefaultCandidates() {
    // A variable that is set but empty counts as unset. A non-empty one is the sole candidate, so
    // a wrong value is not papered over by another folder.
    if (const char* env = std::getenv("PUSHER_ASSETS"); env && *env) {
        return {env};
    }
#ifdef PUSHER_SOURCE_ASSETS
    // A build that packs its content at one fixed place (the browser's) names it.
    return {PUSHER_SOURCE_ASSETS};
#endif
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link to the running executable the list is empty, and DefaultRoot falls
    // back to "assets" under the working directory.
    if (ec) {
        return {};
    }
    const auto dir = exe.parent_path();
    // Beside the executable (a build or an unpacked folder), else the install prefix's data
    // folder (<prefix>/bin/pusher with <prefix>/share/pusher/assets). Nothing else is searched.
    return {dir / "assets", dir.parent_path() / "share" / "pusher" / "assets"};
}

std::filesystem::path Resources::DefaultRoot() {
    const auto candidates = DefaultCandidates();
    for (const auto& candidate : candidates) {
        if (IsFolder(candidate)) {
            return candidate;
        }
    }
    return candidates.empty() ? std::filesystem::path("assets") : candidates.front();
}

bool Resources::RootHasContent(std::string& why) {
    const auto root = Root();
    std::error_code ec;
    if (!IsFolder(root)) {
        why = root.string() + " is not a folder";
    } else if (std::filesystem::directory_iterator(root, ec) ==
               std::filesystem::directory_iterator()) {
        why = root.string() + (ec ? " cannot be read: " + ec.message() : " is empty");
    } else {
        return true;
    }
    return false;
}

bool Resources::IsSafeRelativePath(std::string_view relPath, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) {
            *why = reason;
        }
        return false;
    };
    if (relPath.empty()) {
        return refuse("empty path");
    }
    if (relPath.front() == '/') {
        return refuse("absolute path");
    }
    if (relPath.find('\0') != std::string_view::npos) {
        return refuse("NUL byte in path");
    }
    if (relPath.find('\\') != std::string_view::npos) {
        return refuse("backslash in path (use '/')");
    }
    // Compares whole components, so "a/../b" is refused at its second component while "a..b"
    // passes. For the last component find gives npos, which min turns into the size; start then
    // becomes size + 1 and the loop ends.
    size_t start = 0;
    while (start <= relPath.size()) {
        const size_t slash = std::min(relPath.find('/', start), relPath.size());
        if (relPath.substr(start, slash - start) == "..") {
            return refuse("'..' leaves the assets folder");
        }
        start = slash + 1;
    }
    return true;
}

std::filesystem::path Resources::Resolve(std::string_view relPath) {
    std::string why;
    if (!IsSafeRelativePath(relPath, &why)) {
        // c_str() ends the printed path at its first NUL byte.
        std::cerr << "Resources: refused \"" << std::string(relPath).c_str() << "\" (" << why
                  << ")\n";
        return {};
    }
    return Root() / std::filesystem::path(relPath);
}

bool Resources::Exists(std::string_view relPath) {
    const auto path = Resolve(relPath);
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> Resources::LoadBytes(std::string_view relPath) {
    const auto path = Resolve(relPath);
    if (path.empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        std::cerr << "Resources: " << path << " is not a file\n";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) {
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec) {
            bytes.resize(static_cast<size_t>(size));
            // A read shorter than the size just measured sets failbit, so a file that shrank in
            // between ends in the error below instead of coming back cut. An empty file reads zero
            // bytes successfully and gives an empty string, not nullopt.
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<size_t>(in.gcount()));
        }
    }
    if (!in || ec) {
        std::cerr << "Resources: cannot read " << path << "\n";
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Resources::LoadTextResource(std::string_view name) {
    auto text = LoadBytes("text/" + std::string(name) + ".txt");
    if (text && text->starts_with("\xEF\xBB\xBF")) {
        text->erase(0, 3);
    }
    return text;
}

}  // namespace engine
