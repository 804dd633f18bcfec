// What the run report says of the level and of the player's character: the
// controller answers while it lives, so a headless run, a bot or a test reads
// the state of play without knowing the level's classes.
#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "combat/Bullet.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "platform/core/run_report.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace {

// The planet's index in the level's list, its radius (half the height of its
// collider's bounds) and the body's distance from its centre.
void describePlanet(const LevelManager& level, const GravityObject& body, const vk::Vec3& position,
                    vk::PlayerReport& out) {
    const vk::Transform* planet = body.planetTransform.get();
    if (!planet) return;
    for (size_t i = 0; i < level.magnetsOnLevel.size(); ++i) {
        const Magnet* m = level.magnetsOnLevel[i].get();
        if (m && &m->transform() == planet) out.planet = static_cast<int>(i);
    }
    out.distanceFromCentre = glm::length(position - planet->position());
    const vk::Collider* collider = planet->gameObject().getComponent<vk::Collider>();
    out.planetRadius = collider ? collider->bounds().extents.y : level.defaultPlanetRadius;
}

}  // namespace

void LevelManager::registerReportSources() {
    if (levelReportSource) return;
    vk::Ref<LevelManager> self(this);
    levelReportSource = vk::ReportSources::addLevelSource([self]() -> std::optional<vk::LevelReport> {
        const LevelManager* lm = self.get();
        if (!lm) return std::nullopt;
        vk::LevelReport r{lm->gameStarted, lm->isGameOver, lm->timePassed, lm->score, lm->currentWaveNumber};
        for (const PlayerCharacter* c : lm->gameObject().scene().findObjectsOfType<PlayerCharacter>())
            if (c && !c->isPlayer && c->isAlive) ++r.enemiesAlive;
        r.enemiesKilled = enemiesKilledInRun;
        r.wavesReached = wavesReachedInRun;
        r.cratesCalled = lm->cratesCalled;
        // In flight: fired (set up) and not yet exploded. The warm-up copies
        // made at set-up were never fired and do not count.
        for (const Bullet* b : lm->gameObject().scene().findObjectsOfType<Bullet>())
            if (b && b->isSetup && !b->hasExploded) ++r.bulletsAlive;
        return r;
    });
    playerReportSource = vk::ReportSources::addPlayerSource([self]() -> std::optional<vk::PlayerReport> {
        const LevelManager* lm = self.get();
        const PlayerCharacter* pc = lm ? lm->playerCharacterClass.get() : nullptr;
        if (!pc) return std::nullopt;
        vk::PlayerReport r;
        r.characterType = std::string(enumName(pc->characterType));
        r.hitpoints = pc->hitpoints;
        r.hitpointsMax = pc->hitpointsMax;
        r.isAlive = pc->isAlive;
        r.weapon = std::string(enumName(pc->humanWeapon));
        r.ammo = pc->numBullets;
        r.ammoSpecial = pc->numBulletsSpecial;
        r.powersTaken = pc->powersTaken;
        if (GameManager::playerData) r.coins = GameManager::playerData->profileData.numCoins;
        const GravityObject* body = pc->gravityObject.get();
        const vk::Transform* ball = body ? body->physicsTransform.get() : nullptr;
        r.position = ball ? ball->position() : pc->transform().position();
        if (body) describePlanet(*lm, *body, r.position, r);
        return r;
    });
}

void LevelManager::removeReportSources() {
    vk::ReportSources::remove(levelReportSource);
    vk::ReportSources::remove(playerReportSource);
    levelReportSource = playerReportSource = 0;
}
