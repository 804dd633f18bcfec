// Arcade powers on the player's soldier in the rifle arcade: what each power
// changes, how long it runs, what ends it, and the item effects of campaign
// pick-ups handed to the character.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/CharacterPower.h"
#include "characters/CharacterPowerEffects.h"
#include "characters/Joystick.h"
#include "game/GAMERULES.h"
#include "items_fixture.h"
#include "platform/core/gameobject.h"
#include "ui/UI_game.h"

namespace {

using P = ItemEnums::ArcadePowerType;

// One row per power. The test activates it, reads the value at once, and for a timed power reads
// it again just before and just after its end.
struct PowerCase {
    const char* name;
    P power;
    // For a power that works at once the test stops after the first checks, so the row's after
    // value is not read.
    bool timed;
    // The value the power changes, read off the character.
    std::function<float(const PlayerCharacter&)> read;
    // Expected straight after activation and, for a timed power, up to its end.
    float during;
    float after;
};

// Powers with no multiplier or flag listed here are read through the number of active powers: 1
// while a timed one runs, 0 once it is over. COOLDOWNS is read through secondaryCD, which the test
// sets beforehand so that clearing it shows.
const PowerCase kPowerCases[] = {
    {"FireRate", P::FIRE_RATE, true, [](const PlayerCharacter& c) { return c.fireMultiplier; }, 2.0f, 1.0f},
    {"MovementSpeed", P::MOVEMENT_SPEED, true, [](const PlayerCharacter& c) { return c.speedMultiplier; }, 1.5f, 1.0f},
    {"AbilityDuration", P::ABILITY_DURATION, true, [](const PlayerCharacter& c) { return c.abilityDurationMultiplier; },
     2.0f, 1.0f},
    {"Invincibility", P::INVINCIBILITY, true, [](const PlayerCharacter& c) { return c.POWER_invincible ? 1.0f : 0.0f; },
     1.0f, 0.0f},
    {"BigBullets", P::BIG_BULLETS, true, [](const PlayerCharacter& c) { return c.POWER_bigBullets ? 1.0f : 0.0f; }, 1.0f,
     0.0f},
    {"GoThroughBullets", P::GO_THROUGH_BULLETS, true,
     [](const PlayerCharacter& c) { return c.POWER_goThroughBullets ? 1.0f : 0.0f; }, 1.0f, 0.0f},
    {"AutoAim", P::AUTO_AIM, true, [](const PlayerCharacter& c) { return c.POWER_autoAim ? 1.0f : 0.0f; }, 1.0f, 0.0f},
    {"ComboScore3", P::COMBO_SCORE_3, true, [](const PlayerCharacter& c) { return static_cast<float>(c.activePowers.size()); },
     1.0f, 0.0f},
    {"EnemyAbilityRunsAsATimer", P::ENEMY_ABILITY, true,
     [](const PlayerCharacter& c) { return static_cast<float>(c.activePowers.size()); }, 1.0f, 0.0f},
    {"ComboScoreIncreaseIsAtOnce", P::COMBO_SCORE_INCREASE, false,
     [](const PlayerCharacter& c) { return static_cast<float>(c.activePowers.size()); }, 0.0f, 0.0f},
    {"CooldownsAtOnce", P::COOLDOWNS, false, [](const PlayerCharacter& c) { return c.secondaryCD ? 1.0f : 0.0f; }, 0.0f,
     0.0f},
};

// Joins the fixture's helpers with one row of kPowerCases per test.
class PowerRuns : public ItemsFixture, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerRuns, ChangesItsValueForThePowerDurationThenUndoesIt) {
    const PowerCase& c = GetParam();
    start();
    PlayerCharacter& pc = player();
    // The cool-down reset shows only on a used ability.
    pc.secondaryCD = true;
    const float duration = pc.powerDuration;
    // The character's duration must come from the rifle's upgrade level in the record, since the
    // rifle arcade is the one loaded.
    ASSERT_FLOAT_EQ(duration, GAMERULES::getPowerDuration(record().characterUpgrades_RIFLE.powerDuration));
    // A power has to outlast its blinking, or it would blink from the moment it was taken.
    ASSERT_GT(duration, CharacterPower::kBlinkSeconds);

