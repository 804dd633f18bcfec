// Obstacles: hit points and what breaks them, what a break leaves behind,
// their sounds, mission targets counted once, chain explosions between
// neighbours (the farther, the later), the auto-aim pause, and the contacts
// that flatten them. The obstacles are small boxes floating in a row above
// the planet's world; the level controller is the inactive one of the
// planet world, so only its counters take part.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/DestroyObjects.h"
#include "combat/ObstacleHitbox.h"
#include "combat/Vehicle.h"
#include "level/ItemSpawner.h"
#include "planet_world.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/render/mesh_renderer.h"
#include "ui/TargetCircle.h"

namespace {

using planet_world::Body;
using planet_world::BodyPlan;
using Types = PlayerCharacter::CharacterTypes;
using Blast = ExplosionEffect::ExplosionTypes;

// Builds each obstacle from one of three starting kinds, lets a test adjust it before set-up, then
// hits, destroys or touches it by direct calls. Immediate results are read from the obstacle
// itself; delayed ones need frames to run and are read through a vk::Ref, since a broken obstacle
// leaves the scene. Mission targets double as a counter, because the shared level controller
// records each one that is destroyed. Most rules are kept as tables whose rows give the preset,
// the action and the expected outcome.
enum class Kind { Box, Barrel, Rock };

class ObstacleTest : public planet_world::PlanetWorld {
protected:
    // The base set-up comes first because it provides the level. An objective target of 100 stays
    // out of reach of these tests, which complete three at most.
    void SetUp() override {
        PlanetWorld::SetUp();
        // Far above any planet: nothing but the obstacles themselves.
        level->mainObjectiveTarget = 100.0f;
    }

    // An obstacle at x along the row, with a collider on its root and one on
    // a child, and a visible part below it.
    ObstacleHitbox& obstacle(Kind kind, float x, const std::function<void(ObstacleHitbox&)>& preset = {}) {
        vk::GameObject& root = scene().createObject("Obstacle" + std::to_string(++made));
        root.transform().setPosition(kRow + vk::Vec3(x, 0.0f, 0.0f));
        root.setLayer(vk::layers::kObstacles);
        root.addComponent<vk::BoxCollider>()->setSize(vk::Vec3(0.3f));
        // The child gives set-up something to find below the root: together they make two
        // colliders and one renderer, the numbers a later test asserts.
        vk::GameObject& part = scene().createObject("Part", &root.transform());
        part.addComponent<vk::MeshRenderer>();
        part.addComponent<vk::SphereCollider>()->setRadius(0.1f);
        auto* h = root.addComponent<ObstacleHitbox>();
        // A barrel sets only isExplodable, which is enough to make it breakable. A rock sets
        // neither flag, so its 50 hit points alone do not let it break.
        switch (kind) {
            case Kind::Box:
                h->isDestructable = true;
                h->hitpoints = 3.0f;
                h->explosionType = Blast::BOX;
                break;
            case Kind::Barrel:
                h->isExplodable = true;
                h->hitpoints = 1.0f;
                h->explosionType = Blast::MEDIUM;
                break;
            case Kind::Rock: h->hitpoints = 50.0f; break;
        }
        // Runs after the kind's values and before setup(), so a preset can override them and
        // set-up sees the result, such as a marker, a renderer list or an added ItemSpawner.
        if (preset) preset(*h);
        h->setup();
        return *h;
    }

    // Adds a silent-until-played source under the obstacle. The clip has 44100 mono samples at
    // 44100 Hz, so it lasts one second, and with playOnAwake off isPlaying() is true only if the
    // obstacle started it. The caller still has to assign it to hitSound or destroySound.
    vk::AudioSource& sound(ObstacleHitbox& h, const char* name) {
        vk::GameObject& go = scene().createObject(name, &h.transform());
        auto* s = go.addComponent<vk::AudioSource>();
        s->playOnAwake = false;
        s->clip = vk::AudioClip::fromSamples(name, std::vector<int16_t>(44100, 1000), 1, 44100);
        return *s;
    }

