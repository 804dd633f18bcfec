// The level's effects and feedback on one small planet: an explosion stands
// upright on the ground under the hit point, takes its scaling only where
// its kind says, lifts when asked, alerts the enemies only for the loud
// kinds and is gone after its lifetime; before the game starts it plays
// fast and dark. Light flashes, blood (never with the setting on) and the
// pick-up sparkles likewise. Vibration goes to the haptics service unless
// hit vibration is switched off, and a failing device changes nothing.
// Vision mode slows time and moves the enemies, not the player, to the
// vision layer tinted red, and back. Audio sources become sounds of the
// world. The templates are real: every path the controller asks for is
// registered, with non-looping bursts that are over before the object goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/Item.h"
#include "content/prefabs/effect_prefabs.h"
#include "level/GameArea.h"
#include "level/LevelEffects.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/services/haptics.h"
#include "tests/game/planet_world.h"
#include "visuals/Effect.h"

namespace {

using ET = ExplosionEffect::ExplosionTypes;
using LT = ExplosionLight::LightTypes;
using planet_world::kPlanetRadius;
using vk::Vec3;

// The same tolerance serves lengths, scales and dot products. For the upright checks a dot product
// of at least 0.999 allows a tilt of about 2.5 degrees.
constexpr float kNear = 1e-3f;

// A direction tipped from the top towards +x by `degrees`.
Vec3 tipped(float degrees) {
    // The result has unit length and lies in the x-y plane, so with the planet at the origin
    // `tipped(d) * r` is a point at distance r from its centre. 0 gives +y, 180 gives -y, and a
    // negative angle tips towards -x.
    float a = glm::radians(degrees);
    return {std::sin(a), std::cos(a), 0.0f};
}

// Any one of the four marks counts, so a test does not depend on whether the enemy attacks at
// once, follows, or is still waiting to follow.
bool alerted(const PlayerCharacter& c) {
    return c.attackTarget || c.isFollowingPlayer || c.isFollowDelayed || c.isFollowingTarget;
}

class EffectsWorld : public planet_world::PlanetWorld {
protected:
    void SetUp() override {
        PlanetWorld::SetUp();
        registerEffectPrefabs();
        // The planet sits at the origin because the tests write positions as a direction times a
        // height from the centre; moving it would break all those sums.
        planet = &addPlanet(Vec3(0.0f));
        // Tests start in play by default. The warm-up cases switch this off themselves, before
        // they ask for an effect.
        level->gameStarted = true;
    }

    // Every object of the scene with that name, live ones only.
    std::vector<vk::GameObject*> named(const std::string& name) {
        std::vector<vk::GameObject*> out;
        for (vk::Transform* t : scene().findObjectsOfType<vk::Transform>(true))
            if (t->gameObject().name == name && !t->gameObject().isBeingDestroyed()) out.push_back(&t->gameObject());
        return out;
    }
    vk::GameObject* only(const std::string& name) {
        std::vector<vk::GameObject*> all = named(name);
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. With no match the result is null, so callers assert the pointer before using it;
        // with several the failure is recorded and the first one is returned.
        EXPECT_EQ(all.size(), 1u) << name;
        return all.empty() ? nullptr : all.front();
    }

    // Builds a body standing on the planet at the given angle and links it by hand to the level,
    // its avatar and its hitbox. A unit made with isPlayer also becomes the level's player, so a
    // second such call would replace the first.
    PlayerCharacter& unit(const std::string& name, bool isPlayer, float degrees, vk::Transform* parent = nullptr) {
        planet_world::BodyPlan plan;
        plan.isPlayer = isPlayer;
        plan.up = tipped(degrees);
        planet_world::Body b = makeBody(name, *planet, plan);
        b.gravity->playerCharacter = b.character;
        b.character->manager = level;
        // VisionTest reads layer and colour through this link, so it has to point at the avatar
        // object that carries the mesh renderer.
        b.character->loadedAvatar = &b.avatar->gameObject();
        auto* hitbox = b.character->hitbox->gameObject().addComponent<vk::SphereCollider>();
        hitbox->setRadius(0.3f);
        b.character->characterHitbox = hitbox;
        if (isPlayer) level->playerCharacterClass = b.character;
        // Without a parent the unit stays where makeBody put it in the hierarchy, which is how
        // VisionTest gets a character outside the game area.
        if (parent) b.root->transform().setParent(parent);
        return *b.character;
    }

