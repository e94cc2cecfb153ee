#pragma once
// Friction and bounce of a collider's surface, shared between colliders. Content files:
// assets/materials/<name>.json holding
//   {"dynamicFriction": 0.6, "staticFriction": 0.6, "bounciness": 0.0,
//    "frictionCombine": "average", "bounceCombine": "average"}
// (every key optional; combine modes "average", "minimum", "multiply", "maximum"). When two
// colliders touch, the mode of higher rank (maximum > multiply > minimum > average) combines
// their values.
//
// Bullet knows one friction coefficient per contact; it is taken from dynamicFriction, which
// is what decides how far a sliding coin goes. staticFriction is read and kept so content can
// state it, and has no effect of its own.
//
// Materials are immutable once made: to change a surface, assign another material to the
// collider (Collider::SetSharedMaterial), which takes effect on touching contacts at once.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    std::string name = "Default";
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // The material of colliders that name none.
    static std::shared_ptr<const PhysicMaterial> Default();
    // "pm_bottom_ice", "material/pm_bottom_ice" and "materials/pm_bottom_ice" all read
    // assets/materials/pm_bottom_ice.json. Loaded once and shared. A missing or malformed file
    // is reported on stderr and yields nullptr (callers fall back to Default()).
    static std::shared_ptr<const PhysicMaterial> Load(std::string_view path);
    // Parses the JSON text; on failure returns nullptr and says why in error.
    static std::shared_ptr<const PhysicMaterial> Parse(std::string_view json, std::string name,
                                                       std::string& error);
    // Forgets the loaded materials (tests that swap the assets root).
    static void ClearCache();

    static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
};

}  // namespace engine