    pc.activateArcadePower(c.power);
    EXPECT_EQ(pc.powersTaken, 1);
    EXPECT_FLOAT_EQ(c.read(pc), c.during) << "at once";
    EXPECT_EQ(pc.activePowers.size(), c.timed ? 1u : 0u);
    if (!c.timed) return;
    // Stops 0.2 s short of the end, and the next step goes 0.2 s past it. With a duration of 10 s
    // the checks would fall at 9.8 and 10.2 s.
    game->stepSeconds(duration - 0.2);
    EXPECT_FLOAT_EQ(c.read(pc), c.during) << "still running just before its end";
    game->stepSeconds(0.4);
    EXPECT_FLOAT_EQ(c.read(pc), c.after) << "undone at its end";
    EXPECT_TRUE(pc.activePowers.empty());
    // An ended power must take its component off the character too, and not just leave the list of
    // active powers.
    EXPECT_EQ(pc.getComponent<CharacterPower>(), nullptr) << "its component goes with it";
}

INSTANTIATE_TEST_SUITE_P(Table, PowerRuns, ::testing::ValuesIn(kPowerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The duration follows the power-duration upgrade of the mode.
TEST_F(ItemsFixture, PowerDurationFollowsTheUpgrade) {
    for (int level : {0, 2, 5}) {
        SCOPED_TRACE(level);
        // Loads the record if none is in memory, since record() dereferences the pointer without a
        // check.
        if (!GameManager::playerData) GameManager::Load();
        record().characterUpgrades_RIFLE.powerDuration = level;
        // Saved before start(), so the game sees the new level whether it keeps the record in
        // memory or loads it again.
        GameManager::Save();
        start();
        PlayerCharacter& pc = player();
        const float expected = GAMERULES::getPowerDuration(level);
        EXPECT_FLOAT_EQ(pc.powerDuration, expected);
        pc.activateArcadePower(P::FIRE_RATE);
        // The effect is timed as well as the number, so a power that ignored powerDuration would
        // fail even with the right value on the character.
        game->stepSeconds(expected - 0.2);
        EXPECT_FLOAT_EQ(pc.fireMultiplier, 2.0f);
        game->stepSeconds(0.4);
        EXPECT_FLOAT_EQ(pc.fireMultiplier, 1.0f);
        // Ends this round's game before the next one changes the record; pc points into it and
        // must not be used after this.
        game.reset();
    }
}

TEST_F(ItemsFixture, TheSamePowerAgainRestartsItsClockWithoutStacking) {
    start();
    PlayerCharacter& pc = player();
    const float duration = pc.powerDuration;
    pc.activateArcadePower(P::MOVEMENT_SPEED);
    // Leaves 5 s on the first clock when the same power is taken again.
    game->stepSeconds(duration - 5.0);
    pc.activateArcadePower(P::MOVEMENT_SPEED);
    EXPECT_FLOAT_EQ(pc.speedMultiplier, 1.5f) << "not 2.25";
    ASSERT_EQ(pc.activePowers.size(), 1u);
    // The first clock would have run out 5 s after the second pick-up, so a power still running
    // this late shows that its clock was restarted. The 0.6 s below then carry it 0.3 s past the
    // new end.
    game->stepSeconds(duration - 0.3);
    EXPECT_FLOAT_EQ(pc.speedMultiplier, 1.5f) << "the second pick-up runs its full duration";
    game->stepSeconds(0.6);
    EXPECT_FLOAT_EQ(pc.speedMultiplier, 1.0f);
}

TEST_F(ItemsFixture, DifferentPowersRunSideBySide) {
    start();
    PlayerCharacter& pc = player();
    pc.activateArcadePower(P::FIRE_RATE);
    game->stepSeconds(2.0);
    pc.activateArcadePower(P::INVINCIBILITY);
    EXPECT_EQ(pc.activePowers.size(), 2u);
    // The fire rate has now run its duration plus 1 s and is over, while invincibility, taken 2 s
    // later, has 1 s left.
    game->stepSeconds(pc.powerDuration - 1.0);
    EXPECT_FLOAT_EQ(pc.fireMultiplier, 1.0f) << "the first one ended on its own clock";
    EXPECT_TRUE(pc.POWER_invincible) << "the second one still runs";
}

TEST_F(ItemsFixture, APowerBlinksOnlyInItsLastSeconds) {
    start();
    PlayerCharacter& pc = player();
    pc.activateArcadePower(P::BIG_BULLETS);
    CharacterPower* power = pc.getComponent<CharacterPower>();
    ASSERT_NE(power, nullptr);
    ASSERT_NE(power->powerGameObject.get(), nullptr) << "big bullets show an effect";
    // The effect is the one kept by the character's powerEffects, not an object made for this
    // pick-up.
    EXPECT_EQ(power->powerGameObject.get(), pc.powerEffects->bigBulletsEffect.get());
    EXPECT_TRUE(power->powerGameObject->activeSelf()) << "the effect shows while the power runs";
    // Ends 0.2 s before the blinking is due, and the next step goes 0.2 s into it.
    game->stepSeconds(pc.powerDuration - CharacterPower::kBlinkSeconds - 0.2);
    EXPECT_FALSE(power->isBlinking);
    game->stepSeconds(0.4);
    EXPECT_TRUE(power->isBlinking);
    // The same component is read again afterwards: a repeated pick-up resets the running power,
    // putting its timer back to 0, and does not add another.
    pc.activateArcadePower(P::BIG_BULLETS);
    EXPECT_FALSE(power->isBlinking) << "a new pick-up stops the blinking";
    EXPECT_FLOAT_EQ(power->timer, 0.0f);
}

TEST_F(ItemsFixture, AutoAimHidesTheAimStickAndBringsItBackEvenWithTheSettingOn) {
    start();
    // With the setting on, the end of the power must still show the stick and clear isAutoAiming.
    // The setting is static, so the last line switches it off again for later tests.
    GameManager::isAutoAim = true;
    PlayerCharacter& pc = player();
    Joystick* stick = level().UI_game->joystick2.get();
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->gameObject().activeSelf());
    pc.activateArcadePower(P::AUTO_AIM);
    EXPECT_FALSE(stick->gameObject().activeSelf());
    EXPECT_EQ(pc.getComponent<CharacterPower>()->powerGameObject.get(), nullptr) << "auto-aim shows no effect object";
    game->stepSeconds(pc.powerDuration + 0.2);
    EXPECT_TRUE(stick->gameObject().activeSelf());
    EXPECT_FALSE(pc.POWER_autoAim);
    EXPECT_FALSE(pc.isAutoAiming);
    GameManager::isAutoAim = false;
}

// The gain is the smaller of what is missing and powerHealthEffect: at full health nothing, with 4
// missing all 4, and with 25 missing the full effect.
TEST_F(ItemsFixture, HealthPowerHealsUpToTheMaximum) {
    struct Row {
        float missing;
        float expectedGain;
    } rows[] = {{0.0f, 0.0f}, {4.0f, 4.0f}, {25.0f, GAMERULES::powerHealthEffect}};
    start();
    PlayerCharacter& pc = player();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.missing);
        // Set from the maximum in each row, so the healing of one row does not carry over into the
        // next.
        pc.hitpoints = pc.hitpointsMax - r.missing;
        const float before = pc.hitpoints;
        pc.activateArcadePower(P::HEALTH);
        EXPECT_FLOAT_EQ(pc.hitpoints - before, r.expectedGain);
        EXPECT_LE(pc.hitpoints, pc.hitpointsMax);
        EXPECT_TRUE(pc.activePowers.empty()) << "health is not a timed power";
    }
}

