/*
 * Turns finger drags on an on-screen stick into a direction with each axis from -1 to 1, and moves
 * the thumb by itself for tutorial hints. A press records the centre in screen pixels, drags go
 * through dragOutput to set the input vector and the handle, and release returns the stick to
 * rest. Hints are either a pair of tweens started by animateToPoint and replayed from update, or a
 * circling Animation2D. setup has to run before a reset, since it saves the background's resting
 * position.
 */
#include "characters/Joystick.h"

#include <cmath>

#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/UI_game.h"
#include "visuals/Animation2D.h"

namespace {

void setActive(const vk::Ref<vk::GameObject>& obj, bool active) {
    if (vk::GameObject* g = obj.get()) g->setActive(active);
}

// Screen pixels per canvas unit above this element.
float pixelsPerUnit(const vk::ui::RectTransform& rt) {
    const vk::ui::Canvas* canvas = rt.canvas();
    // Without a canvas or with a scale of zero this falls back to 1, so callers can divide by it.
    // At scale 2, a distance of 100 pixels is 50 units.
    return canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
}

bool tutorialAnimating(const vk::Ref<LevelManager>& manager) {
    LevelManager* m = manager.get();
    return m && m->isTutorialAnimating;
}

// The sticks are for fingers. A mouse aims and fires by itself, towards the
// cursor (see Movement); were it to press the on-screen sticks too, which
// cover the whole screen, a click on the left half would grab the move stick
// and never fire.
bool isMouse(const vk::ui::PointerEventData& event) { return event.pointerId == vk::ui::kMousePointer; }

}  // namespace

void Joystick::setup() {
    if (vk::ui::Image* area = hitArea.get()) area->color.a = 0.0f;
    setActive(handleOverlay, false);
    setActive(thumb, false);
    manager = LevelManager::instance;
    if (vk::ui::RectTransform* bg = background.get()) {
        startPos_x = bg->anchoredPosition.x;
        startPos_y = bg->anchoredPosition.y;
    }
}

void Joystick::onEnable() { resetAfterStart(); }

void Joystick::onDisable() { resetAfterStart(); }

void Joystick::resetAfterStart() {
    LevelManager* m = manager.get();
    // Without a manager, which setup assigns, or before the game starts, the stick is left as it
    // is. This keeps an early enable from moving the background to a resting position that is not
    // saved yet.
    if (m && m->gameStarted) reset();
}

void Joystick::update() {
    if (!mouseDownReady) {
        mouseDownTimer += vk::Time::deltaTime();
        if (mouseDownTimer >= kMouseDownReadySeconds) mouseDownReady = true;
    }
    if (animationRepeatPending && tutorialAnimating(manager)) {
        animationRepeatTimer += vk::Time::deltaTime();
        // The wait covers the thumb's travel time plus a pause at the end point.
        if (animationRepeatTimer >= animationRepeatSpeed + kRepeatPause) {
            animationRepeatTimer = 0.0f;
            restartRepeatedHint();
        }
    }
}

void Joystick::onPointerDown(const vk::ui::PointerEventData& event) {
    if (isDisabled || isMouse(event)) return;
    if (tutorialAnimating(manager)) {
        if (::UI_game* hud = manager->UI_game.get()) hud->isAnimatingGameObject = false;
    }
    isMouseDown = true;
    mouseUpPending = true;
    mouseDownTimer = 0.0f;
    mouseDownReady = false;
    if (vk::ui::RectTransform* bg = background.get()) {
        bg->gameObject().setActive(true);
        if (!fixedPosition) {
            vk::Vec2 centre = bg->screenRect().center();
            // screenRect is in pixels and anchoredPosition in canvas units, hence the division.
            // The background ends up centred under the finger.
            bg->anchoredPosition += (event.position - centre) / pixelsPerUnit(*bg);
        }
    }
    if (vk::ui::RectTransform* h = handle.get()) h->anchoredPosition = {0.0f, 0.0f};
    joystickCenter_x = event.position.x;
    joystickCenter_y = event.position.y;
    setActive(handleOverlay, true);
}

