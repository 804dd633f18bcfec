// A weapon model's own behaviour: its start-up (damage rule, sounds, muzzle
// flashes and particles moved to the muzzles), the delayed crosshair, the
// attack spin and the auto-aim tint.
#include "combat/Weapon.h"

#include "level/LevelManager.h"
#include "platform/tween/tweens.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "ui/Crosshair.h"
#include "visuals/ExplosionLight.h"

namespace {

const vk::Color kAutoAimTint{0.0f, 1.0f, 0.0f, 1.0f};


}  // namespace

// Without an instance on LevelManager the scene is searched, and if that finds none the damage
// keeps its preset value and no audio set-up runs. In an arcade level the preset damage is
// overwritten with 1.
void Weapon::start() {
    manager = LevelManager::instance ? LevelManager::instance.get() : gameObject().scene().findObjectOfType<LevelManager>();
    LevelManager* level = manager.get();
    if (level && level->isArcade) weaponDamage = 1.0f;
    if (level) level->setupAudioSources(gameObject());
    // Particles and lights pair with muzzles by index, and either list may be shorter than the
    // muzzle list. With three muzzles and one light, only muzzle 0 moves a light; entries beyond
    // the last muzzle stay where the template put them.
    for (size_t i = 0; i < bulletSpawnTransforms.size(); ++i) {
        vk::Transform* muzzle = bulletSpawnTransforms[i].get();
        if (!muzzle) continue;
        if (i < weaponParticles.size())
            if (vk::ParticleSystem* ps = weaponParticles[i].get()) {
                ps->gameObject().setActive(false);
                ps->transform().setPosition(muzzle->position());
            }
        if (i < weaponLights.size())
            if (ExplosionLight* l = weaponLights[i].get()) l->transform().setPosition(muzzle->position());
    }
    // crosshairSetup is already true if the crosshair was shown before start() ran, and hiding it
    // here would undo that. A delayed request that is still counting is hidden now and shown later
    // by update().
    if (crosshair && !crosshairSetup) hideCrosshair();
}

void Weapon::update() {
    if (!crosshairPending) return;
    crosshairTimer += vk::Time::deltaTime();
    if (crosshairTimer >= kCrosshairDelay) {
        crosshairPending = false;
        crosshairVisible();
    }
}

void Weapon::gatherRenderers() {
    renderers.clear();
    for (vk::Renderer* r : getComponentsInChildren<vk::Renderer>(true)) renderers.emplace_back(r);
}

// setVisibility() only reaches the renderers gathered so far, so the gathering has to come first.
void Weapon::setup() {
    gatherRenderers();
    setVisibility(false);
}

void Weapon::setVisibility(bool val) {
    for (const auto& ref : renderers)
        if (vk::Renderer* r = ref.get()) r->setEnabled(val);
}

void Weapon::showCrosshair(bool instant) {
    if (!crosshair) return;
    if (instant) {
        crosshairVisible();
        return;
    }
    // A repeated delayed request starts the wait again from zero, so the 0.4 seconds count from
    // the latest one.
    crosshairPending = true;
    crosshairTimer = 0.0f;
}

void Weapon::crosshairVisible() {
    crosshairSetup = true;
    if (vk::GameObject* c = crosshair.get()) c->setActive(true);
}

void Weapon::hideCrosshair() {
    if (vk::GameObject* c = crosshair.get()) c->setActive(false);
}

void Weapon::showLight() {
    for (const auto& ref : weaponLights)
        if (ExplosionLight* l = ref.get()) l->showLight();
}

// Only raises the flag, and only for weapons with animateAttack set; the end of the tween in
// Rotate() lowers it again.
void Weapon::startAnimation() {
    if (animateAttack && !isAnimatingAttack) isAnimatingAttack = true;
}

// One whole turn of the weapon's model about its up axis, at an even pace,
// then the attack animation is over. A tween rather than a routine: the
// coverage-instrumented fuzz build could not assemble it as a coroutine.
void Weapon::Rotate(float duration) {
    vk::Transform* t = weaponTransform.get();
    if (!t) return;
    // The turn is added to the starting yaw and wrapped: from 300 degrees, a turn of 90 gives 390,
    // stored as 30, and the full 360 lands back on 300. X and Z are read afresh at each step, so
    // only the yaw is driven.
    const float from = t->localEulerAngles().y;
    vk::Ref<Weapon> self(this);
    vk::tween::value(*this, 0.0f, 360.0f, std::max(duration, 0.0f),
                     [self, from](float turned) {
                         Weapon* w = self.get();
                         vk::Transform* part = w ? w->weaponTransform.get() : nullptr;
                         if (!part) return;
                         vk::Vec3 e = part->localEulerAngles();
                         part->setLocalEulerAngles({e.x, std::fmod(from + turned, 360.0f), e.z});
                     })
        .setEase(vk::Ease::Linear)
        .setOnComplete([self] {
            if (Weapon* w = self.get()) w->isAnimatingAttack = false;
        });
}

void Weapon::setColor(bool isDefault) {
    if (renderers.empty()) gatherRenderers();
    // The colours are recorded once, before the first tint is applied; recording them later would
    // store the tint as the default.
    if (!materialColors) {
        materialColors.emplace();
        for (const auto& ref : renderers)
            if (vk::Renderer* r = ref.get())
                if (vk::Material* m = r->sharedMaterial()) materialColors->push_back(m->color);
    }
    size_t index = 0;
    for (const auto& ref : renderers) {
        vk::Renderer* r = ref.get();
        if (!r || !r->sharedMaterial()) continue;
        // The index advances for each renderer that has a material, crosshairs included, to match
        // the order of recording. With renderers A, B without a material, and C, the list holds A
        // and C, and C reads slot 1. Moving the increment below the crosshair test would shift the
        // later colours.
        const size_t mine = index++;
        if (r->gameObject().getComponent<Crosshair>()) continue;
        if (isDefault) {
            // setup() can gather the renderers again while the recorded list stays as it was, so a
            // slot past its end is left alone.
            if (mine < materialColors->size()) r->material()->color = (*materialColors)[mine];
        } else {
            r->material()->color = kAutoAimTint;
        }
    }
}
