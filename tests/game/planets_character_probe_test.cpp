// The character probe: the first character seen along the chain (the extra
// point at the caster first), unless a solid obstacle stands before it;
// obstacles in the first three legs never count, and the asking character
// is never the answer.
#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "game/planet_world.h"
#include "planets/RayCaster.h"

using namespace planet_world;

namespace {

struct CharacterProbeCase {
    const char* name;
    float wallAt;     // along the probe line; < 0: none
    bool wallBreakable;
    float enemyAt;    // < 0: none
    bool enemyIsPlayer;
    float selfAt;     // the asking character's own hitbox; < 0: none
    bool detectPlayer;
    bool seen;        // the enemy is the answer (otherwise none)
};

class CharacterProbe : public PlanetWorld, public ::testing::WithParamInterface<CharacterProbeCase> {};

// A caster far from any planet: the extra point at the caster, then probe
// points every unit along +z.
TEST_P(CharacterProbe, FirstCharacterUnlessAWallComesFirst) {
    const CharacterProbeCase& c = GetParam();
    const vk::Vec3 origin(50.0f, 0.0f, 0.0f);
    vk::GameObject& casterObject = scene().createObject("Caster");
    casterObject.transform().setPosition(origin);
    auto* caster = casterObject.addComponent<RayCaster>();
    vk::GameObject& extra = scene().createObject("Extra", &casterObject.transform());
    extra.transform().setLocalPosition(vk::Vec3(0.0f, 0.0f, -0.5f));
    caster->extraPoint = &extra.transform();
    for (int i = 0; i <= 7; ++i) {
        vk::GameObject& p = scene().createObject("Point" + std::to_string(i), &casterObject.transform());
        p.transform().setLocalPosition(vk::Vec3(0.0f, 0.0f, static_cast<float>(i)));
        caster->points.emplace_back(&p.transform());
    }
    auto place = [&](const char* name, float at) -> vk::GameObject& {
        vk::GameObject& g = scene().createObject(name);
        g.transform().setPosition(origin + vk::Vec3(0.0f, 0.0f, at));
        g.addComponent<vk::BoxCollider>()->setSize(vk::Vec3(1.0f, 1.0f, 0.2f));
        return g;
    };
    auto* self = scene().createObject("Self").addComponent<PlayerCharacter>();
    PlayerCharacter* enemy = nullptr;
    if (c.wallAt >= 0.0f) place("Wall", c.wallAt).addComponent<ObstacleHitbox>()->isDestructable = c.wallBreakable;
    if (c.enemyAt >= 0.0f) {
        enemy = scene().createObject("Enemy").addComponent<PlayerCharacter>();
        enemy->isPlayer = c.enemyIsPlayer;
        place("EnemyHitbox", c.enemyAt).addComponent<CharacterHitbox>()->playerCharacter = enemy;
    }
    if (c.selfAt >= 0.0f) place("SelfHitbox", c.selfAt).addComponent<CharacterHitbox>()->playerCharacter = self;

    PlayerCharacter* got = caster->detectCharacter(origin, origin + vk::Vec3(0.0f, 0.0f, 6.5f), self, c.detectPlayer, 0.15f);
    EXPECT_NE(got, self);
    EXPECT_EQ(got, c.seen ? enemy : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharacterProbe,
    ::testing::Values(CharacterProbeCase{"NobodyThere", -1, false, -1, true, -1, true, false},
                      CharacterProbeCase{"PlayerInTheOpen", -1, false, 4.5f, true, -1, true, true},
                      CharacterProbeCase{"WallBeforeThePlayer", 3.5f, false, 5.5f, true, -1, true, false},
                      CharacterProbeCase{"PlayerBeforeTheWall", 5.5f, false, 3.5f, true, -1, true, true},
                      CharacterProbeCase{"WallInTheFirstLegsIgnored", 1.5f, false, 4.5f, true, -1, true, true},
                      CharacterProbeCase{"BreakableWallDoesNotHide", 3.5f, true, 5.5f, true, -1, true, true},
                      CharacterProbeCase{"EnemyWhenLookingForThePlayer", -1, false, 4.5f, false, -1, true, false},
                      CharacterProbeCase{"EnemyWhenLookingForEnemies", -1, false, 4.5f, false, -1, false, true},
                      CharacterProbeCase{"OwnHitboxNeverTheAnswer", -1, false, 4.5f, true, 1.0f, true, true},
                      CharacterProbeCase{"OnlySelfOnTheWay", -1, false, -1, true, 1.0f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