    // Seconds of frames until `h` is destroyed, or -1 if it still stands
    // after `limit` seconds.
    float secondsUntilDestroyed(ObstacleHitbox& h, float limit) {
        // The obstacle may be removed during any frame, so the loop must not touch h directly.
        vk::Ref<ObstacleHitbox> ref(&h);
        float t = 0.0f;
        while (t < limit) {
            // A removed object and one still present but marked destroyed both count. An obstacle
            // already broken on entry gives 0.
            if (!ref.get() || ref->isDestroyed) return t;
            frames(1);
            t += planet_world::kFrame;
        }
        // Looks once more after the loop, because the last frame may have destroyed the obstacle
        // after the check at the top.
        return ref.get() && !ref->isDestroyed ? -1.0f : t;
    }

    // Origin of the row, 60 units up; obstacle() adds its x to this.
    static constexpr vk::Vec3 kRow{0.0f, 60.0f, 0.0f};
    int made = 0;
};

// Hits one by one: bullets pass (1, false), the player's knife (1, true).
struct DamageCase {
    const char* name;
    Kind kind;
    // Applied before set-up; an empty function leaves the kind as it is.
    std::function<void(ObstacleHitbox&)> preset;
    int hits;
    bool melee;
    bool expectDestroyed;
    float expectHitpoints = NAN;  // NAN: not looked at
};

class ObstacleDamage : public ObstacleTest, public ::testing::WithParamInterface<DamageCase> {};

// No frame runs between the hits and the checks, so h can still be read after it breaks.
TEST_P(ObstacleDamage, BreaksWhenItsHitPointsRunOut) {
    const DamageCase& c = GetParam();
    ObstacleHitbox& h = obstacle(c.kind, 0.0f, c.preset);
    for (int i = 0; i < c.hits; ++i) h.damageObstacle(1.0f, c.melee);
    EXPECT_EQ(h.isDestroyed, c.expectDestroyed);
    // NAN compares unequal even to itself, so the "not looked at" mark can only be recognised with
    // isnan.
    if (!std::isnan(c.expectHitpoints)) {
        EXPECT_FLOAT_EQ(h.hitpoints, c.expectHitpoints);
    }
}

// A box starts with 3 hit points: two bullets leave 1 and the third breaks it, while five knife
// hits leave all 3 unless damagedByMelee is set. The rock with an ItemSpawner breaks after exactly
// its 50 hits, though a plain rock outlasts 200.
INSTANTIATE_TEST_SUITE_P(
    Table, ObstacleDamage,
    ::testing::Values(
        DamageCase{"ThreeBulletsBreakABox", Kind::Box, {}, 3, false, true},
        DamageCase{"TwoBulletsLeaveABoxStanding", Kind::Box, {}, 2, false, false, 1.0f},
        DamageCase{"AKnifeDoesNotScratchABox", Kind::Box, {}, 5, true, false, 3.0f},
        DamageCase{"AKnifeBreaksWhatMeleeMayBreak", Kind::Box, [](ObstacleHitbox& h) { h.damagedByMelee = true; }, 3,
                   true, true},
        DamageCase{"ARockStaysWhateverHitsIt", Kind::Rock, {}, 200, false, false},
        DamageCase{"ABuildingStays", Kind::Rock, [](ObstacleHitbox& h) { h.isBuilding = true; }, 200, false, false},
        DamageCase{"AnExplodableIsBreakableWithoutTheFlag", Kind::Barrel,
                   [](ObstacleHitbox& h) { h.isDestructable = false; }, 1, false, true},
        DamageCase{"AnItemMakesItBreakable", Kind::Rock,
                   [](ObstacleHitbox& h) { h.gameObject().addComponent<ItemSpawner>(); }, 50, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleTest, ABrokenObstacleHidesLosesItsCollidersAndGoes) {
    vk::GameObject& label = scene().createObject("Label");
    // The label is an object of its own, not a child, so it goes inactive only if the obstacle
    // switches it off through extraText.
    ObstacleHitbox& h = obstacle(Kind::Box, 0.0f, [&](ObstacleHitbox& o) { o.extraText = &label; });
    ASSERT_EQ(h.colliders.size(), 2u);
    ASSERT_EQ(h.renderers.size(), 1u);
    vk::Ref<ObstacleHitbox> ref(&h);
    // The collider and renderer pointers are collected up front and read before the next frame,
    // while the broken object still exists. After that frame only ref may be used.
    std::vector<vk::Collider*> colliders{h.colliders[0].get(), h.colliders[1].get()};
    vk::Renderer* renderer = h.renderers[0].get();

    h.destroyObstacle(true);

    EXPECT_TRUE(h.isDestroyed);
    EXPECT_FALSE(renderer->enabled());
    for (vk::Collider* c : colliders) EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(label.activeSelf());
    frames(1);
    EXPECT_EQ(ref.get(), nullptr) << "without a break sound the object goes at once";
}

TEST_F(ObstacleTest, AnIndestructibleObstacleIgnoresDestruction) {
    ObstacleHitbox& h = obstacle(Kind::Rock, 0.0f);
    vk::Ref<ObstacleHitbox> ref(&h);
    // Calls the destruction directly, past the hit points, to show that the refusal also holds
    // there. The two frames would reveal a removal that came late.
    h.destroyObstacle(true);
    frames(2);
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_FALSE(h.isDestroyed);
    EXPECT_TRUE(h.colliders[0]->enabled());
}

// The hit sound plays on every hit but the one that starts from exactly one
// hit point: that one is the break, heard through the break sound alone.
struct SoundCase {
    const char* name;
    float hitpoints;
    bool muted;
    bool expectHitSound;
    bool expectBreakSound;
};

class ObstacleSounds : public ObstacleTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ObstacleSounds, PlayAsTheHitPointsSay) {
    const SoundCase& c = GetParam();
    // The settings are reached through a static pointer rather than the fixture, so every row
    // writes its own value, muted or not, before the hit.
    GameManager::playerData->settingsData.soundMuted = c.muted;
    ObstacleHitbox& h = obstacle(Kind::Box, 0.0f, [&](ObstacleHitbox& o) { o.hitpoints = c.hitpoints; });
    vk::AudioSource& hit = sound(h, "Hit");
    vk::AudioSource& broke = sound(h, "Break");
    // Both sounds are assigned after set-up has run, so the obstacle must look at these fields
    // when it is hit.
    h.hitSound = &hit;
    h.destroySound = &broke;
    frames(1);

    h.damageObstacle(1.0f, false);

    EXPECT_EQ(hit.isPlaying(), c.expectHitSound);
    EXPECT_EQ(broke.isPlaying(), c.expectBreakSound);
    if (c.expectHitSound) {
        // The pitch may vary by up to 0.1 around 1; the extra 1e-5 absorbs float rounding at the
        // ends of that range.
        EXPECT_NEAR(hit.pitch, 1.0f, 0.1f + 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ObstacleSounds,
    ::testing::Values(SoundCase{"HitThatLeavesItStanding", 3.0f, false, true, false},
                      SoundCase{"HitFromExactlyOneIsOnlyTheBreak", 1.0f, false, false, true},
                      SoundCase{"HitFromAFractionSoundsAndBreaks", 0.5f, false, true, true},
                      SoundCase{"MutedSettingsPlayNothing", 3.0f, true, false, false},
                      SoundCase{"MutedBreakPlaysNothing", 1.0f, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The removal follows a short delay and not the end of the clip: the object is there after 0.2 s
// and gone after 0.4 s, although the sound would last a full second.
TEST_F(ObstacleTest, ABreakSoundKeepsTheObjectForItsTail) {
    ObstacleHitbox& h = obstacle(Kind::Box, 0.0f);
    h.destroySound = &sound(h, "Break");
    vk::Ref<ObstacleHitbox> ref(&h);
    h.destroyObstacle(true);
    frames(12);  // 0.2 s
    EXPECT_NE(ref.get(), nullptr);
    frames(12);  // 0.4 s
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(ObstacleTest, AMissionTargetCountsOnceEvenWhenHitWhileItsBreakSoundPlays) {
    ObstacleHitbox& h = obstacle(Kind::Box, 0.0f, [](ObstacleHitbox& o) {
        o.isMainObjective = true;
        o.hitpoints = 1.0f;
    });
    h.destroySound = &sound(h, "Break");
    h.damageObstacle(1.0f, false);
    // Three frames are 0.05 s, well inside the time the break sound keeps the object, so the next
    // two calls reach an obstacle that is already destroyed and must not count it again.
    frames(3);
    h.damageObstacle(1.0f, false);
    h.destroyObstacle(true);
    EXPECT_FLOAT_EQ(level->numMainObjectiveCompleted, 1.0f);
}

// Set-up: mission markers and the lists it gathers.
TEST_F(ObstacleTest, SetUpShowsMissionMarkersOnlyOnMissionTargets) {
    struct Row {
        bool mainObjective;
        bool triggersAlarm;
        bool expectCircle;
        bool expectAlarm;
    };
    // The circle follows isMainObjective and the alarm follows willTriggerAlarm, each on its own:
    // the last row shows an alarm on an obstacle that is no mission target.
    for (const Row& r : {Row{true, true, true, true}, Row{true, false, true, false}, Row{false, true, false, true}}) {
        vk::GameObject& circleObject = scene().createObject("Circle");
        auto* circle = circleObject.addComponent<TargetCircle>();
        vk::GameObject& alarm = scene().createObject("Alarm");
        ObstacleHitbox& h = obstacle(Kind::Box, 0.0f, [&](ObstacleHitbox& o) {
            o.isMainObjective = r.mainObjective;
            o.willTriggerAlarm = r.triggersAlarm;
            o.targetCircle = circle;
            o.alarmGameObject = &alarm;
        });
        EXPECT_EQ(circleObject.activeSelf(), r.expectCircle) << r.mainObjective;
        EXPECT_EQ(alarm.activeSelf(), r.expectAlarm) << r.mainObjective << r.triggersAlarm;
        h.isDestructable = false;
    }
}

// The preset renderer sits on another object, while the obstacle's own child has one too. A list
// of one holding the preset proves that set-up did not gather over it. The blast type given here
// is replaced because isBuilding is set.
TEST_F(ObstacleTest, SetUpKeepsPresetRenderersAndForcesABuildingsBlast) {
    vk::GameObject& other = scene().createObject("Elsewhere");
    auto* preset = other.addComponent<vk::MeshRenderer>();
    ObstacleHitbox& h = obstacle(Kind::Rock, 0.0f, [&](ObstacleHitbox& o) {
        o.renderers = {preset};
        o.isBuilding = true;
        o.explosionType = Blast::HUGE;
    });
    ASSERT_EQ(h.renderers.size(), 1u);
    EXPECT_EQ(h.renderers[0].get(), preset);
    EXPECT_EQ(h.explosionType, Blast::BUILDING);
}

// Chain reactions: an exploding barrel sets off or breaks what its blast
// reaches, each after 0.2 s per unit of distance.
struct ChainCase {
    const char* name;
    Kind neighbour;
    // Distance along the row from the exploding barrel, which stands at 0.
    float distance;
    Blast blast;
    float expectSeconds;  // -1: it stays
};

class ChainReaction : public ObstacleTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainReaction, ReachesNeighboursTheFartherTheLater) {
    const ChainCase& c = GetParam();
    ObstacleHitbox& barrel = obstacle(Kind::Barrel, 0.0f, [&](ObstacleHitbox& o) { o.explosionType = c.blast; });
    ObstacleHitbox& next = obstacle(c.neighbour, c.distance);
    frames(1);

    barrel.damageObstacle(1.0f, false);
    ASSERT_TRUE(barrel.isDestroyed);

    // The limit of 1.5 s lies well past the longest expected delay of 0.6 s, so a result of -1
    // means the neighbour was spared and not merely late.
    const float t = secondsUntilDestroyed(next, 1.5f);
    if (c.expectSeconds < 0.0f)
        EXPECT_LT(t, 0.0f);
    else
        EXPECT_NEAR(t, c.expectSeconds, 1.5f * planet_world::kFrame);
}

// The delays are distance times 0.2 s: 2.0 gives 0.4 s and 1.5 gives 0.3 s. A medium blast reaches
// 2.0 but not 2.6, whereas a huge one still reaches 3.0. The rock is within reach and stays
// because it cannot be broken.
INSTANTIATE_TEST_SUITE_P(
    Table, ChainReaction,
    ::testing::Values(ChainCase{"BarrelTwoAwayGoesUpAfterPointFour", Kind::Barrel, 2.0f, Blast::MEDIUM, 0.4f},
                      ChainCase{"BarrelOneAwayGoesSooner", Kind::Barrel, 1.0f, Blast::MEDIUM, 0.2f},
                      ChainCase{"BoxBreaksToo", Kind::Box, 1.5f, Blast::MEDIUM, 0.3f},
                      ChainCase{"BarrelBeyondTheBlastStays", Kind::Barrel, 2.6f, Blast::MEDIUM, -1.0f},
                      ChainCase{"AHugeBlastReachesFarther", Kind::Barrel, 3.0f, Blast::HUGE, 0.6f},
                      ChainCase{"ARockStays", Kind::Rock, 1.0f, Blast::MEDIUM, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Three barrels, each in reach of the others: every one goes up exactly
// once, the far one on its own schedule although the near one's blast
// reaches it first.
TEST_F(ObstacleTest, ABarrelInAChainGoesUpOnce) {
    // Making all three mission targets turns the objective counter into a count of explosions.
    auto target = [](ObstacleHitbox& o) { o.isMainObjective = true; };
    ObstacleHitbox& first = obstacle(Kind::Barrel, 0.0f, target);
    ObstacleHitbox& far = obstacle(Kind::Barrel, 2.0f, target);
    ObstacleHitbox& near = obstacle(Kind::Barrel, 1.0f, target);
    frames(1);
    vk::Ref<ObstacleHitbox> farRef(&far);
    vk::Ref<ObstacleHitbox> nearRef(&near);

    first.damageObstacle(1.0f, false);
    // The near barrel is due at 0.2 s and the far one at 0.4 s, so 0.25 s falls between the two.
    frames(15);  // 0.25 s: the near one has gone, the far one waits
    EXPECT_EQ(nearRef.get(), nullptr);
    ASSERT_NE(farRef.get(), nullptr);
    EXPECT_FALSE(far.isDestroyed);
    EXPECT_TRUE(far.destroyPending);
    frames(60);
    EXPECT_EQ(farRef.get(), nullptr);
    // A barrel that went up twice would push this above 3, and one that was skipped would leave it
    // below.
    EXPECT_FLOAT_EQ(level->numMainObjectiveCompleted, 3.0f);
}

// The first call wins even though the second asks for an earlier time: the box goes after 0.5 s,
// not 0.1 s.
TEST_F(ObstacleTest, ARunningScheduleIsLeftAsItIs) {
    ObstacleHitbox& h = obstacle(Kind::Box, 0.0f);
    h.delayedDestroy(0.5f);
    h.delayedDestroy(0.1f);
    EXPECT_NEAR(secondsUntilDestroyed(h, 1.0f), 0.5f, 1.5f * planet_world::kFrame);
}

TEST_F(ObstacleTest, TheAutoAimPauseLastsAFifthOfASecond) {
    ObstacleHitbox& h = obstacle(Kind::Box, 0.0f);
    h.beginAutoAimCD();
    frames(9);  // 0.15 s
    EXPECT_TRUE(h.autoAimTargetCD);
    frames(6);  // 0.25 s
    EXPECT_FALSE(h.autoAimTargetCD);
}

// Contacts: a vehicle that runs soldiers over flattens plain obstacles it
// drives into; a breakable obstacle entering one that is a trigger breaks.
struct RamCase {
    const char* name;
    bool isPlayer;
    Types type;
    bool canRunOver;
    std::function<void(ObstacleHitbox&)> preset;
    bool expectDestroyed;
};

class ObstacleRams : public ObstacleTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(ObstacleRams, FlattenOnlyPlainObstaclesUnderARunOverVehicle) {
    const RamCase& c = GetParam();
    planet_world::Planet& planet = addPlanet(vk::Vec3(0.0f));
    BodyPlan plan;
    plan.isPlayer = c.isPlayer;
    plan.type = c.type;
    Body driver = addBody("Driver", planet, plan);
    // The links are made by hand: gravity points to the character, and the character to the
    // vehicle that holds canRunOverHumans. The contact below names only the driver's ball, so the
    // rest has to be found from there.
    driver.gravity->playerCharacter = driver.character;
    auto* vehicle = driver.root->addComponent<Vehicle>();
    vehicle->canRunOverHumans = c.canRunOver;
    driver.character->vehicle = vehicle;
    ObstacleHitbox& h = obstacle(Kind::Box, 0.0f, c.preset);

    // The contact is made up and handed straight to the handler. The driver is near the planet and
    // the box 60 units up, so no real collision takes part.
    vk::Collision contact;
    contact.collider = driver.ball;
    h.onCollisionEnter(contact);

    EXPECT_EQ(h.isDestroyed, c.expectDestroyed);
}

// Each of the later rows differs from the first in a single condition, so each shows that this
// condition alone prevents the flattening. The barrel row is still a box, with only isExplodable
// added.
INSTANTIATE_TEST_SUITE_P(
    Table, ObstacleRams,
    ::testing::Values(
        RamCase{"PlayersRunOverVehicleFlattensABox", true, Types::VEHICLE, true, {}, true},
        RamCase{"ABarrelIsNotRunOver", true, Types::VEHICLE, true, [](ObstacleHitbox& o) { o.isExplodable = true; },
                false},
        RamCase{"AMissionTargetIsNotRunOver", true, Types::VEHICLE, true,
                [](ObstacleHitbox& o) { o.isMainObjective = true; }, false},
        RamCase{"AVehicleThatCannotRunOverBouncesOff", true, Types::VEHICLE, false, {}, false},
        RamCase{"AnEnemyVehicleBouncesOff", false, Types::VEHICLE, true, {}, false},
        RamCase{"ASoldierBouncesOff", true, Types::HUMAN, true, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleTest, ABreakableObstacleEnteringATriggerObstacleBreaks) {
    struct Row {
        std::function<void(ObstacleHitbox&)> preset;
        Kind kind;
        bool expectDestroyed;
    };
    const Row rows[] = {
        {{}, Kind::Box, true},
        {[](ObstacleHitbox& o) { o.isMainObjective = true; }, Kind::Box, false},
        {{}, Kind::Rock, false},
    };
    // The rock's own colliders are not made triggers; the test calls its trigger handler directly,
    // which is all this rule needs.
    ObstacleHitbox& trigger = obstacle(Kind::Rock, 0.0f);
    float x = 5.0f;
    for (const Row& r : rows) {
        // x grows before it is used, placing the obstacles at 10, 15 and 20, clear of the rock at
        // 0 and of each other.
        ObstacleHitbox& entering = obstacle(r.kind, x += 5.0f, r.preset);
        trigger.onTriggerEnter(*entering.colliders[0].get());
        EXPECT_EQ(entering.isDestroyed, r.expectDestroyed) << x;
    }
    // The obstacle that is entered must stay whole; only the one entering may break.
    EXPECT_FALSE(trigger.isDestroyed);
}

// A clean-up volume takes away whatever falls into it, and only that.
TEST_F(ObstacleTest, ACleanUpVolumeDestroysWhatEntersIt) {
    vk::GameObject& volume = scene().createObject("CleanUp");
    volume.transform().setPosition(kRow);
    auto* zone = volume.addComponent<vk::SphereCollider>();
    zone->setRadius(1.0f);
    zone->setIsTrigger(true);
    volume.addComponent<DestroyObjects>();
    // Gravity is off so that each object stays where it is put and only its starting place decides
    // whether it touches the volume. A vk::Ref is returned because the object may be gone by the
    // time it is checked.
    auto dropped = [&](const vk::Vec3& at) {
        vk::GameObject& go = scene().createObject("Dropped");
        go.transform().setPosition(at);
        go.addComponent<vk::SphereCollider>()->setRadius(0.1f);
        go.addComponent<vk::Rigidbody>()->useGravity = false;
        return vk::Ref<vk::GameObject>(&go);
    };
    // One object starts at the centre of the volume of radius 1, the other 5 units away, well
    // outside it.
    vk::Ref<vk::GameObject> inside = dropped(kRow);
    vk::Ref<vk::GameObject> outside = dropped(kRow + vk::Vec3(5.0f, 0.0f, 0.0f));
    frames(4);
    EXPECT_EQ(inside.get(), nullptr);
    EXPECT_NE(outside.get(), nullptr);
    // The volume must not remove itself along with what it catches.
    EXPECT_NE(vk::Ref<vk::GameObject>(&volume).get(), nullptr);
}

}  // namespace
