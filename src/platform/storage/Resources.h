#pragma once
// The game's content files (scenes, prefabs, text, textures, sounds), found by a relative
// path under one assets root. The root is the one SetRoot() gave (--assets), else
// $PUSHER_ASSETS when set, else the first existing of <folder of the executable>/assets and
// <folder of the executable>/../share/pusher/assets (the install prefix). No other folder is
// searched.
//
// Relative paths use '/' and must stay inside the root: an empty or absolute path, a ".."
// component, a backslash or a NUL byte is refused with a note on stderr, and the call acts as
// if the file were missing. A missing file is not reported: the caller knows the fallback.
// Threading: every function may run on any thread; a SetRoot() racing with lookups leaves
// each lookup on either the old or the new root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // An empty root goes back to the default (read again, environment included).
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    // The root used when none is set, worked out now (the first candidate when none exists).
    static std::filesystem::path DefaultRoot();
    // The folders DefaultRoot() looks at, in order.
    static std::vector<std::filesystem::path> DefaultCandidates();
    // Whether the root is a folder with something in it; says what is wrong in `why`.
    static bool RootHasContent(std::string& why);

    // Whether `relPath` is acceptable; on refusal says why in `why` when given.
    static bool IsSafeRelativePath(std::string_view relPath, std::string* why = nullptr);
    // The file's full path under the root (whether or not it exists); empty when refused.
    static std::filesystem::path Resolve(std::string_view relPath);
    // True when the path names a regular file under the root.
    static bool Exists(std::string_view relPath);
    // The whole file, bytes unchanged; nullopt when missing, refused or unreadable (the last
    // two reported on stderr).
    static std::optional<std::string> LoadBytes(std::string_view relPath);
    // The UTF-8 text resource `text/<name>.txt`, with a leading byte-order mark removed.
    static std::optional<std::string> LoadTextResource(std::string_view name);
};

}  // namespace engine
