/*
 * Runs the queued tweens: Add stores a record, Begin captures its start values once the delay is
 * over, and Animate steps the list each frame and writes the eased values to transforms or
 * colours. A tween is ended by setting its dead flag; Animate alone removes records, after its
 * loop. Completion messages are gathered while stepping and sent last, when the tweens have moved
 * and the list is no longer being walked.
 */
#include "platform/anim/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/render/Colorable.h"

namespace engine {

ENGINE_REGISTER_SYSTEM(TweenSystem, 300);

namespace {

// Lists the object's own components before those of its children, depth first. Whatever ends up in
// out is a Colorable, which the unchecked casts in Begin and Apply depend on.
void CollectColorables(GameObject* obj, bool children, std::vector<Component*>& out) {
    for (size_t i = 0; i < obj->ComponentCount(); ++i) {
        Component* c = obj->ComponentAt(i);
        if (!c->IsDestroyed() && dynamic_cast<Colorable*>(c)) {
            out.push_back(c);
        }
    }
    if (children) {
        for (size_t i = 0; i < obj->ChildCount(); ++i) {
            CollectColorables(obj->Child(i), true, out);
        }
    }
}

glm::vec4 Mix(const glm::vec4& from, const glm::vec4& to, Ease ease, float t) {
    return glm::vec4(EaseValue(ease, from.x, to.x, t), EaseValue(ease, from.y, to.y, t),
                     EaseValue(ease, from.z, to.z, t), EaseValue(ease, from.w, to.w, t));
}

}  // namespace

TweenSystem* TweenSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<TweenSystem>() : nullptr;
}

// A negative delay counts as none. Without a delay the start values are taken during this call;
// the first movement still waits for the next Animate. The record is put in the list before Begin,
// which tells it from its rivals by address.
TweenId TweenSystem::Add(TweenParams params) {
    Running r;
    r.params = std::move(params);
    r.id = m_NextId++;
    r.delayLeft = std::max(0.0f, r.params.delay);
    m_Tweens.push_back(std::move(r));
    Running& added = m_Tweens.back();
    if (added.delayLeft <= 0.0f) {
        Begin(added, added.params.target.Get());
    }
    return added.id;
}

// The records stay in the list until the next Animate, but IsRunning and Count skip dead ones, so
// the stop shows at once.
void TweenSystem::Stop(GameObject* target, const TweenKind* kind) {
    for (Running& r : m_Tweens) {
        if (r.params.target.Get() == target && (!kind || r.params.kind == *kind)) {
            r.dead = true;
        }
    }
}

void TweenSystem::Stop(TweenId id) {
    for (Running& r : m_Tweens) {
        if (r.id == id) {
            r.dead = true;
        }
    }
}

bool TweenSystem::IsRunning(TweenId id) const {
    for (const Running& r : m_Tweens) {
        if (r.id == id) {
            return !r.dead && r.params.target.Get() && !r.params.target.Get()->IsDestroyed();
        }
    }
    return false;
}

int TweenSystem::Count(GameObject* target) const {
    int n = 0;
    for (const Running& r : m_Tweens) {
        // The test for a null target matters: tweens whose object is gone also yield null and
        // would otherwise be counted.
        n += !r.dead && target && r.params.target.Get() == target ? 1 : 0;
    }
    return n;
}

// Ends rivals of the same kind that have started, leaving those still waiting alone. If a move is
// under way and a second is added with a delay of 1, the first goes on for that second; then the
// new one takes over from wherever the object has got to.
void TweenSystem::Begin(Running& r, GameObject* target) {
    r.started = true;
    if (!target) {
        return;
    }
    for (Running& other : m_Tweens) {
        if (&other != &r && other.started && !other.dead && other.params.kind == r.params.kind &&
            other.params.target.Get() == target) {
            other.dead = true;
        }
    }
    Transform& t = target->GetTransform();
    const TweenParams& s = r.params;
    switch (s.kind) {
        case TweenKind::Move:
            r.from = glm::vec4(s.local ? t.LocalPosition() : t.Position(), 0.0f);
            break;
        case TweenKind::Scale:
            r.from = glm::vec4(t.LocalScale(), 0.0f);
            break;
        // The angles run from zero and are applied on top of the rotation held here, so rounding
        // does not build up from frame to frame.
        case TweenKind::Rotate:
            r.from = glm::vec4(0.0f);
            r.baseRotation = t.LocalRotation();
            break;
        case TweenKind::Color: {
            std::vector<Component*> found;
            CollectColorables(target, s.includeChildren, found);
            r.colors.clear();
            // Each component gets its own start and end colour. Fading to alpha 0 takes (1, 0, 0,
            // 1) to (1, 0, 0, 0) and (0, 0, 1, 0.5) to (0, 0, 1, 0).
            for (Component* c : found) {
                const glm::vec4 from = dynamic_cast<Colorable*>(c)->GetColor();
                glm::vec4 to = from;
                for (int i = 0; i < 4; ++i) {
                    if (s.given[static_cast<size_t>(i)]) {
                        to[i] = s.to[i];
                    }
                }
                r.colors.push_back(ColorTrack{c, from, to});
            }
            break;
        }
    }
    // Starting from a copy makes axes that were not given stand still: an object at (1, 2, 3) with
    // "y" 5 goes to (1, 5, 3). The held axes are still written on each step, so other code cannot
    // move them meanwhile.
    r.to = r.from;
    for (int i = 0; i < 4; ++i) {
        if (s.given[static_cast<size_t>(i)]) {
            r.to[i] = s.to[i];
        }
    }
}

