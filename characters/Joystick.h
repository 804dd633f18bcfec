// The on-screen touch stick: a floating stick that appears under the finger
// and follows it when the finger is dragged past its rim. Its output is read
// by Movement; the tutorial drives its hint thumb.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/image/image_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer_events.h"

namespace vk {
class GameObject;
class Transform;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace vk

class Animation2D;
class LevelManager;

class Joystick : public vk::Component,
                 public vk::ui::IPointerDownHandler,
                 public vk::ui::IPointerUpHandler,
                 public vk::ui::IDragHandler {
public:
    float handleLimit = 1.0f;  // share of the background radius the handle may travel
    bool useSnapping = false;
    bool fixedPosition = false;
    bool UP_enabled = true;
    bool DOWN_enabled = true;
    bool RIGHT_enabled = true;
    bool LEFT_enabled = true;
    bool isDisabled = false;
    // The current touch is still a tap (no aim drag beyond the dead zone yet).
    bool mouseUpPending = false;
    // A tap ended; consumed by Movement.
    bool triggerMouseUp = false;
    bool isMouseDown = false;
    float mouseDownTimer = 0.0f;
    bool mouseDownReady = false;
    float inputVector_x = 0.0f;
    float inputVector_y = 0.0f;

    vk::Ref<vk::ui::RectTransform> background;
    vk::Ref<vk::ui::RectTransform> handle;
    vk::Ref<vk::ui::RectTransform> ghostHandle;
    vk::Ref<vk::GameObject> extraImage;
    vk::Ref<vk::GameObject> handleOverlay;
    vk::Ref<vk::ui::Image> hitArea;
    vk::Ref<vk::GameObject> thumb;
    std::vector<vk::Ref<vk::ui::Image>> images;
    vk::Ref<vk::ui::Image> ghostHandleImage;
    vk::ImageStore::Id ghostHandleSpriteDefault = vk::ImageStore::kWhite;
    vk::ImageStore::Id ghostHandleSpriteAlerted = vk::ImageStore::kWhite;
    vk::ImageStore::Id ghostHandleSpriteYellow = vk::ImageStore::kWhite;
    vk::ImageStore::Id ghostHandleSpriteGreen = vk::ImageStore::kWhite;

    // Hint animations (tutorial, simulated input).
    vk::Ref<Animation2D> animationTransform;
    float animationAdjustment = 0.0f;
    float animationRepeatTimer = 0.0f;
    bool animationRepeatPending = false;
    float animationRepeatPoint_x = 0.0f;
    float animationRepeatPoint_y = 0.0f;
    float animationRepeatSpeed = 0.0f;
    bool isAnimating = false;

    float joystickCenter_x = 0.0f;  // screen units
    float joystickCenter_y = 0.0f;
    float startPos_x = 0.0f;
    float startPos_y = 0.0f;
    vk::Ref<LevelManager> manager;
    vk::Tween animation1;
    vk::Tween animation2;

    // A touch this old is ready (Movement lets the body aim only after it).
    static constexpr float kMouseDownReadySeconds = 0.1f;
    // Pause between two runs of a repeating hint, on top of its own duration.
    static constexpr float kRepeatPause = 0.75f;
    // Snapped sticks read 0 within this much of the centre.
    static constexpr float kSnapDeadZone = 0.1f;

    void update() override;
    // Switching a stick on or off after the game started drops the touch.
    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const vk::ui::PointerEventData& event) override;
    void onDrag(const vk::ui::PointerEventData& event) override;
    void onPointerUp(const vk::ui::PointerEventData& event) override;

    void setup();
    void reset();
    // The output; zero while the stick is disabled.
    float Horizontal() const;
    float Vertical() const;
    vk::Vec2 Direction() const;

    void animateToPoint(float xVal, float yVal, float duration, bool disableInteraction, bool isGhost, bool repeat);
    // The hint thumb's own motion (its Animation2D): shown and circling the
    // centre at `adjustment` from it, at `speed` (1: 200 degrees a second);
    // endAnimation stops it and hides the thumb.
    void startAnimation(float adjustment, float speed);
    void endAnimation();
    void stopAnimationToPoint(vk::ui::RectTransform* targetHandle);

    // The output for a pointer at `pointer` (screen pixels) with the touch
    // centre `centre`, which follows the finger past the rim of `radius`.
    vk::Vec2 dragOutput(vk::Vec2 pointer, vk::Vec2& centre, float radius) const;

private:
    void resetAfterStart();
    void tweenThumb(vk::ui::RectTransform& target, vk::Vec2 to, float duration);
    void restartRepeatedHint();

    bool repeatGhost_ = false;  // the repeating hint moves the ghost thumb
};