    planet_world::Planet* planet = nullptr;
};

// Asked for 0.7 above the ground 30 degrees round, the effect stands on the
// ground there (0.2 x scaling above it when adjusted), its up axis away
// from the planet.
struct PlacementCase {
    const char* name;
    ET type;
    // The scaling passed in the call; expectScale is what the object should end up with, and the
    // two differ for kinds that ignore it.
    float scaling;
    bool adjust;
    float expectScale;
    float expectHeight;  // above the ground
};

class ExplosionPlacementTest : public EffectsWorld, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ExplosionPlacementTest, StandsUprightOnTheGroundUnderTheHit) {
    const PlacementCase& c = GetParam();
    Vec3 dir = tipped(30.0f);
    // The 0.7 must not show in the result: the expected height is measured from the ground, so an
    // effect left at the hit point would be 0.7 off, less the lift. The last argument keeps the
    // sound out of it.
    level->showEffectExplosion(c.type, dir * (kPlanetRadius + 0.7f), c.adjust, c.scaling, false);
    // The object's name is taken from the level's own template table, so a renamed template needs
    // no change here.
    vk::GameObject* fx = only(std::string(levelEffects::explosionTemplate(c.type).name));
    ASSERT_TRUE(fx);
    const vk::Transform& t = fx->transform();
    EXPECT_NEAR(glm::distance(t.position(), dir * (kPlanetRadius + c.expectHeight)), 0.0f, kNear);
    EXPECT_NEAR(glm::dot(t.up(), dir), 1.0f, kNear) << "upright on the planet";
    EXPECT_NEAR(t.localScale().x, c.expectScale, kNear);
    EXPECT_NEAR(t.localScale().y, c.expectScale, kNear);
}

// The lift uses the requested scaling even where the object's size does not: the grenade asked for
// at 2.0 keeps scale 1 but rises 0.2 x 2.0 = 0.4, and the nuke at 3.0 rises 0.6. With adjust off
// the height is 0 whatever the scaling, as in the two rows that pass false.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExplosionPlacementTest,
    ::testing::Values(PlacementCase{"Grenade", ET::GRENADE, 1.0f, true, 1.0f, 0.2f},
                      PlacementCase{"GrenadeIgnoresScaling", ET::GRENADE, 2.0f, true, 1.0f, 0.4f},
                      PlacementCase{"BoxScaled", ET::BOX, 2.0f, true, 2.0f, 0.4f},
                      PlacementCase{"HugeScaled", ET::HUGE, 1.5f, false, 1.5f, 0.0f},
                      PlacementCase{"SpawnScaledNotLifted", ET::ENEMY_SPAWN, 0.5f, false, 0.5f, 0.0f},
                      PlacementCase{"Nuke", ET::NUKE, 3.0f, true, 1.0f, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsWorld, AnExplosionIsGoneAfterThreeSeconds) {
    level->showEffectExplosion(ET::GRENADE, tipped(0.0f) * kPlanetRadius, true, 1.0f, false);
    // A Ref turns false once its object is destroyed, so it can be tested afterwards; a raw
    // pointer would dangle.
    vk::Ref<vk::GameObject> fx = only("GrenadeExplodeParticles");
    ASSERT_TRUE(fx);
    frames(170);  // 2.83 s
    EXPECT_TRUE(fx) << "still playing";
    // That makes 185 frames, or 3.08 s at 60 frames a second, just past the three seconds.
    // Together the two checks pin the lifetime between 2.83 and 3.08 s.
    frames(15);
    EXPECT_FALSE(fx) << "destroyed by its timer";
}

// Before the game starts (the warm-up behind the loading screen) an
// explosion plays dark and fast; once it has started it plays at its speed
// with its light free to flash.
struct StartCase {
    const char* name;
    ET type;
    bool gameStarted;
    float expectSpeed;
};

class ExplosionStartTest : public EffectsWorld, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ExplosionStartTest, WarmUpPlaysFastAndDark) {
    const StartCase& c = GetParam();
    // Set before the call, because the speed and the light are checked straight after it with no
    // frame run in between.
    level->gameStarted = c.gameStarted;
    level->showEffectExplosion(c.type, tipped(0.0f) * kPlanetRadius, false, 1.0f, false);
    vk::GameObject* fx = only(std::string(levelEffects::explosionTemplate(c.type).name));
    ASSERT_TRUE(fx);
    Effect* effect = fx->getComponent<Effect>();
    ASSERT_TRUE(effect);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(effect->showLight, c.gameStarted);
    // In play only the showLight flag is checked; whether the light is lit at this very moment is
    // left open.
    if (!c.gameStarted) {
        vk::Light* light = fx->getComponentInChildren<vk::Light>(true);
        ASSERT_TRUE(light);
        EXPECT_FALSE(light->enabled());
    }
    std::vector<vk::ParticleSystem*> systems = fx->getComponentsInChildren<vk::ParticleSystem>(true);
    // Without this a template with no particle systems would pass, since the loop below would have
    // nothing to check.
    ASSERT_FALSE(systems.empty());
    for (vk::ParticleSystem* ps : systems) EXPECT_FLOAT_EQ(ps->simulationSpeed, c.expectSpeed);
}