TEST_F(ItemsFixture, DyingEndsEveryPowerAtOnce) {
    start();
    PlayerCharacter& pc = player();
    // Four different powers run at once, so the death has to end the whole list and undo every
    // change, not just the latest one.
    for (P p : {P::FIRE_RATE, P::MOVEMENT_SPEED, P::INVINCIBILITY, P::AUTO_AIM}) pc.activateArcadePower(p);
    ASSERT_EQ(pc.activePowers.size(), 4u);
    pc.POWER_invincible = false;  // or the killing blow would not land
    pc.killCharacter(false);
    EXPECT_TRUE(pc.activePowers.empty());
    EXPECT_FLOAT_EQ(pc.fireMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(pc.speedMultiplier, 1.0f);
    EXPECT_FALSE(pc.POWER_autoAim);
    // The values are undone within killCharacter, but the components are looked for after two
    // frames, which gives their removal time to take effect.
    game->stepFrames(2);
    EXPECT_EQ(pc.getComponent<CharacterPower>(), nullptr);
    CharacterPowerEffects* fx = pc.powerEffects.get();
    ASSERT_NE(fx, nullptr);
    // An effect may be missing, so a null one is passed over; those that exist must be hidden
    // again.
    for (vk::GameObject* e : {fx->fireEffect.get(), fx->speedEffect.get(), fx->invincibilityEffect.get()})
        if (e) {
            EXPECT_FALSE(e->activeSelf()) << e->name;
        }
}

// Campaign items hand their kind to the character.
struct ItemEffectCase {
    const char* name;
    ItemEnums::ItemType type;
    std::function<void(PlayerCharacter&)> prepare;
    // Is given the level as well, because armour is also noted in the level's playerStats.
    std::function<void(const PlayerCharacter&, const LevelManager&)> check;
};

// Ammo adds to what is there and does not replace it: 3 + 25 = 28 bullets and 1 + 5 = 6 special
// ones. The health item fills up to the maximum from 1, unlike the health power, whose gain is
// limited.
const ItemEffectCase kItemEffects[] = {
    {"AmmoAddsBullets", ItemEnums::ItemType::AMMO,
     [](PlayerCharacter& c) {
         c.numBullets = 3;
         c.numBulletsSpecial = 1;
     },
     [](const PlayerCharacter& c, const LevelManager&) {
         EXPECT_EQ(c.numBullets, 28);
         EXPECT_EQ(c.numBulletsSpecial, 6);
     }},
    {"ArmorGivesArmour", ItemEnums::ItemType::ARMOR, [](PlayerCharacter& c) { c.hasArmor = false; },
     [](const PlayerCharacter& c, const LevelManager& m) {
         EXPECT_TRUE(c.hasArmor);
         EXPECT_TRUE(m.playerStats.hasArmor) << "the soldier keeps it across vehicles";
     }},
    {"HealthRestoresAll", ItemEnums::ItemType::HEALTH, [](PlayerCharacter& c) { c.hitpoints = 1.0f; },
     [](const PlayerCharacter& c, const LevelManager&) { EXPECT_FLOAT_EQ(c.hitpoints, c.hitpointsMax); }},
    {"RapidGrenades", ItemEnums::ItemType::RAPID_GRENADES, [](PlayerCharacter& c) { c.POWER_rapidGrenades = false; },
     [](const PlayerCharacter& c, const LevelManager&) { EXPECT_TRUE(c.POWER_rapidGrenades); }},
    {"ShieldChangesNothing", ItemEnums::ItemType::SHIELD, [](PlayerCharacter& c) { c.hitpoints = 1.0f; },
     [](const PlayerCharacter& c, const LevelManager&) {
         EXPECT_FLOAT_EQ(c.hitpoints, 1.0f);
         EXPECT_FALSE(c.POWER_invincible);
     }},
};

// Joins the fixture's helpers with one row of kItemEffects per test.
class ItemEffects : public ItemsFixture, public ::testing::WithParamInterface<ItemEffectCase> {};

TEST_P(ItemEffects, WhatTheCharacterDoesWithAnItem) {
    const ItemEffectCase& c = GetParam();
    start();
    PlayerCharacter& pc = player();
    c.prepare(pc);
    // Hands the kind straight to the character with no item in the scene, so this tests the effect
    // apart from the pick-up.
    pc.activateItem(c.type, -1);
    c.check(pc, level());
}

INSTANTIATE_TEST_SUITE_P(Table, ItemEffects, ::testing::ValuesIn(kItemEffects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsFixture, ACoinItemCountsTheCoinAndItsIdAndSaves) {
    start();
    // A fresh progress object, so that the list of collected coins starts empty and the id ends up
    // at index 0.
    GameManager::currentLevelProgress = std::make_shared<LevelProgress>();
    const int32_t coins = record().profileData.numCoins;
    // The id must come back unchanged in coinsCollected, while the coin count rises by one
    // whatever the id is.
    player().activateItem(ItemEnums::ItemType::COIN, 17);
    EXPECT_EQ(record().profileData.numCoins, coins + 1);
    ASSERT_EQ(GameManager::currentLevelProgress->coinsCollected.size(), 1u);
    EXPECT_EQ(GameManager::currentLevelProgress->coinsCollected[0], 17);
    // Drops the record in memory, so that the count below comes from the file written during the
    // pick-up.
    GameManager::playerData.reset();
    GameManager::Load();
    EXPECT_EQ(record().profileData.numCoins, coins + 1) << "the coin reached the save file";
}

}  // namespace
