/*
 * Runs a score label from its set-up to its removal. The box does nothing until init has set its
 * text, lifetime and heading and raised isSetup. From then on update moves it, adds up its age,
 * starts one fade when targetLifeTime has passed and destroys the object a second later. The fade
 * runs as its own routine beside update.
 */
#include "ui/ScoreRewardBox.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "characters/PlayerCharacter.h"
#include "level/LevelManager.h"
#include "planets/AlignWithSurface.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/world_text.h"
#include "platform/tween/tweens.h"

namespace {

constexpr float kLifeSeconds = 4.0f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kRiseSpeed = 1.0f;  // units per second along the box's up
constexpr float kLingerSeconds = 1.0f;

}  // namespace

std::string ScoreRewardBox::label(float score, float multiplier) {
    std::string s = fmt::format("{}", score);
    // The unrounded factor decides, and halves round to even: 2.25 becomes 22.5, then 22, so the
    // text ends in x2.2.
    if (multiplier > 1.0f) s += "x" + fmt::format("{}", std::nearbyint(multiplier * 10.0f) / 10.0f);
    return s;
}

void ScoreRewardBox::awake() {
    if (vk::WorldText* t = text.get()) t->text.clear();
}

void ScoreRewardBox::init(float score, float multiplier) {
    if (AlignWithSurface* a = align.get()) a->setup();
    if (vk::WorldText* t = text.get()) t->text = label(score, multiplier);
    LevelManager* m = manager.get();
    // A SNIPER level with a multiplier of 3 gives 7 seconds: the fade starts after 7 and the box
    // goes after 8.
    targetLifeTime = kLifeSeconds;
    // A sniper's combo can be large; the box stays the longer to read it.
    if (m && m->arcadeType == LevelManager::ArcadeTypes::SNIPER) targetLifeTime += multiplier;

    PlayerCharacter* pc = m ? m->playerCharacterClass.get() : nullptr;
    GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
    if (body) {
        if (vk::Transform* graphics = body->graphicsTransform.get()) {
            // Only the yaw comes from the player's graphics; the box keeps its own x and z angles.
            vk::Vec3 e = transform().localEulerAngles();
            e.y = graphics->localEulerAngles().y;
            transform().setLocalEulerAngles(e);
        }
        playerTransform = body->physicsTransform;
    }
    isSetup = true;
}

void ScoreRewardBox::update() {
    if (!isSetup) return;
    const float dt = vk::Time::deltaTime();
    vk::Transform& t = transform();
    if (isAnimating) t.setPosition(vk::math::moveTowards(t.position(), t.position() + t.up(), kRiseSpeed * dt));
    if (AlignWithSurface* a = align.get()) a->init();
    lifeTime += dt;
    if (lifeTime > targetLifeTime && !isFading) {
        isFading = true;
        fadeOut();
    }
    if (lifeTime > targetLifeTime + kLingerSeconds) vk::destroy(gameObject());
}

void ScoreRewardBox::fadeOut() {
    vk::Ref<vk::WorldText> label = text;
    // The scheduler copies a routine's callable each frame, so its clock lives outside it.
    auto clock = std::make_shared<float>(0.0f);
    fade = vk::startRoutine(*this, [label, clock] {
        vk::WorldText* t = label.get();
        if (!t || *clock > kFadeSeconds) return true;
        *clock += vk::Time::deltaTime();
        // After 0.3 s the alpha is 0.4. The clock is tested before it advances, so the step that
        // passes kFadeSeconds still writes 0 and the next one ends the routine.
        t->color.a = vk::tween::mix(1.0f, 0.0f, std::min(*clock / kFadeSeconds, 1.0f));
        return false;
    });
}