void Joystick::onDrag(const vk::ui::PointerEventData& event) {
    if (isDisabled || isMouse(event)) return;
    vk::ui::RectTransform* bg = background.get();
    if (!bg) return;
    // The width serves both axes: the stick is round.
    float radius = bg->screenRect().width() * 0.5f;
    if (radius <= 0.0f) return;

    vk::Vec2 pointer = event.position;
    if (!UP_enabled && !DOWN_enabled) {
        pointer.y = 0.0f;
        // Pointer and centre are both zeroed, so the vertical difference is 0 and cannot shorten
        // the horizontal output.
        joystickCenter_y = 0.0f;
    }
    vk::Vec2 centre{joystickCenter_x, joystickCenter_y};
    vk::Vec2 out = dragOutput(pointer, centre, radius);
    // Stored back because dragOutput may have moved the centre, and the next drag continues from
    // there.
    joystickCenter_x = centre.x;
    joystickCenter_y = centre.y;
    inputVector_x = out.x;
    inputVector_y = out.y;

    // The radius above is in screen pixels, but the handle is placed in canvas units, so the
    // unscaled rect width is used here.
    if (vk::ui::RectTransform* h = handle.get())
        h->anchoredPosition = out * (bg->rect().width() * 0.5f) * handleLimit;
}

vk::Vec2 Joystick::dragOutput(vk::Vec2 pointer, vk::Vec2& centre, float radius) const {
    // The centre trails the finger: past the rim it is dragged along by the excess.
    for (int axis = 0; axis < 2; ++axis) {
        // With radius 100 and the centre at 0, a pointer at 150 moves the centre to 50 and gives
        // full output. Going back to 50 then gives 0, so the finger need not retrace the excess
        // before a turn registers.
        float d = pointer[axis] - centre[axis];
        if (d > radius) centre[axis] += d - radius;
        if (d < -radius) centre[axis] += d + radius;
    }
    vk::Vec2 d = pointer - centre;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Each axis is within the radius by now, but a diagonal can still be longer: (100, 100) at
    // radius 100 becomes about (0.71, 0.71). The radius must be above 0, which onDrag checks.
    vk::Vec2 out = len <= radius ? d / radius : d / len;

    // Blocked directions are cut after the scaling, so the remaining axis of a diagonal keeps its
    // reduced value.
    if (out.y < 0.0f && !DOWN_enabled) out.y = 0.0f;
    if (out.y > 0.0f && !UP_enabled) out.y = 0.0f;
    if (out.x > 0.0f && !RIGHT_enabled) out.x = 0.0f;
    if (out.x < 0.0f && !LEFT_enabled) out.x = 0.0f;

    if (useSnapping) {
        for (int axis = 0; axis < 2; ++axis) {
            float v = out[axis];
            // Each axis snaps on its own, so a diagonal comes out as (1, 1), which is longer than
            // 1.
            out[axis] = std::fabs(v) <= kSnapDeadZone ? 0.0f : (v < 0.0f ? -1.0f : 1.0f);
        }
    }
    return out;
}

void Joystick::onPointerUp(const vk::ui::PointerEventData& event) {
    // isDisabled is not tested here, so a stick disabled during a drag is still released.
    if (isMouse(event)) return;
    if (mouseUpPending) triggerMouseUp = true;
    reset();
}

void Joystick::reset() {
    isMouseDown = false;
    inputVector_x = 0.0f;
    inputVector_y = 0.0f;
    if (vk::ui::RectTransform* bg = background.get()) {
        if (!fixedPosition) bg->anchoredPosition = {startPos_x, startPos_y};
    }
    if (vk::ui::RectTransform* h = handle.get()) h->anchoredPosition = {0.0f, 0.0f};
    setActive(handleOverlay, false);
}

float Joystick::Horizontal() const { return isDisabled ? 0.0f : inputVector_x; }

