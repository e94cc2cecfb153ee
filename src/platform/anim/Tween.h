#pragma once
// The tween library: moves, scales, relative rotations and colour fades of one object, driven
// by named parameters (see TweenArgs.h).
//
// Parameters every tween takes:
//   "time" (seconds, 1), "delay" (seconds, 0), "easeType" (an Ease name, easeOutExpo),
//   "looptype" ("none", "loop": start over from the start values, "pingPong": back and forth),
//   "ignoretimescale" (false: game time, standing still at time scale 0; true: real time),
//   "oncomplete" (method name), "oncompletetarget" (object; the tweened object by default),
//   "oncompleteparams" (int, float, string or object handed to the method).
// MoveTo:   "position" or any of "x", "y", "z"; "islocal" (false: world coordinates).
// ScaleTo:  "scale" or any of "x", "y", "z" (local scale).
// RotateBy: "amount" or any of "x", "y", "z": degrees to turn about the object's own axes.
// ColorTo:  "color" or any of "r", "g", "b", "a"; FadeTo: "alpha" or "a". Both change every
//           Colorable of the object and, unless "includechildren" is false, of its children.
// Axes and channels not given keep their values.
//
// What callers may rely on:
// - Start values are taken when the delay is over. A tween that starts replaces a running one
//   of the same kind on the same object (the replaced one never completes).
// - The end value is reached exactly; then "oncomplete" runs, after every tween of the frame
//   has moved. Looping tweens run it at the end of every lap and never finish on their own.
// - A tween stands still while its object is inactive, and ends silently (no callback) once
//   the object is destroyed or Stop is called.
// - Tweens advance in the frame's animation step, after the animation players.
// Main thread only; without a running Engine the calls do nothing.
#include <cstdint>

#include "platform/anim/TweenArgs.h"

namespace engine {

class GameObject;

enum class TweenKind { Move, Scale, Rotate, Color };

using TweenId = uint64_t;  // 0 is never a tween

class Tween {
public:
    static TweenId MoveTo(GameObject* target, const TweenArgs& args);
    static TweenId ScaleTo(GameObject* target, const TweenArgs& args);
    static TweenId RotateBy(GameObject* target, const TweenArgs& args);
    static TweenId ColorTo(GameObject* target, const TweenArgs& args);
    static TweenId FadeTo(GameObject* target, const TweenArgs& args);

    // Ends tweens without their callbacks.
    static void Stop(GameObject* target);
    static void Stop(GameObject* target, TweenKind kind);
    static void Stop(TweenId id);

    static bool IsRunning(TweenId id);
    // Running or waiting out their delay.
    static int Count(GameObject* target);
};

}  // namespace engine
