/*
 * Moves a target every frame while animating, either round a centre or back and forth along a
 * line. Both steps read and write through the same pair of position helpers, so interface elements
 * and scene objects share one path. No angle or path progress is stored: each step works from the
 * positions the last one left behind. Stopping only clears a flag, so the target stays where it
 * was.
 */
#include "visuals/Animation2D.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

vk::Vec3 Animation2D::positionOf(const vk::Transform& t) {
    if (const auto* rt = t.gameObject().getComponent<vk::ui::RectTransform>())
        return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0.0f};
    return t.localPosition();
}

void Animation2D::setPositionOf(vk::Transform& t, const vk::Vec3& p) {
    if (auto* rt = t.gameObject().getComponent<vk::ui::RectTransform>()) {
        rt->anchoredPosition = {p.x, p.y};
        return;
    }
    t.setLocalPosition(p);
}

void Animation2D::startAnimation() {
    // The start is taken only once, so stopping halfway and starting again does not shift the
    // middle of the slide.
    if (!hasStartPosition) {
        if (const vk::Transform* t = targetTransform.get()) startPosition = positionOf(*t);
        hasStartPosition = true;
    }
    targetX = animationDistance;
    moveDirection = 1;
    isAnimating = true;
}

void Animation2D::stopAnimation() { isAnimating = false; }

void Animation2D::update() {
    if (!isAnimating) return;
    const float dt = vk::Time::deltaTime();
    if (animationType == AnimationTypes::ROTATE)
        stepRotate(dt);
    else
        stepMove(dt);
}

void Animation2D::stepRotate(float dt) {
    vk::Transform* point = rotationPoint.get();
    const vk::Transform* centre = centerPoint.get();
    if (!point || !centre) return;
    const vk::Vec3 backward = transform().localRotation() * -vk::math::kForward;
    const vk::Vec3 c = positionOf(*centre);
    // At animationSpeed 1 and a frame of 0.02 s the turn is 200 × 0.02 = 4 degrees.
    const vk::Quat turn = glm::angleAxis(glm::radians(animationSpeed * kRotateDegreesPerSpeed * dt), backward);
    const vk::Vec3 p = c + turn * (positionOf(*point) - c);
    // The point itself is moved on, since the next frame turns from its new position; the target,
    // if there is one, is put on the same spot.
    setPositionOf(*point, p);
    if (vk::Transform* target = targetTransform.get()) setPositionOf(*target, p);
}

void Animation2D::stepMove(float dt) {
    vk::Transform* target = targetTransform.get();
    if (!target) return;
    const vk::Vec3 right = transform().localRotation() * vk::math::kRight;
    vk::Vec3 p = positionOf(*target) + right * (kMoveUnitsPerSecond * dt * static_cast<float>(moveDirection));
    setPositionOf(*target, p);
    // Turn round once past start ± distance, heading for the other side.
    const float along = glm::dot(p - startPosition, right);
    // With a distance of 50 the target turns back at 50 or just past it, then heads for -50.
    // Testing the direction as well keeps an overshoot from turning it round twice.
    if (moveDirection > 0 && along >= targetX) {
        moveDirection = -1;
        targetX = -animationDistance;
    } else if (moveDirection < 0 && along <= targetX) {
        moveDirection = 1;
        targetX = animationDistance;
    }
}
