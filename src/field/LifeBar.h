#pragma once
// The life bar a monster or the boss wears: a copy of the "/monlife" template, parented to its
// owner at the template's own local position. Main thread only; null-safe throughout.
namespace engine {
class GameObject;
}

namespace LifeBar {

// An active copy of tmpl under owner, showing 0; nullptr without a template.
engine::GameObject* Make(engine::GameObject* tmpl, engine::GameObject* owner);
// fraction 0..1 of the bar.
void Show(engine::GameObject* bar, float fraction);
float Value(const engine::GameObject* bar);
// After a hit: hides the bar and returns true once `taken` reaches `max`, else shows what is left.
bool ShowDamage(engine::GameObject* bar, float taken, float max);

}  // namespace LifeBar