void TweenSystem::Apply(Running& r, GameObject* target, float t) {
    const TweenParams& s = r.params;
    Transform& tr = target->GetTransform();
    const glm::vec4 v = Mix(r.from, r.to, s.ease, t);
    switch (s.kind) {
        case TweenKind::Move:
            s.local ? tr.SetLocalPosition(glm::vec3(v)) : tr.SetPosition(glm::vec3(v));
            break;
        case TweenKind::Scale:
            tr.SetLocalScale(glm::vec3(v));
            break;
        case TweenKind::Rotate:
            // With the base rotation on the left, the turn is about the object's own axes. Easing
            // the angles rather than the quaternions keeps turns beyond 180 degrees intact.
            tr.SetLocalRotation(r.baseRotation * Transform::QuatFromEuler(glm::vec3(v)));
            break;
        case TweenKind::Color:
            for (ColorTrack& c : r.colors) {
                Component* comp = c.component.Get();
                // A component can be destroyed while the tween runs; its track is then skipped and
                // the others go on.
                if (comp && !comp->IsDestroyed()) {
                    dynamic_cast<Colorable*>(comp)->SetColor(Mix(c.from, c.to, s.ease, t));
                }
            }
            break;
    }
}

// Returns false when the tween is over and may be removed. Time does not pass for an inactive
// object, neither for the delay nor for the movement.
bool TweenSystem::Step(Running& r, float dt, std::vector<Completion>& done) {
    GameObject* target = r.params.target.Get();
    if (r.dead || !target || target->IsDestroyed()) {
        return false;
    }
    if (!target->ActiveInHierarchy()) {
        return true;
    }
    if (!r.started) {
        r.delayLeft -= dt;
        if (r.delayLeft > 0.0f) {
            return true;
        }
        // Time left over from the delay counts towards the movement: with 0.01 s of delay left and
        // a step of 0.016 s, the tween begins 0.006 s in.
        dt = -r.delayLeft;
        Begin(r, target);
    }
    r.elapsed += dt;
    const float time = r.params.time;
    // A time of zero or less skips this branch and lands on the end value in its first step.
    if (time > 0.0f && r.elapsed < time) {
        Apply(r, target, r.elapsed / time);
        return true;
    }
    Apply(r, target, 1.0f);
    if (!r.params.onComplete.empty()) {
        // The message details are copied because the record may be erased before they are sent.
        done.push_back(Completion{r.params.hasCompleteTarget ? r.params.onCompleteTarget : target,
                                  r.params.onComplete, r.params.onCompleteArg});
    }
    if (r.params.loop == TweenLoop::None || time <= 0.0f) {
        return false;
    }
    // One lap per frame at most: a frame longer than a lap drops the laps it skipped.
    r.elapsed = std::fmod(r.elapsed - time, time);
    // Swapping the ends sends the next lap back, so a move from 0 to 10 then runs from 10 to 0
    // with the same ease from its new start. Colours swap their own tracks, since Apply does not
    // use from and to for them.
    if (r.params.loop == TweenLoop::PingPong) {
        std::swap(r.from, r.to);
        for (ColorTrack& c : r.colors) {
            std::swap(c.from, c.to);
        }
    }
    return true;
}

void TweenSystem::Animate(float gameDt, float realDt) {
    std::vector<Completion> done;
    // The count is fixed before the loop, so a tween added while stepping gets its first step in
    // the next frame.
    const size_t count = m_Tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = m_Tweens[i];
        if (!Step(r, r.params.realTime ? realDt : gameDt, done)) {
            r.dead = true;
        }
    }
    m_Tweens.erase(
        std::remove_if(m_Tweens.begin(), m_Tweens.end(), [](const Running& r) { return r.dead; }),
        m_Tweens.end());
    // Runs after the erase, so a called method can start or stop tweens freely and sees a finished
    // one as no longer running. The target is looked up at this point because an earlier message
    // may have destroyed it.
    for (const Completion& c : done) {
        SendMessage(c.target.Get(), c.method, c.arg);
    }
}

}  // namespace engine
