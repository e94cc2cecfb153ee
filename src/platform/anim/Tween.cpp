/*
 * Turns a call with named parameters into a TweenParams record and queues it with the current
 * TweenSystem, which does the animating. The starting calls share Launch, which checks the object,
 * reads the common parameters, lets a small lambda read those of its kind, reports leftovers and
 * adds the record. Stopping and querying go straight to the system. Without a current system,
 * starting returns 0, stopping does nothing, and queries answer false or 0.
 */
#include "platform/anim/Tween.h"

#include <cstdio>

#include "platform/anim/TweenSystem.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {

// Marks the axes it finds in given and leaves the others as they were. Called after the vector
// form has been read, so a single axis overrides it: "position" (1, 2, 3) with "y" 5 aims at (1,
// 5, 3).
void ReadAxes(TweenArgReader& r, TweenParams& s, const char* const names[], int count) {
    for (int i = 0; i < count; ++i) {
        if (auto v = r.Float(names[i])) {
            s.to[i] = *v;
            s.given[static_cast<size_t>(i)] = true;
        }
    }
}

// A key that is absent or has the wrong kind of value leaves the field at its TweenParams default;
// the reader collects the wrong kinds for Finish to report.
void ReadCommon(TweenArgReader& r, TweenParams& s, std::string_view call) {
    if (auto v = r.Float("time")) {
        s.time = *v;
    }
    if (auto v = r.Float("delay")) {
        s.delay = *v;
    }
    if (auto v = r.String("easeType")) {
        if (auto e = ParseEase(*v)) {
            s.ease = *e;
        } else {
            std::fprintf(stderr, "tween: %.*s has an unknown easeType \"%s\"; using %s\n",
                         static_cast<int>(call.size()), call.data(), v->c_str(),
                         std::string(EaseName(kDefaultEase)).c_str());
        }
    }
    if (auto v = r.String("looptype")) {
        if (SameKey(*v, "none")) {
            s.loop = TweenLoop::None;
        } else if (SameKey(*v, "loop")) {
            s.loop = TweenLoop::Loop;
        } else if (SameKey(*v, "pingPong") || SameKey(*v, "ping-pong")) {
            s.loop = TweenLoop::PingPong;
        } else {
            std::fprintf(stderr, "tween: %.*s has an unknown looptype \"%s\"; it plays once\n",
                         static_cast<int>(call.size()), call.data(), v->c_str());
        }
    }
    if (auto v = r.Bool("ignoretimescale")) {
        s.realTime = *v;
    }
    if (auto v = r.String("oncomplete")) {
        s.onComplete = *v;
    }
    // Read through Any so that a null object still counts as given. hasCompleteTarget is then set,
    // and the system does not fall back to the tweened object when it sends the message.
    if (const TweenValue* v = r.Any("oncompletetarget")) {
        if (GameObject* const* g = v->AsObject()) {
            s.onCompleteTarget = *g;
            s.hasCompleteTarget = true;
        } else {
            std::fprintf(stderr, "tween: %.*s: oncompletetarget must be an object\n",
                         static_cast<int>(call.size()), call.data());
        }
    }
    // Whole numbers arrive here as float, because TweenValue stores an int that way: 3 becomes
    // 3.0f. A bool is handed on as the integer 1 or 0.
    if (const TweenValue* v = r.Any("oncompleteparams")) {
        if (const float* f = v->AsFloat()) {
            s.onCompleteArg = *f;
        } else if (const std::string* str = v->AsString()) {
            s.onCompleteArg = *str;
        } else if (GameObject* const* g = v->AsObject()) {
            s.onCompleteArg = *g;
        } else if (const bool* b = v->AsBool()) {
            s.onCompleteArg = *b ? 1 : 0;
        }
    }
    // Must follow the reading of both "time" and "looptype". TweenSystem::Step would end such a
    // tween after its first lap anyway; the check here tells the caller why.
    if (s.loop != TweenLoop::None && s.time <= 0.0f) {
        std::fprintf(stderr, "tween: %.*s loops but takes no time; it plays once\n",
                     static_cast<int>(call.size()), call.data());
        s.loop = TweenLoop::None;
    }
}

