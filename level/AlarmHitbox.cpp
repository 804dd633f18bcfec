/*
 * Raises the level's alarm when the player's body enters the zone, and holds the tied character
 * still until he walks out. Entering sets isTriggered and stores the character's spin; leaving
 * needs that flag, puts the spin back and clears it, so the two handlers work as a pair. The
 * manager has to be found beforehand, since entering does nothing without one.
 */
#include "level/AlarmHitbox.h"

#include "characters/PlayerCharacter.h"
#include "level/AlarmTrigger.h"
#include "level/LevelManager.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/sprite_renderer.h"
#include "ui/TargetCircle.h"
#include "visuals/ColorSettings.h"

namespace {

bool isPlayerBody(vk::Collider& other) {
    // The character is reached through the gravity hitbox, so a collider without that component,
    // or a body that carries no character, does not count as the player.
    GravityHitbox* gh = other.getComponent<GravityHitbox>();
    GravityObject* body = gh ? gh->gravityObject.get() : nullptr;
    PlayerCharacter* pc = body ? body->playerCharacter.get() : nullptr;
    return pc && pc->isPlayer;
}

// The tied character's ring: its target circle and its circle sprite.
void ringCharacter(PlayerCharacter& pc, LevelManager* m, bool red) {
    if (TargetCircle* circle = pc.targetCircle.get())
        circle->setupColor(red ? TargetCircle::CircleColors::RED : TargetCircle::CircleColors::DEFAULT);
    ColorSettings* colors = m ? m->colorSettings.get() : nullptr;
    if (vk::SpriteRenderer* image = pc.targetCircleImage.get(); image && colors)
        image->color = red ? colors->COLOR_RED : colors->COLOR_DEFAULT;
}

vk::Rigidbody* bodyOf(PlayerCharacter& pc) {
    GravityObject* body = pc.gravityObject.get();
    return body ? body->rb.get() : nullptr;
}

}  // namespace

void AlarmHitbox::start() {
    if (!manager) manager = LevelManager::instance;
    if (!manager) manager = gameObject().scene().findObjectOfType<LevelManager>();
    gameObject().setLayer(vk::layers::kAlarmZones);
}

void AlarmHitbox::onTriggerEnter(vk::Collider& other) {
    AlarmTrigger* t = alarmTrigger.get();
    LevelManager* m = manager.get();
    // While isTriggered is set, another player collider entering raises no second alarm. With
    // customTrigger the flag stays clear, so onTriggerExit does nothing either.
    if (!t || !m || t->customTrigger || isTriggered || !isPlayerBody(other)) return;
    isTriggered = true;
    m->triggerAlarm(*t);
    if (PlayerCharacter* pc = characterObject.get()) {
        // Bodies walk by spin, so the spin is what halts and resumes them.
        if (vk::Rigidbody* rb = bodyOf(*pc)) oldVelocity = rb->angularVelocity();
        // The halt comes after the spin is read, so onTriggerExit gets back the walking spin.
        pc->stopMovement(false, false);
        ringCharacter(*pc, m, true);
    }
}

void AlarmHitbox::onTriggerExit(vk::Collider& other) {
    if (!isTriggered || !isPlayerBody(other)) return;
    if (PlayerCharacter* pc = characterObject.get()) {
        if (vk::Rigidbody* rb = bodyOf(*pc)) rb->setAngularVelocity(oldVelocity);
        pc->resumeMovement();
        ringCharacter(*pc, manager.get(), false);
    }
    isTriggered = false;
}
