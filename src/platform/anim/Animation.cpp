/*
 * Plays keyframed clips on a game object and calls its event handlers as the playhead passes them.
 * Clip files are loaded at the first need, by Awake or by whichever lookup comes sooner, into
 * m_States; m_Playing indexes that list, with -1 for nothing playing. Advance moves m_Elapsed,
 * which keeps counting through laps, has the clip fold it into a local time, writes the pose and
 * then delivers the events crossed in that step. m_PlaySerial changes when Play starts a clip or
 * Stop is called, which is how the event loop notices that a handler changed what plays.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/anim/ClipLibrary.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/Colorable.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animation);

namespace {

// Guards against a huge step on a tiny looping clip flooding the frame with calls.
constexpr int kMaxLapsPerStep = 1000;

// One call due in the current step. `at` is in unrolled seconds since Play, `lap` and `order`
// settle equal times, and `event` points into the clip's or the state's vector, so it must not be
// used once a handler has run.
struct Due {
    double at;
    int64_t lap;
    size_t order;
    const ClipEvent* event;
};

}  // namespace

// A copy shares the immutable clips and keeps the playhead: a player copied 0.4 s into a clip
// carries on from 0.4 s. m_PlaySerial restarts at 0, since it is only compared with itself within
// one FireEvents run.
Animation::Animation(const Animation& other)
    : ComponentT(other),
      m_DefaultPath(other.m_DefaultPath),
      m_ClipPaths(other.m_ClipPaths),
      m_PlayAutomatically(other.m_PlayAutomatically),
      m_AnimatePhysics(other.m_AnimatePhysics),
      m_States(other.m_States),
      m_DefaultName(other.m_DefaultName),
      m_Loaded(other.m_Loaded),
      m_Playing(other.m_Playing),
      m_Elapsed(other.m_Elapsed),
      m_FreshStart(other.m_FreshStart) {
    // The resolved targets belong to the original's hierarchy.
    for (State& s : m_States) {
        s.targets.clear();
        s.targetsResolved = false;
    }
}

void Animation::Fields(FieldVisitor& v) {
    v.Field("clip", m_DefaultPath);
    v.Field("clips", m_ClipPaths);
    v.Field("playAutomatically", m_PlayAutomatically);
    v.Field("animatePhysics", m_AnimatePhysics);
}

ComponentList<Animation>& Animation::Players(bool animatePhysics) {
    static ComponentList<Animation> physics;
    static ComponentList<Animation> frame;
    return animatePhysics ? physics : frame;
}

void Animation::Awake() {
    Players(m_AnimatePhysics).Add(this);
    LoadClips();
}

// The m_Playing test lets an interrupted clip resume instead of being replaced by the default. A
// player whose "once" clip has ended counts as idle, so it starts the default clip here.
void Animation::OnEnable() {
    if (m_PlayAutomatically && m_Playing < 0) {
        Play();
    }
}

void Animation::LoadClips() {
    if (m_Loaded) {
        return;
    }
    // Set before the first AddClip, which itself calls LoadClips; with the flag still false the
    // two would call each other without end.
    m_Loaded = true;
    if (!m_DefaultPath.empty()) {
        if (auto clip = ClipLibrary::Load(m_DefaultPath)) {
            m_DefaultName = clip->Name();
            AddClip(std::move(clip));
        }
    }
    // Clips that fail to load are skipped. If the default clip was one of them, the first of these
    // that loads becomes the default through AddClip.
    for (const std::string& path : m_ClipPaths) {
        if (auto clip = ClipLibrary::Load(path)) {
            AddClip(std::move(clip));
        }
    }
}

// The result points into m_States, so it is good only until an AddClip makes that vector grow.
Animation::State* Animation::Find(std::string_view name) {
    LoadClips();
    for (State& s : m_States) {
        if (s.clip->Name() == name) {
            return &s;
        }
    }
    return nullptr;
}

const Animation::State* Animation::Find(std::string_view name) const {
    // The const lookup may still have to load the clips, hence the cast to the non-const version.
    return const_cast<Animation*>(this)->Find(name);
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        return;
    }
    LoadClips();
    if (m_DefaultName.empty()) {
        m_DefaultName = clip->Name();
    }
    for (State& s : m_States) {
        if (s.clip->Name() == clip->Name()) {
            // Replacing in place keeps the state's index, so m_Playing stays right, and keeps the
            // player's extra events. Targets match the curves one to one and therefore have to be
            // looked up again.
            s.clip = std::move(clip);
            s.targetsResolved = false;
            return;
        }
    }
    m_States.push_back(State{std::move(clip), {}, {}, false});
}

bool Animation::HasClip(std::string_view clipName) const {
    return Find(clipName) != nullptr;
}

const AnimationClip* Animation::GetClip(std::string_view clipName) const {
    const State* s = Find(clipName);
    return s ? s->clip.get() : nullptr;
}

float Animation::ClipLength(std::string_view clipName) const {
    const State* s = Find(clipName);
    return s ? s->clip->Length() : 0.0f;
}

bool Animation::Play() {
    LoadClips();
    if (m_DefaultName.empty()) {
        return false;
    }
    return Play(m_DefaultName);
}

bool Animation::Play(std::string_view clipName) {
    State* s = Find(clipName);
    if (!s) {
        return false;
    }
    const int index = static_cast<int>(s - m_States.data());
    // Neither the time nor the serial changes here, so when a looping clip's handler plays that
    // same clip, the step's remaining events still go out.
    if (index == m_Playing) {
        return true;
    }
    m_Playing = index;
    m_Elapsed = 0.0;
    m_FreshStart = true;
    ++m_PlaySerial;
    // The first pose is written now, but events at time 0 wait for the next Advance, which
    // m_FreshStart tells to include them.
    ApplyPose(*s, 0.0f);
    return true;
}

void Animation::Stop() {
    m_Playing = -1;
    ++m_PlaySerial;
}

void Animation::Stop(std::string_view clipName) {
    if (IsPlaying(clipName)) {
        Stop();
    }
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return m_Playing >= 0 && m_States[static_cast<size_t>(m_Playing)].clip->Name() == clipName;
}

std::string_view Animation::PlayingClip() const {
    return m_Playing >= 0 ? std::string_view(m_States[static_cast<size_t>(m_Playing)].clip->Name())
                          : std::string_view();
}

void Animation::SetEvent(std::string_view clipName, float time, std::string_view function,
                         int intParameter) {
    State* s = Find(clipName);
    if (!s) {
        std::fprintf(stderr, "anim: %s has no clip \"%.*s\" for the event %.*s\n",
                     GetGameObject() ? GetGameObject()->Path().c_str() : "?",
                     static_cast<int>(clipName.size()), clipName.data(),
                     static_cast<int>(function.size()), function.data());
        return;
    }
    // Non-finite times become 0 and the rest are pulled into the clip, so that a playhead running
    // to the end can reach the event. Length() is never negative, which std::clamp needs for its
    // bounds.
    time = std::clamp(std::isfinite(time) ? time : 0.0f, 0.0f, s->clip->Length());
    for (ClipEvent& e : s->extraEvents) {
        if (e.function == function) {
            e.time = time;
            e.intParameter = intParameter;
            return;
        }
    }
    s->extraEvents.push_back(ClipEvent{time, std::string(function), intParameter});
}

void Animation::SetEndEvent(std::string_view clipName, std::string_view function,
                            int intParameter) {
    // For an unknown clip ClipLength gives 0 and SetEvent then reports the name and adds nothing.
    // On a looping 1.5 s clip the event falls due at 1.5, 3.0, 4.5 and so on.
    SetEvent(clipName, ClipLength(clipName), function, intParameter);
}

void Animation::ApplyPose(State& s, float localTime) {
    GameObject* self = GetGameObject();
    if (!self) {
        return;
    }
    const auto& curves = s.clip->Curves();
    if (!s.targetsResolved) {
        // Set even when children turn out to be missing, so the search and its message are not
        // repeated on every step.
        s.targetsResolved = true;
        s.targets.clear();
        for (const ClipCurve& c : curves) {
            GameObject* target = c.path.empty() ? self : self->FindChild(c.path);
            if (!target) {
                std::fprintf(stderr, "anim: clip \"%s\" on %s animates a missing child \"%s\"\n",
                             s.clip->Name().c_str(), self->Path().c_str(), c.path.c_str());
            }
            // A missing child still takes a slot, because the loop below pairs targets[i] with
            // curves[i].
            s.targets.emplace_back(target);
        }
    }
    for (size_t i = 0; i < curves.size(); ++i) {
        GameObject* target = s.targets[i].Get();
        if (!target) {
            continue;
        }
        const glm::vec4 v = curves[i].Sample(localTime);
        Transform& t = target->GetTransform();
        switch (curves[i].property) {
            case CurveProperty::Position:
                t.SetLocalPosition(glm::vec3(v));
                break;
            case CurveProperty::Rotation:
                t.SetLocalEulerAngles(glm::vec3(v));
                break;
            case CurveProperty::Scale:
                t.SetLocalScale(glm::vec3(v));
                break;
            case CurveProperty::Color: {
                std::vector<Colorable*> colorables;
                target->GetComponents(colorables);
                for (Colorable* c : colorables) {
                    c->SetColor(v);
                }
                break;
            }
        }
    }
}

// Collects the clip's and the player's own events that fall within the step, sorts them, copies
// what each call needs and only then sends them. Work is done in unrolled time, so one long step
// can hold several laps of the same event.
bool Animation::FireEvents(State& s, double from, double to, bool includeFrom) {
    const AnimationClip& clip = *s.clip;
    const double len = clip.Length();
    std::vector<Due> due;
    size_t order = 0;
    auto consider = [&](double at, int64_t lap, const ClipEvent& e) {
        // The start is left out because the previous step already covered it: an event at 1.0
        // fires in the step 0.9 to 1.0 and not again in 1.0 to 1.1.
        if ((at > from || (includeFrom && at >= from)) && at <= to) {
            due.push_back(Due{at, lap, order, &e});
        }
    };
    auto visit = [&](const ClipEvent& e) {
        ++order;
        const bool laps = clip.Wrap() == WrapMode::Loop || clip.Wrap() == WrapMode::PingPong;
        if (!laps || len <= 0.0) {
            consider(e.time, 0, e);
            return;
        }
        const double period = clip.Wrap() == WrapMode::Loop ? len : 2.0 * len;
        const int64_t first = static_cast<int64_t>(std::floor(from / period));
        int64_t last = static_cast<int64_t>(std::floor(to / period));
        last = std::min(last, first + kMaxLapsPerStep);
        // Tests each lap the step touches. For a 1 s loop stepped from 0.9 to 2.1 these are laps 0
        // to 2, and an event at 0.5 gives 0.5, 1.5 and 2.5, of which only 1.5 lies in the step.
        for (int64_t k = first; k <= last; ++k) {
            const double base = static_cast<double>(k) * period;
            consider(base + e.time, 2 * k, e);
            // Ping-pong passes every inner event again on the way back.
            if (clip.Wrap() == WrapMode::PingPong && e.time > 0.0f && e.time < len) {
                // With a length of 2 and an event at 0.5, the period is 4 and the return pass
                // comes at 3.5. Events at either end are left out, as the playhead meets them once
                // per period.
                consider(base + 2.0 * len - e.time, 2 * k + 1, e);
            }
        }
    };
    for (const ClipEvent& e : clip.Events()) {
        visit(e);
    }
    for (const ClipEvent& e : s.extraEvents) {
        visit(e);
    }
    if (due.empty()) {
        return true;
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        if (a.at != b.at) {
            return a.at < b.at;
        }
        // At the seam of a loop, the end event of one lap and the time 0 event of the next share
        // the same time; the lower lap puts the end event first. Within a lap, the clip's events
        // precede the extra ones.
        return a.lap != b.lap ? a.lap < b.lap : a.order < b.order;
    });
    // Copies: a handler may add events or clips, which moves the vectors.
    std::vector<std::pair<std::string, int>> calls;
    calls.reserve(due.size());
    for (const Due& d : due) {
        calls.emplace_back(d.event->function, d.event->intParameter);
    }
    const uint64_t serial = m_PlaySerial;
    for (const auto& [function, arg] : calls) {
        SendMessage(GetGameObject(), function, arg);
        if (m_PlaySerial != serial || IsDestroyed()) {
            return false;
        }
    }
    return true;
}

void Animation::Advance(float dt) {
    // Written as a negated test so that a NaN step is refused along with negative ones; it would
    // otherwise stay in m_Elapsed. A step of 0 is accepted and can still fire time 0 events after
    // a fresh start.
    if (m_Playing < 0 || !(dt >= 0.0f)) {
        return;
    }
    State& s = m_States[static_cast<size_t>(m_Playing)];
    const std::shared_ptr<const AnimationClip> clip = s.clip;  // kept alive through handlers
    const double from = m_Elapsed;
    const double to = from + dt;
    // The time and the fresh flag are settled before any handler runs. A handler that calls Play
    // sets both anew, and writing them afterwards would undo its start.
    m_Elapsed = to;
    const bool fresh = m_FreshStart;
    m_FreshStart = false;
    ApplyPose(s, clip->LocalTime(to));
    if (clip->Wrap() == WrapMode::Once && to >= clip->Length()) {
        // Finished before its events run, so an end handler sees it stopped and may replay it.
        m_Playing = -1;
    }
    FireEvents(s, from, to, fresh);
}

}  // namespace engine
