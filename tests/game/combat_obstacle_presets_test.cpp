// The obstacle templates as the rifle arcade scene places them: which kinds
// break, which explode, which block sight and which the auto-aim may pick,
// and the two barrels in the view ahead of the start going up together.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/ObstacleHitbox.h"
#include "content/content.h"
#include "content/scenes/arcade_rifle.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"

namespace {

// Loads the rifle arcade scene through the same content registration and scene loader for every
// test, so the tests judge the obstacles as placed rather than ones built by hand. The engine is a
// member and therefore exists before the constructor body registers the content, loads the scene
// and runs one frame. Tests then pick obstacles by name through ofKind, damage them directly and
// run more frames to see delayed effects.
class RifleArcadeObstacles : public ::testing::Test {
protected:
    RifleArcadeObstacles() {
        registerContent();
        vk::SceneManager::load(kArcadeRifleScene);
        engine.runFrames(1);
    }

    // Matches the exact name of the game object that carries the hitbox. The result is empty when
    // nothing bears that name, and its raw pointers are good only until frames remove a broken
    // obstacle.
    std::vector<ObstacleHitbox*> ofKind(const std::string& name) {
        std::vector<ObstacleHitbox*> out;
        for (ObstacleHitbox* h : engine.scene().findObjectsOfType<ObstacleHitbox>())
            if (h->gameObject().name == name) out.push_back(h);
        return out;
    }

    vk::Engine engine;
};

struct Preset {
    const char* kind;  // the template's root name
    bool destructable;
    bool explodable;
    bool blockVision;
    bool aimTarget;
};

TEST_F(RifleArcadeObstacles, EveryKindCarriesItsPreset) {
    const Preset presets[] = {
        {"House", false, false, true, false},   {"Bunker", false, false, true, false},
        {"Box", true, false, false, false},     {"Crate", true, false, false, true},
        {"Barrel", true, true, false, false},   {"Rock", false, false, true, false},
        {"TreePine", false, false, false, false}, {"TreeRound", false, false, true, false},
    };
    for (const Preset& p : presets) {
        std::vector<ObstacleHitbox*> placed = ofKind(p.kind);
        // Without this check a kind missing from the scene would pass unnoticed, because the loop
        // below would have nothing to test.
        EXPECT_FALSE(placed.empty()) << p.kind << " is placed in the scene";
        for (ObstacleHitbox* h : placed) {
            EXPECT_EQ(h->isDestructable, p.destructable) << p.kind;
            EXPECT_EQ(h->isExplodable, p.explodable) << p.kind;
            EXPECT_EQ(h->blockVision, p.blockVision) << p.kind;
            EXPECT_EQ(h->willTriggerAim, p.aimTarget) << p.kind;
            EXPECT_FALSE(h->colliders.empty()) << p.kind << " is set up";
        }
    }
}

TEST_F(RifleArcadeObstacles, ABuildingAndARockSurviveAHailOfBullets) {
    for (const char* kind : {"House", "Bunker", "Rock"}) {
        ObstacleHitbox* h = ofKind(kind).front();
        for (int i = 0; i < 200; ++i) h->damageObstacle(1.0f, false);
        engine.runFrames(1);
        EXPECT_FALSE(h->isDestroyed) << kind;
    }
}

// The two barrels beside each other ahead of the start: shooting one sets
// off the other a moment later.
TEST_F(RifleArcadeObstacles, ShootingOneBarrelSetsOffTheOneBesideIt) {
    std::vector<ObstacleHitbox*> barrels = ofKind("Barrel");
    ObstacleHitbox* shot = nullptr;
    ObstacleHitbox* beside = nullptr;
    float closest = 1e9f;
    // Visits every ordered pair and keeps the closest. Skipping a == b matters because a barrel is
    // at distance 0 from itself. With fewer than two barrels, beside stays null and the assertion
    // below stops the test.
    for (ObstacleHitbox* a : barrels)
        for (ObstacleHitbox* b : barrels) {
            float d = glm::distance(a->transform().position(), b->transform().position());
            if (a != b && d < closest) closest = d, shot = a, beside = b;
        }
    ASSERT_NE(beside, nullptr);
    ASSERT_LT(closest, ObstacleHitbox::kBlastRadius);
    // Taken before the blast because the neighbour is removed while the frames run, after which
    // only the reference may be asked about it.
    vk::Ref<ObstacleHitbox> besideRef(beside);

    shot->damageObstacle(1.0f, false);
    ASSERT_TRUE(shot->isDestroyed);
    // The hit breaks the shot barrel at once, but its neighbour is only scheduled: pending, and
    // not yet destroyed.
    EXPECT_TRUE(beside->destroyPending);
    EXPECT_FALSE(beside->isDestroyed);
    engine.runFrames(60);
    EXPECT_EQ(besideRef.get(), nullptr);
}

}  // namespace