float Joystick::Vertical() const { return isDisabled ? 0.0f : inputVector_y; }

vk::Vec2 Joystick::Direction() const { return {Horizontal(), Vertical()}; }

void Joystick::animateToPoint(float xVal, float yVal, float duration, bool disableInteraction, bool isGhost,
                              bool repeat) {
    vk::ui::RectTransform* target = isGhost ? ghostHandle.get() : handle.get();
    if (!target) return;
    // Has to come first: it clears isAnimating and animationRepeatPending, which are set again
    // below.
    if (repeat) stopAnimationToPoint(target);
    animation1.cancel();
    animation2.cancel();
    tweenThumb(*target, {xVal, yVal}, duration);
    if (disableInteraction) isAnimating = true;
    target->gameObject().setActive(true);
    if (repeat) {
        animationRepeatPoint_x = xVal;
        animationRepeatPoint_y = yVal;
        animationRepeatSpeed = duration;
        animationRepeatTimer = 0.0f;
        animationRepeatPending = true;
        repeatGhost_ = isGhost;
    }
}

void Joystick::tweenThumb(vk::ui::RectTransform& target, vk::Vec2 to, float duration) {
    // The callbacks look the thumb up through this reference on each step, since it may be gone
    // before the tween ends.
    vk::Ref<vk::ui::RectTransform> ref(target);
    vk::Vec2 from = target.anchoredPosition;
    // The two tweens move the thumb's two axes, so pausing one pair stops the thumb.
    // The simulated sticks restart theirs every frame: the cancelled pair's records are reused.
    animation1 = vk::TweenSystem::renewValue(animation1, *this, from.x, to.x, duration, [ref](float v) {
        if (vk::ui::RectTransform* t = ref.get()) t->anchoredPosition.x = v;
    });
    animation2 = vk::TweenSystem::renewValue(animation2, *this, from.y, to.y, duration, [ref](float v) {
        if (vk::ui::RectTransform* t = ref.get()) t->anchoredPosition.y = v;
    });
}

void Joystick::restartRepeatedHint() {
    vk::ui::RectTransform* target = repeatGhost_ ? ghostHandle.get() : handle.get();
    if (!target) return;
    animation1.cancel();
    animation2.cancel();
    // tweenThumb starts from the current position, so without this the replay would run from the
    // end point to itself.
    target->anchoredPosition = {0.0f, 0.0f};
    tweenThumb(*target, {animationRepeatPoint_x, animationRepeatPoint_y}, animationRepeatSpeed);
}

void Joystick::startAnimation(float adjustment, float speed) {
    animationAdjustment = adjustment;
    if (Animation2D* a = animationTransform.get()) {
        a->animationSpeed = speed;
        a->animationDistance = adjustment;
        // A circling hint goes round the centre at `adjustment` from it.
        vk::Transform* point = a->rotationPoint.get();
        const vk::Transform* centre = a->centerPoint.get();
        if (point && centre)
            Animation2D::setPositionOf(*point, Animation2D::positionOf(*centre) + vk::Vec3(adjustment, 0.0f, 0.0f));
        a->startAnimation();
    }
    if (vk::ui::RectTransform* g = ghostHandle.get()) g->gameObject().setActive(true);
}

void Joystick::endAnimation() {
    if (Animation2D* a = animationTransform.get()) a->stopAnimation();
    if (vk::ui::RectTransform* g = ghostHandle.get()) g->gameObject().setActive(false);
}

void Joystick::stopAnimationToPoint(vk::ui::RectTransform* targetHandle) {
    // Clearing the repeat flag below matters as much as the pause: otherwise update would start
    // the hint again.
    animation1.pause();
    animation2.pause();
    animationRepeatPending = false;
    isAnimating = false;
    if (Animation2D* a = animationTransform.get()) a->stopAnimation();
    if (targetHandle) targetHandle->anchoredPosition = {0.0f, 0.0f};
}
