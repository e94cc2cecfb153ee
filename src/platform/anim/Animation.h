#pragma once
// The animation player of an object: named clips, one playing at a time, advanced on game time
// in the frame's animation step (or inside each fixed step with animatePhysics, for kinematic
// bodies that must move in step with physics).
//
// Scene fields: "clip" (path of the default clip), "clips" (paths of the others),
// "playAutomatically" (bool, true: the default clip starts when the object becomes active and
// nothing plays), "animatePhysics" (bool, false).
//
// What callers may rely on:
// - Play samples the clip's first pose at once. Playing the clip that already plays keeps its
//   time (it does not rewind); playing another stops the current one.
// - A "once" clip holds its last pose when it ends and then no longer IsPlaying; "loop" and
//   "pingpong" play until stopped; "clampforever" holds its last pose and keeps IsPlaying.
// - Events fire after the pose of the step is applied, in time order, each time the playhead
//   passes them (every lap for looping clips), as SendMessage(object, function, int). An event
//   handler may Play or Stop; the rest of that step's events are then dropped.
// - The player stands still while its object is inactive and resumes where it was.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/ComponentList.h"

namespace engine {

class GameObject;

class Animation : public ComponentT<Animation> {
public:
    static constexpr std::string_view kTypeName = "Animation";

    Animation() = default;
    Animation(const Animation& other);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

    // The default clip, or a clip by name; false (nothing changes) when there is no such clip.
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();
    void Stop(std::string_view clipName);
    bool IsPlaying() const { return m_Playing >= 0; }
    bool IsPlaying(std::string_view clipName) const;
    // Name of the playing clip, empty when none plays.
    std::string_view PlayingClip() const;
    // Seconds; 0 for an unknown clip.
    float ClipLength(std::string_view clipName) const;
    bool HasClip(std::string_view clipName) const;
    const AnimationClip* GetClip(std::string_view clipName) const;
    const std::string& DefaultClipName() const { return m_DefaultName; }

    // Adds (or replaces by name) a clip; the first clip added becomes the default when none is.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    // An extra event for this player only (the clip itself is shared). Setting the same
    // function again for the same clip moves it instead of adding a second call.
    void SetEvent(std::string_view clipName, float time, std::string_view function,
                  int intParameter = 0);
    // The event at the clip's end, as monsters and walls use to hear that a clip finished.
    void SetEndEvent(std::string_view clipName, std::string_view function, int intParameter = 0);

    bool AnimatePhysics() const { return m_AnimatePhysics; }
    // Every player that has woken, for the animation system: those that move with physics
    // (animatePhysics, fixed at load) and the others apart, so each step walks only its own.
    static ComponentList<Animation>& Players(bool animatePhysics);
    // Engine side: advance the playing clip by dt seconds.
    void Advance(float dt);

private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<ClipEvent> extraEvents;
        std::vector<Handle<GameObject>> targets;  // per curve, resolved on first use
        bool targetsResolved = false;
    };
    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;
    void LoadClips();
    void ApplyPose(State& s, float localTime);
    // Events in (from, to] of unrolled play time (from included at a fresh start), fired in
    // order; false when a handler changed what plays.
    bool FireEvents(State& s, double from, double to, bool includeFrom);

    std::string m_DefaultPath;
    std::vector<std::string> m_ClipPaths;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;

    std::vector<State> m_States;
    std::string m_DefaultName;
    bool m_Loaded = false;
    int m_Playing = -1;         // index into m_States
    double m_Elapsed = 0.0;     // unrolled seconds since Play
    bool m_FreshStart = false;  // events at time 0 are still due
    uint64_t m_PlaySerial = 0;  // bumped by Play and Stop, so handlers' changes are seen
};

}  // namespace engine