// The nuke has its own warm-up speed, 8.5 against 4.75 for the other kinds listed, while in play
// both kinds tried run at 1.
INSTANTIATE_TEST_SUITE_P(Starts, ExplosionStartTest,
                         ::testing::Values(StartCase{"WarmUp", ET::GRENADE, false, 4.75f},
                                           StartCase{"WarmUpNuke", ET::NUKE, false, 8.5f},
                                           StartCase{"WarmUpBox", ET::BOX, false, 4.75f},
                                           StartCase{"InPlay", ET::GRENADE, true, 1.0f},
                                           StartCase{"InPlayNuke", ET::NUKE, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loud kinds alert the enemies within their radius; a nuke, a grenade or a
// crate alert nobody by themselves.
struct AlertCase {
    const char* name;
    ET type;
    float enemyDegrees;
    bool expectAlerted;
};

class ExplosionAlertTest : public EffectsWorld, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(ExplosionAlertTest, LoudKindsAlertTheEnemiesAround) {
    const AlertCase& c = GetParam();
    // The player stands at the opposite pole, at least 14 units from each enemy position in the
    // table, so the blast is what is near the enemy and not the player.
    unit("Player", true, 180.0f);
    PlayerCharacter& enemy = unit("Enemy", false, c.enemyDegrees);
    // Raised by the ball radius so that blast and enemy lie on one sphere and their distance is
    // the straight chord, 2 x 7.75 x sin(angle / 2). At 25 degrees that is about 3.4, at 40 about
    // 5.3. The nuke and grenade rows use 10 degrees, about 1.4, which is closer than the enemies
    // the loud kinds do alert, so distance cannot be why nothing happens.
    level->showEffectExplosion(c.type, tipped(0.0f) * (kPlanetRadius + planet_world::kBallRadius), false, 1.0f, false);
    // No frame runs before this check, so the alert has to be set within the call itself.
    EXPECT_EQ(alerted(enemy), c.expectAlerted);
}

// 30 degrees round a 7.75 sphere is about 4 units away, 40 about 5.3, 50 about 6.5.
INSTANTIATE_TEST_SUITE_P(Kinds, ExplosionAlertTest,
                         ::testing::Values(AlertCase{"HugeNear", ET::HUGE, 40.0f, true},
                                           AlertCase{"HugeFar", ET::HUGE, 50.0f, false},
                                           AlertCase{"MediumNear", ET::MEDIUM, 25.0f, true},
                                           AlertCase{"MediumBeyondFour", ET::MEDIUM, 40.0f, false},
                                           AlertCase{"BigNear", ET::BIG, 25.0f, true},
                                           AlertCase{"NukeNobody", ET::NUKE, 10.0f, false},
                                           AlertCase{"GrenadeNobody", ET::GRENADE, 10.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stand-in explosion with a second of tone in its sound slot, so the test
// can hear whether the controller played it.
vk::GameObject* soundingExplosion(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("SoundingExplosion");
    root.addComponent<Effect>();
    auto* s = root.addComponent<vk::AudioSource>();
    // If the source started by itself, the test could not tell whether the controller had played
    // it.
    s->playOnAwake = false;
    // 48000 mono samples at 48000 a second make one second, long enough to be still playing when
    // isPlaying is read right after the call.
    s->clip = vk::AudioClip::fromSamples("boom", std::vector<int16_t>(48000, 1000), 1, 48000);
    return &root;
}

TEST_F(EffectsWorld, AnExplosionSoundPlaysOnlyWhenAskedAndNotMuted) {
    vk::Resources::registerTemplate(levelEffects::explosionPath(ET::MEDIUM), soundingExplosion);
    struct Row {
        bool playSound;
        bool muted;
        bool expectPlaying;
    };
    // The first row is the one that plays; each of the others changes a single condition from it,
    // so either one alone must be enough to keep the explosion silent.
    for (const Row& r : {Row{true, false, true}, Row{false, false, false}, Row{true, true, false}}) {
        GameManager::playerData->settingsData.soundMuted = r.muted;
        level->showEffectExplosion(ET::MEDIUM, tipped(0.0f) * kPlanetRadius, true, 1.0f, r.playSound);
        vk::GameObject* fx = only("SoundingExplosion");
        ASSERT_TRUE(fx);
        EXPECT_EQ(fx->getComponent<vk::AudioSource>()->isPlaying(), r.expectPlaying)
            << "playSound " << r.playSound << " muted " << r.muted;
        // Each row has to clear its object away, or only() would find two of that name in the next
        // one. The frame lets the destruction go through.
        vk::destroy(*fx);
        frames(1);
    }
    registerEffectPrefabs();
}

struct LightCase {
    const char* name;
    // SMALL and WEAPON both produce the object named WeaponLight, so expectName, not the type,
    // tells which template was used.
    LT type;
    GameManager::QualitySettings quality;
    const char* expectName;
    bool expectShadows;
};

class LightFlashTest : public EffectsWorld, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightFlashTest, FlashesOnTheGroundAndGoesInAThirdOfASecond) {
    const LightCase& c = GetParam();
    GameManager::playerData->qualitySettings = c.quality;
    Vec3 dir = tipped(-20.0f);
    // Asked for a full unit above the ground, the flash still ends up 0.2 above it, so its height
    // comes from the ground and not from the point given.
    level->showEffectLight(c.type, dir * (kPlanetRadius + 1.0f), true);
    vk::Ref<vk::GameObject> fx = only(c.expectName);
    ASSERT_TRUE(fx);
    EXPECT_NEAR(glm::distance(fx->transform().position(), dir * (kPlanetRadius + 0.2f)), 0.0f, kNear);
    vk::Light* light = fx->getComponentInChildren<vk::Light>(true);
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->enabled()) << "flashing";
    // Any kind of shadow counts as shadows; the table expects none at LOW quality and some at
    // MEDIUM and HIGH.
    EXPECT_EQ(light->shadows != vk::LightShadows::None, c.expectShadows);
    frames(16);  // 0.27 s
    EXPECT_TRUE(fx);
    // 16 frames are 0.27 s and 20 are 0.33 s, so the flash has to end between the two, around its
    // 0.3 s lifetime.
    frames(4);
    EXPECT_FALSE(fx);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LightFlashTest,
    ::testing::Values(LightCase{"Large", LT::LARGE, GameManager::QualitySettings::MEDIUM, "ExplosionLight", true},
                      LightCase{"LargeLow", LT::LARGE, GameManager::QualitySettings::LOW, "ExplosionLight", false},
                      LightCase{"Small", LT::SMALL, GameManager::QualitySettings::HIGH, "WeaponLight", true},
                      LightCase{"WeaponLow", LT::WEAPON, GameManager::QualitySettings::LOW, "WeaponLight", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BloodCase {
    const char* name;
    bool hideBlood;
    int kind;
    // Multiplies the size of the blood object; the splat rows use 3.
    float modifier;
    bool gameStarted;
};

class BloodTest : public EffectsWorld, public ::testing::WithParamInterface<BloodCase> {};

TEST_P(BloodTest, BloodShowsOnlyWhenTheSettingAllows) {
    const BloodCase& c = GetParam();
    GameManager::playerData->settingsData.hideBlood = c.hideBlood;
    level->gameStarted = c.gameStarted;
    Vec3 at = tipped(10.0f) * (kPlanetRadius + 0.4f);
    level->showEffectBlood(at, c.kind, c.modifier);
    std::vector<vk::GameObject*> blood = named("BloodExplosion" + std::to_string(c.kind));
    if (c.hideBlood) {
        EXPECT_TRUE(blood.empty()) << "no blood object at all with the setting on";
        // Looks for each kind, not just the requested one, so blood cannot slip through under
        // another number. Kinds count from 1.
        for (int k = 1; k <= levelEffects::kBloodKinds; ++k)
            EXPECT_TRUE(named("BloodExplosion" + std::to_string(k)).empty());
        return;
    }
    ASSERT_EQ(blood.size(), 1u);
    vk::Ref<vk::GameObject> fx = blood.front();
    EXPECT_NEAR(glm::distance(fx->transform().position(), at), 0.0f, kNear) << "where it was hit, not on the ground";
    float s = fx->transform().localScale().x;
    // The size is modifier x 0.24 with a spread of 7.5 percent either way, so it is checked as a
    // range: for modifier 3 the middle is 0.72 and the limits are 0.666 and 0.774. The next check
    // makes sure that one factor is used for both x and y.
    EXPECT_GE(s, c.modifier * 0.24f * 0.925f - kNear);
    EXPECT_LE(s, c.modifier * 0.24f * 1.075f + kNear);
    EXPECT_FLOAT_EQ(fx->transform().localScale().y, s);
    for (vk::ParticleSystem* ps : fx->getComponentsInChildren<vk::ParticleSystem>(true))
        EXPECT_FLOAT_EQ(ps->simulationSpeed, c.gameStarted ? 1.0f : 3.0f);
    // 185 frames are 3.08 s. The warm-up row waits just as long, since the faster simulation speed
    // applies to the particles and not to the object's timer.
    frames(185);
    EXPECT_FALSE(fx) << "gone after 3 s";
}

// Each hidden row repeats a shown row with the same kind, modifier and game state, so the setting
// is the only difference between a pair.
INSTANTIATE_TEST_SUITE_P(Settings, BloodTest,
                         ::testing::Values(BloodCase{"Shown", false, 1, 1.0f, true},
                                           BloodCase{"ShownSplat", false, 3, 3.0f, true},
                                           BloodCase{"ShownWarmUp", false, 2, 1.0f, false},
                                           BloodCase{"Hidden", true, 1, 1.0f, true},
                                           BloodCase{"HiddenSplat", true, 3, 3.0f, true},
                                           BloodCase{"HiddenWarmUp", true, 2, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PickupCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; it lets
    // one test body drive four different level methods.
    void (*show)(LevelManager&, const vk::Vec3&);
    const char* expectName;
    bool gameStarted;
};

class PickupEffectTest : public EffectsWorld, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupEffectTest, SparklesStandOnTheGroundForFiveSeconds) {
    const PickupCase& c = GetParam();
    level->gameStarted = c.gameStarted;
    Vec3 dir = tipped(60.0f);
    // The point asked for is 0.5 up and the expected one 0.2, so the sparkles have to be brought
    // down to the ground first and then lifted.
    c.show(*level, dir * (kPlanetRadius + 0.5f));
    vk::Ref<vk::GameObject> fx = only(c.expectName);
    ASSERT_TRUE(fx);
    EXPECT_NEAR(glm::distance(fx->transform().position(), dir * (kPlanetRadius + 0.2f)), 0.0f, kNear);
    EXPECT_NEAR(glm::dot(fx->transform().up(), dir), 1.0f, kNear);
    std::vector<vk::ParticleSystem*> systems = fx->getComponentsInChildren<vk::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    for (vk::ParticleSystem* ps : systems) EXPECT_FLOAT_EQ(ps->simulationSpeed, c.gameStarted ? 1.0f : 3.0f);
    frames(300);  // 5.0 s
    EXPECT_TRUE(fx);
    // Still there after 300 frames and gone by 310, which is 5.17 s; the margin keeps the test
    // from depending on the exact frame the timer fires.
    frames(10);
    EXPECT_FALSE(fx);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PickupEffectTest,
    ::testing::Values(
        PickupCase{"Coin", [](LevelManager& l, const vk::Vec3& at) { l.showEffectCoin(at); }, "CoinEffect", true},
        PickupCase{"Cooldown", [](LevelManager& l, const vk::Vec3& at) { l.showEffectCooldown(at); }, "CooldownEffect",
                   true},
        PickupCase{"Heal", [](LevelManager& l, const vk::Vec3& at) { l.showEffectHeal(at); }, "HealEffect", true},
        PickupCase{"Bonus", [](LevelManager& l, const vk::Vec3& at) { l.showEffectBonus(at); }, "BonusEffect", true},
        PickupCase{"CoinWarmUp", [](LevelManager& l, const vk::Vec3& at) { l.showEffectCoin(at); }, "CoinEffect",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The warm-up asks for every effect at the world origin, which here is the
// planet's very centre: nothing may land on NaN.
TEST_F(EffectsWorld, EffectsAskedForAtThePlanetCentreStayFinite) {
    // The centre gives no direction outwards: normalising a zero vector divides by zero and yields
    // NaN, which would then spread into position and rotation.
    level->gameStarted = false;
    level->showEffectExplosion(ET::GRENADE, Vec3(0.0f), true, 1.0f, false);
    level->showEffectLight(LT::LARGE, Vec3(0.0f), true);
    level->showEffectCoin(Vec3(0.0f));
    for (const char* name : {"GrenadeExplodeParticles", "ExplosionLight", "CoinEffect"}) {
        vk::GameObject* fx = only(name);
        ASSERT_TRUE(fx) << name;
        Vec3 p = fx->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << name;
        // Only the distance from the centre is checked. Which direction the level falls back to is
        // left open, as long as the effect ends up 0.2 above the ground.
        EXPECT_NEAR(glm::length(p), kPlanetRadius + 0.2f, kNear) << name << " on the ground";
    }
}

class VibrationTest : public EffectsWorld {
protected:
    void SetUp() override {
        EffectsWorld::SetUp();
        auto rec = std::make_unique<vk::RecordingHaptics>();
        // The pointer is taken before the move because the service owns the recorder from then on.
        // This one is only for reading the calls and must not be used once TearDown has replaced
        // the service.
        haptics = rec.get();
        vk::setHaptics(std::move(rec));
    }
    void TearDown() override {
        // The haptics service is global, so it is put back before the world goes and no recorder
        // stays on for the next test.
        vk::setHaptics(nullptr);
        EffectsWorld::TearDown();
    }
    vk::RecordingHaptics* haptics = nullptr;
};

TEST_F(VibrationTest, VibrationReachesTheServiceAndHitVibrationHonoursItsSetting) {
    struct Row {
        const char* name;
        bool hitDisabled;
        bool onHit;
        int ms;
        bool expectCall;
    };
    // The setting concerns vibrateOnHit alone: the second row has it off and the plain vibration
    // still goes through, while the last row is the only one expecting silence. Different
    // durations show that the value is passed on unchanged.
    for (const Row& r : {Row{"plain", false, false, 150, true}, Row{"plainWithHitOff", true, false, 75, true},
                         Row{"onHit", false, true, 48, true}, Row{"onHitOff", true, true, 48, false}}) {
        // Each row counts its own calls, so those of the row before have to go first.
        haptics->calls.clear();
        GameManager::playerData->settingsData.vibrateOnHitDisabled = r.hitDisabled;
        if (r.onHit)
            level->vibrateOnHit(r.ms);
        else
            level->vibrate(r.ms, 3);
        // An ASSERT, because front() on an empty list below would be undefined behaviour.
        ASSERT_EQ(haptics->calls.size(), r.expectCall ? 1u : 0u) << r.name;
        if (r.expectCall) {
            EXPECT_EQ(haptics->calls.front().milliseconds, r.ms) << r.name;
        }
    }
}

class ThrowingHaptics final : public vk::HapticsService {
public:
    // Throws on every call, so an exception the level does not catch would reach the
    // EXPECT_NO_THROW checks.
    void vibrate(int, float) override { throw std::runtime_error("device gone"); }
};

TEST_F(EffectsWorld, AFailingDeviceIsIgnored) {
    vk::setHaptics(std::make_unique<ThrowingHaptics>());
    EXPECT_NO_THROW(level->vibrate(150, 0));
    EXPECT_NO_THROW(level->vibrateOnHit(48));
    vk::setHaptics(nullptr);
}

class VisionTest : public EffectsWorld {
protected:
    // Builds three cases of belonging: the player sits directly under the game area, the enemy
    // under its Enemies node, and the outsider under neither. The units need the planet, so the
    // base has to run first.
    void SetUp() override {
        EffectsWorld::SetUp();
        vk::GameObject& areaObject = scene().createObject("GameArea");
        area = areaObject.addComponent<GameArea>();
        vk::GameObject& enemies = scene().createObject("Enemies", &areaObject.transform());
        area->enemyObjects = &enemies.transform();
        level->gameArea = area;
        player = &unit("Player", true, 180.0f, &areaObject.transform());
        enemy = &unit("Enemy", false, 30.0f, &enemies.transform());
        outside = &unit("Outside", false, 90.0f);
    }
    void TearDown() override {
        // The time scale is global and would stay at 0.66 if a test ended with vision still on,
        // stretching every timer in the tests after it.
        vk::Time::setTimeScale(1.0f);
        EffectsWorld::TearDown();
    }
    // Layer and colour are both read from the avatar object, not from the character's own object.
    static int layerOf(PlayerCharacter& c) { return c.loadedAvatar->layer(); }
    static vk::Color colorOf(PlayerCharacter& c) {
        return c.loadedAvatar->getComponent<vk::MeshRenderer>()->material()->color;
    }

    GameArea* area = nullptr;
    PlayerCharacter* player = nullptr;
    PlayerCharacter* enemy = nullptr;
    PlayerCharacter* outside = nullptr;
};

TEST_F(VisionTest, VisionSlowsTimeAndLiftsTheEnemiesOntoTheVisionLayer) {
    level->activateVision();
    EXPECT_TRUE(level->visionActive);
    EXPECT_FLOAT_EQ(vk::Time::timeScale(), 0.66f);
    EXPECT_EQ(layerOf(*enemy), vk::layers::kVision);
    // An untinted avatar is white with green at 1, so green at 0 is what tells the tint from the
    // normal look.
    EXPECT_FLOAT_EQ(colorOf(*enemy).g, 0.0f) << "tinted red";
    EXPECT_NE(layerOf(*player), vk::layers::kVision) << "the player stays as he is";
    EXPECT_FLOAT_EQ(colorOf(*player).g, 1.0f);
    EXPECT_NE(layerOf(*outside), vk::layers::kVision) << "only the game area's characters";

    level->deactivateVision();
    EXPECT_FALSE(level->visionActive);
    EXPECT_FLOAT_EQ(vk::Time::timeScale(), 1.0f);
    // 1 is the layer the avatar had before, so vision has to restore it and not merely take the
    // vision layer away.
    EXPECT_EQ(layerOf(*enemy), 1);
    EXPECT_EQ(colorOf(*enemy), vk::Color::white());
}

TEST_F(VisionTest, SlowMotionSlowsTheLevelsTimers) {
    // The flash starts at full speed and vision comes on afterwards, so this covers a timer that
    // is already running.
    level->showEffectLight(LT::LARGE, tipped(0.0f) * kPlanetRadius, false);
    vk::Ref<vk::GameObject> fx = only("ExplosionLight");
    level->activateVision();
    frames(20);  // 0.33 s of real time is 0.22 s of game time
    EXPECT_TRUE(fx) << "a 0.3 s flash lasts longer in slow motion";
    level->deactivateVision();
    // Six more frames at full speed add 0.1 s to the 0.22 s already passed, which makes 0.32 s and
    // ends the 0.3 s flash.
    frames(6);
    EXPECT_FALSE(fx);
}

TEST_F(EffectsWorld, AudioSourcesBecomeSoundsOfTheWorld) {
    vk::GameObject& root = scene().createObject("Obstacle");
    vk::GameObject& hidden = scene().createObject("Hidden", &root.transform());
    // An inactive child must be set up too, or its source would keep its own range and blend when
    // it is switched on later.
    hidden.setActive(false);
    std::vector<vk::AudioSource*> sources{root.addComponent<vk::AudioSource>(),
                                          hidden.addComponent<vk::AudioSource>()};
    level->setupAudioSources(root);
    for (vk::AudioSource* s : sources) {
        EXPECT_FLOAT_EQ(s->maxDistance, 15.0f);
        EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
    }
}

// Every template the controller asks for exists, bursts once and is over
// before the controller destroys it, so nothing is cut off mid-air; the
// explosions carry their marker, the effect over their systems, a flash
// light and a sound slot.
TEST_F(EffectsWorld, EveryEffectTemplateIsARealOneShotEffect) {
    std::vector<std::string> asked;
    // Counts through the enum by value, which relies on its values having no gaps and on
    // ENEMY_SPAWN being the last. A kind added after it would not be checked here until this limit
    // is moved.
    for (int t = 0; t <= static_cast<int>(ET::ENEMY_SPAWN); ++t)
        asked.push_back(levelEffects::explosionPath(static_cast<ET>(t)));
    for (LT t : {LT::SMALL, LT::LARGE, LT::WEAPON}) asked.push_back(levelEffects::lightPath(t));
    for (int k = 1; k <= levelEffects::kBloodKinds; ++k) asked.push_back(levelEffects::bloodPath(k));
    for (std::string_view p : {levelEffects::kCoinEffect, levelEffects::kCooldownEffect, levelEffects::kHealEffect,
                               levelEffects::kBonusEffect})
        asked.emplace_back(p);
    std::vector<std::string> registered = effectPrefabPaths();
    for (const std::string& path : asked) {
        EXPECT_TRUE(vk::Resources::hasTemplate(path)) << path;
        // Being in the list matters as well as being registered, because the loop below walks the
        // list and would otherwise never inspect that template.
        EXPECT_NE(std::find(registered.begin(), registered.end(), path), registered.end()) << path;
    }

    for (const std::string& path : registered) {
        vk::Ref<vk::GameObject> obj = vk::Resources::instantiate(path);
        ASSERT_TRUE(obj) << path;
        bool isLight = path.find("Light") != std::string::npos;
        bool isExplosion = obj->getComponent<ExplosionEffect>() != nullptr;
        // Picks the lifetime the level gives this kind of object: lights and blood are told by
        // their path, explosions by their marker component, and whatever is left counts as a
        // pick-up. A new family of effects would fall into that last group and be measured against
        // its time.
        float lifetime = isLight ? levelEffects::kLightSeconds
                         : path.find("Blood") != std::string::npos ? levelEffects::kBloodSeconds
                         : isExplosion                              ? levelEffects::kExplosionSeconds
                                                                    : levelEffects::kPickupSeconds;
        std::vector<vk::ParticleSystem*> systems = obj->getComponentsInChildren<vk::ParticleSystem>(true);
        if (isLight) {
            EXPECT_TRUE(obj->getComponent<ExplosionLight>()) << path;
            ASSERT_TRUE(obj->getComponentInChildren<vk::Light>(true)) << path;
            // The marker has to point at the very light in its own hierarchy, not just at some
            // light.
            EXPECT_EQ(obj->getComponent<ExplosionLight>()->lightComponent.get(),
                      obj->getComponentInChildren<vk::Light>(true))
                << path;
        } else {
            EXPECT_FALSE(systems.empty()) << path;
        }
        for (vk::ParticleSystem* ps : systems) {
            EXPECT_FALSE(ps->looping) << path;
            float lastBurst = 0.0f;
            for (const auto& b : ps->emission.bursts) lastBurst = std::max(lastBurst, b.time);
            // The last particle of a burst dies at the burst's time plus the longest start
            // lifetime: a burst at 0.5 s with lifetimes up to 2 s ends at 2.5 s, which fits in an
            // explosion's 3 s.
            EXPECT_LT(lastBurst + ps->startLifetime.max, lifetime) << path << " outlives its object";
            // A system with neither a rate nor a burst would never emit anything, and would pass
            // the time check above unnoticed.
            EXPECT_TRUE(ps->emission.rateOverTime > 0.0f || !ps->emission.bursts.empty()) << path;
        }
        if (isExplosion) {
            Effect* e = obj->getComponent<Effect>();
            ASSERT_TRUE(e) << path;
            // The effect has to list as many systems as the hierarchy holds; one added to the
            // template but not to this list shows up here.
            EXPECT_EQ(e->systems.size(), systems.size()) << path;
            EXPECT_TRUE(e->mainEffect) << path;
            EXPECT_TRUE(e->light) << path;
            vk::AudioSource* sound = obj->getComponent<vk::AudioSource>();
            if (std::string(path).find("EnemySpawn") != std::string::npos) {
                EXPECT_FALSE(sound) << path << ": a spawn's cue comes from the level";
            } else {
                ASSERT_TRUE(sound) << path;
                ASSERT_TRUE(sound->clip) << path << " has no blast to play";
                // A clip can exist and still hold no samples, so having one is not enough.
                EXPECT_FALSE(sound->clip->isEmpty()) << path;
            }
        }
        // Objects are removed as the loop goes, so the templates do not pile up in the scene; the
        // frame after the loop lets the last destructions finish.
        vk::destroy(*obj.get());
    }
    frames(1);
}

}  // namespace
