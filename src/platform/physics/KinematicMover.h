#pragma once
// Drives a kinematic body from inside the physics step, so a moving shelf pushes coins with a
// smooth velocity whatever the frame rate. Implement it on a component of the body's object
// (class Stroke : public ComponentT<Stroke, Behaviour>, public KinematicMover); the physics
// world finds it there each step. Without one, a kinematic body follows its transform: the
// pose code (or an animation) gave it is reached by the end of the next 0.02 s tick, moving
// evenly through the tick's substeps.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class KinematicMover {
public:
    virtual ~KinematicMover() = default;
    // The body's world pose at simulation time `time` (Physics::SimulationTime() seconds; the
    // end of each substep). Return false to leave the body where it is for that substep.
    // Called during the step: read your own state only, touch no other object.
    virtual bool KinematicPose(double time, glm::vec3& position, glm::quat& rotation) = 0;
};

}  // namespace engine
