// A flat, looping motion of one object, used for the hint thumb of the touch
// sticks and for interface pieces that show a gesture. ROTATE carries a
// point round a centre and puts the target there; MOVE slides the target to
// and fro along this component's right vector.
//
// Positions are read in the target's parent space: an interface element's
// anchored position (with z 0), anything else its local position. The axes
// (right, and backward for the rotation) are this object's own axes in that
// space, so an unrotated interface element turns in the screen's plane.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class Transform;
}

class Animation2D : public vk::Component {
public:
    enum class AnimationTypes { ROTATE = 0, MOVE = 1 };

    static constexpr float kRotateDegreesPerSpeed = 200.0f;  // ROTATE: × animationSpeed
    static constexpr float kMoveUnitsPerSecond = 10.0f;      // MOVE

    AnimationTypes animationType = AnimationTypes::ROTATE;
    vk::Ref<vk::Transform> rotationPoint;
    vk::Ref<vk::Transform> centerPoint;
    vk::Ref<vk::Transform> targetTransform;
    float animationDistance = 0.0f;  // MOVE: how far either side of the start it goes
    float animationSpeed = 1.0f;     // ROTATE: turns per 200 degrees a second

    bool isAnimating = false;
    bool hasStartPosition = false;  // startPosition was set (by a template or a first start)
    vk::Vec3 startPosition{0.0f};
    float targetX = 0.0f;  // MOVE: the next turning point, along the right vector from the start
    int moveDirection = 1;

    void update() override;

    void startAnimation();
    void stopAnimation();

    // How the component reads and writes positions (see the top of the file).
    static vk::Vec3 positionOf(const vk::Transform& t);
    static void setPositionOf(vk::Transform& t, const vk::Vec3& p);

private:
    void stepRotate(float dt);
    void stepMove(float dt);
};
