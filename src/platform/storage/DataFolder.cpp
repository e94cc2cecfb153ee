/*
 * Finds and prepares the folder for saved progress. Prepare asks Locate for one path, then Create
 * to make and test it; if that fails, no other place is tried. Only Prepare prints, while Create
 * hands its reason back as text.
 */
#include "platform/storage/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <system_error>

namespace engine {

namespace {

// An environment variable holding an absolute path, or empty.
std::filesystem::path AbsoluteEnvPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return {};
    }
    std::filesystem::path path(value);
    // A relative value counts as unset, so the folder never depends on the directory the game was
    // started from.
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path DataFolder::Locate(const std::filesystem::path& explicitDir) {
    if (!explicitDir.empty()) {
        std::error_code ec;
        // Works for a folder that does not exist yet. The cleanup is purely textual, turning
        // "a/../b" into "b" without looking at links; if the current directory cannot be read, the
        // path is used as given.
        const auto absolute = std::filesystem::absolute(explicitDir, ec);
        return ec ? explicitDir : absolute.lexically_normal();
    }
    if (const auto xdg = AbsoluteEnvPath("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg / kGameFolder;
    }
    if (const auto home = AbsoluteEnvPath("HOME"); !home.empty()) {
        return home / ".local" / "share" / kGameFolder;
    }
    return {};
}

bool DataFolder::Create(const std::filesystem::path& dir, std::string& error) {
    namespace fs = std::filesystem;
    if (dir.empty()) {
        error = "no data folder: give --data-dir, or set XDG_DATA_HOME or HOME";
        return false;
    }
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        error = dir.string() + " exists but is not a folder";
        return false;
    }
    fs::create_directories(dir, ec);
    // The error code decides, not the return value, which is also false when the folder was
    // already there.
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    // Making files in a folder takes both write and search permission, and an existing folder may
    // lack either.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = dir.string() + " is not writable: " + std::generic_category().message(errno);
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataFolder::Prepare(const std::filesystem::path& explicitDir) {
    const auto dir = Locate(explicitDir);
    std::string error;
    if (!Create(dir, error)) {
        std::error_code ec;
        if (!dir.empty() && std::filesystem::is_directory(dir, ec)) {
            // A folder that cannot be written still holds the save: the store opens it
            // read-only and says so.
            return dir;
        }
        std::cerr << "DataFolder: " << error << "; progress will not be saved this run\n";
        return std::nullopt;
    }
    return dir;
}

}  // namespace engine
