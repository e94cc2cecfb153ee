#pragma once
// A diagnostic trail of the saves, for the kill trials (tools/kill_trial.sh): with the
// environment variable PUSHER_SAVE_TRACE naming a file, every commit that carries a profile key
// tied to the field, or the field snapshot, first appends one JSON line to that file: the game
// time, the tied profile values as the commit writes them, and what lies on the field at that
// moment, counted from the live scene (not from the snapshot). A kill at any moment must leave
// a store whose profile and snapshot match one line together. Each line is flushed before the
// commit starts. Main thread only.
#include <string>

namespace engine {
class PrefStore;
}

class SaveTrace {
public:
    SaveTrace() = delete;

    // The trail file from the environment; empty when no trail is wanted.
    static std::string FileFromEnvironment();
    // Appends the line for the commit `store` is about to make, if it carries tied keys or
    // "ct". Opens the file on first use.
    static void Record(engine::PrefStore& store);
};
