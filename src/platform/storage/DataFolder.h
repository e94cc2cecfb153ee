#pragma once
// The player's data folder, where the preference store lives: the folder given with
// --data-dir, else $XDG_DATA_HOME/pusher, else $HOME/.local/share/pusher. Following the XDG
// rules, an empty or relative $XDG_DATA_HOME is ignored. Main thread only (reads the
// environment).
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolder {
public:
    static constexpr const char* kGameFolder = "pusher";

    // Where the folder is, made absolute; nothing is created. Empty when no explicit folder
    // is given and neither $XDG_DATA_HOME nor $HOME is usable.
    static std::filesystem::path Locate(const std::filesystem::path& explicitDir = {});
    // Creates `dir` with its parents when missing and checks that it is a writable folder.
    // On failure returns false and says why in `error`.
    static bool Create(const std::filesystem::path& dir, std::string& error);
    // Locate() then Create(). An existing folder that cannot be written is returned as it is
    // (the store opens its file read-only and says so). Any other failure is reported on
    // stderr and gives nullopt; the caller then runs without saving (PrefStore::OpenInMemory).
    static std::optional<std::filesystem::path> Prepare(
        const std::filesystem::path& explicitDir = {});
};

}  // namespace engine
