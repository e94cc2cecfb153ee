// The preference store's load on any file: open (check, salvage, move aside), the game's key
// checks, one commit into whatever the open left. Never a crash, never an exception.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/PrefStore.h"
#include "profile/ProfileKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    // In memory where the system offers it: every commit syncs its file.
    static const fs::path dir =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("pusher-fuzz-store-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path file = dir / engine::PrefStore::kFileName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto store = engine::PrefStore::Open(file);
        ProfileKeys::Check(*store);
        store->SetInt("c", 1);
        store->Commit();
    }
    fs::remove_all(dir, ec);
    return 0;
}
