// The graphics-quality adjustments made once a level has started: the
// record's setting goes to medium, and the lights are told which of them
// may cast shadows. Lights that switch themselves off at a distance never
// cast any (their shadows would pop in and out as the player walks), the
// others cast soft ones.
#include "combat/Weapon.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/render/light.h"
#include "platform/render/quality.h"
#include "visuals/DistanceActivator.h"
#include "visuals/ExplosionLight.h"

namespace {

// The engine's quality level of the record's medium setting (low, medium,
// high are levels 0, 1, 2).
constexpr int kMediumQualityLevel = 1;
// Lights with a distance activator go dark beyond the far distance and
// lose their shadows beyond the near one; tuned for the rifle arcade's
// planet, where the camera shows about eight units round the player.
constexpr float kActivatorDistance = 8.0f;
constexpr float kActivatorDistanceFar = 13.5f;

}  // namespace

void LevelManager::updateQualitySettings() {
    if (PlayerData* data = GameManager::playerData.get()) data->qualitySettings = GameManager::QualitySettings::MEDIUM;
    vk::Quality::setLevel(kMediumQualityLevel);

    vk::Scene& scene = gameObject().scene();
    if (GameArea* area = gameArea.get())
        for (vk::Light* l : area->gameObject().getComponentsInChildren<vk::Light>(true))
            l->shadows = l->getComponent<DistanceActivator>() ? vk::LightShadows::None : vk::LightShadows::Soft;

    for (DistanceActivator* d : scene.findObjectsOfType<DistanceActivator>()) {
        d->init();
        d->minDistance = kActivatorDistance;
        d->minDistanceFar = kActivatorDistanceFar;
    }

    for (Weapon* w : scene.findObjectsOfType<Weapon>()) {
        if (!w->highQualityLight) continue;
        for (vk::Light* l : w->gameObject().getComponentsInChildren<vk::Light>(true)) l->shadows = vk::LightShadows::None;
        for (const vk::Ref<ExplosionLight>& el : w->weaponLights)
            if (ExplosionLight* e = el.get())
                if (vk::Light* l = e->lightComponent.get()) l->shadows = vk::LightShadows::None;
    }
}