// Returns 0 when nothing was started. A null object is reported, while a destroyed one is passed
// over silently. The lambda runs after the common parameters and must ask for each key it
// supports, since Finish reports whatever has not been looked up by then.
template <class Specific>
TweenId Launch(std::string_view call, GameObject* target, const TweenArgs& args, TweenKind kind,
               Specific&& specific) {
    if (!target) {
        std::fprintf(stderr, "tween: %.*s without an object\n", static_cast<int>(call.size()),
                     call.data());
        return 0;
    }
    if (target->IsDestroyed()) {
        return 0;
    }
    TweenSystem* system = TweenSystem::Current();
    if (!system) {
        return 0;
    }
    TweenParams s;
    s.kind = kind;
    s.target = target;
    TweenArgReader r(call, args);
    ReadCommon(r, s, call);
    specific(r, s);
    r.Finish();
    return system->Add(std::move(s));
}

constexpr const char* kXyz[] = {"x", "y", "z"};

}  // namespace

TweenId Tween::MoveTo(GameObject* target, const TweenArgs& args) {
    return Launch("MoveTo", target, args, TweenKind::Move, [](TweenArgReader& r, TweenParams& s) {
        if (auto p = r.Vec3("position")) {
            // The fourth component has no meaning for a position, so it stays unmarked in given.
            s.to = glm::vec4(*p, 0.0f);
            s.given = {true, true, true, false};
        }
        ReadAxes(r, s, kXyz, 3);
        if (auto v = r.Bool("islocal")) {
            s.local = *v;
        }
    });
}

TweenId Tween::ScaleTo(GameObject* target, const TweenArgs& args) {
    return Launch("ScaleTo", target, args, TweenKind::Scale, [](TweenArgReader& r, TweenParams& s) {
        if (auto p = r.Vec3("scale")) {
            s.to = glm::vec4(*p, 0.0f);
            s.given = {true, true, true, false};
        }
        ReadAxes(r, s, kXyz, 3);
    });
}

// The amount is kept as angles in degrees, not as a target orientation, so a turn of 360 about y
// goes all the way round instead of standing still.
TweenId Tween::RotateBy(GameObject* target, const TweenArgs& args) {
    return Launch("RotateBy", target, args, TweenKind::Rotate,
                  [](TweenArgReader& r, TweenParams& s) {
                      // Every axis turns, by 0 unless given, so a turn always starts from zero.
                      s.given = {true, true, true, false};
                      if (auto p = r.Vec3("amount")) {
                          s.to = glm::vec4(*p, 0.0f);
                      }
                      ReadAxes(r, s, kXyz, 3);
                  });
}

TweenId Tween::ColorTo(GameObject* target, const TweenArgs& args) {
    return Launch("ColorTo", target, args, TweenKind::Color, [](TweenArgReader& r, TweenParams& s) {
        // A colour given as a 3-vector comes back with alpha 1, and all four channels are marked,
        // so (1, 0, 0) also drives alpha to 1. A separate "a" read below overrides that.
        if (auto c = r.Vec4("color")) {
            s.to = *c;
            s.given = {true, true, true, true};
        }
        constexpr const char* kRgba[] = {"r", "g", "b", "a"};
        ReadAxes(r, s, kRgba, 4);
        if (auto v = r.Bool("includechildren")) {
            s.includeChildren = *v;
        }
    });
}

// Runs as a Color tween with alpha as its one marked channel, so red, green and blue keep their
// values. Sharing the kind means that a fade and a ColorTo on the same object replace one another.
TweenId Tween::FadeTo(GameObject* target, const TweenArgs& args) {
    return Launch("FadeTo", target, args, TweenKind::Color, [](TweenArgReader& r, TweenParams& s) {
        // Both spellings are looked up, so neither is reported as unknown; if both are given, "a"
        // wins because it is read last.
        for (const char* key : {"alpha", "a"}) {
            if (auto v = r.Float(key)) {
                s.to.w = *v;
                s.given[3] = true;
            }
        }
        if (auto v = r.Bool("includechildren")) {
            s.includeChildren = *v;
        }
    });
}

void Tween::Stop(GameObject* target) {
    if (TweenSystem* s = TweenSystem::Current()) {
        // A null kind stands for all kinds.
        s->Stop(target, nullptr);
    }
}

void Tween::Stop(GameObject* target, TweenKind kind) {
    if (TweenSystem* s = TweenSystem::Current()) {
        // The pointer to the local parameter is enough, as the system reads it during the call and
        // does not keep it.
        s->Stop(target, &kind);
    }
}

void Tween::Stop(TweenId id) {
    if (TweenSystem* s = TweenSystem::Current()) {
        s->Stop(id);
    }
}

bool Tween::IsRunning(TweenId id) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsRunning(id);
}

int Tween::Count(GameObject* target) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Count(target) : 0;
}

}  // namespace engine
