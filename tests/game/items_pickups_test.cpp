// Pick-ups in play: who takes what, what each kind hands over, coins and
// their tiers, and what obstacles and killed enemies with an item spawner
// drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "combat/ItemHitbox.h"
#include "combat/ObstacleHitbox.h"
#include "content/content.h"
#include "content/prefabs/item_prefabs.h"
#include "game/GAMERULES.h"
#include "planets/Magnet.h"
#include "content/scenes/skirmish.h"
#include "items_fixture.h"
#include "level/GameArea.h"
#include "level/ItemSpawner.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "ui/FeedbackBox.h"
#include "platform/ui/text.h"
#include "ui/UI_game.h"

namespace {

using T = ItemEnums::ItemType;
using P = ItemEnums::ArcadePowerType;
using W = PlayerCharacter::HumanWeapons;

// Returns the first uncollected item of the kind, or nullptr. Unlike live(), it does not leave out
// items marked for destruction, so a test that destroys one steps a frame before it searches
// again.
Item* spawnedItem(vk::Scene& scene, T type) {
    for (Item* i : scene.findObjectsOfType<Item>(true))
        if (i->itemType == type && !i->isCollected) return i;
    return nullptr;
}

// The weapon chooses the model for WEAPON rows and the power for ARCADE_POWER rows. Rows of other
// kinds pass PISTOL and still expect their own kind's model.
TEST(ItemModels, TemplateAndScaleByKind) {
    struct Row {
        T type;
        W weapon;
        P power;
        const char* path;
        float scale;
    } rows[] = {
        {T::WEAPON, W::PISTOL, P::NONE, "prefabs/Weapons/WEAPON_1", 0.6f},
        {T::WEAPON, W::ASSAULT_RIFLE, P::NONE, "prefabs/Weapons/WEAPON_2", 0.35f},
        {T::WEAPON, W::RPG, P::NONE, "prefabs/Weapons/WEAPON_3", 0.275f},
        {T::WEAPON, W::SNIPER, P::NONE, "prefabs/Weapons/WEAPON_4", 0.35f},
        {T::WEAPON, W::MINI_GUN, P::NONE, "prefabs/Weapons/WEAPON_5", 0.375f},
        {T::WEAPON, W::GRENADE, P::NONE, "prefabs/Grenades/GrenadeGraphics_2", 1.0f},
        {T::WEAPON, W::MELEE_1, P::NONE, "", 1.0f},
        {T::WEAPON, W::NO_WEAPON, P::NONE, "", 1.0f},
        {T::AMMO, W::PISTOL, P::NONE, "prefabs/Items/AMMO", 0.275f},
        {T::ARMOR, W::PISTOL, P::NONE, "prefabs/Items/ARMOR", 0.5f},
        {T::ARCADE_POWER, W::PISTOL, P::HEALTH, "prefabs/Items/Powers/HEALTH", 1.0f},
        {T::ARCADE_POWER, W::PISTOL, P::COOLDOWNS, "prefabs/Items/Powers/COOLDOWNS", 1.0f},
        {T::ARCADE_POWER, W::PISTOL, P::COMBO_SCORE_INCREASE, "prefabs/Items/Powers/COMBO_SCORE_INCREASE", 0.75f},
        {T::ARCADE_POWER, W::PISTOL, P::FIRE_RATE, "prefabs/Items/Powers/FIRE_RATE", 0.66f},
        {T::HEALTH, W::PISTOL, P::NONE, "prefabs/Items/HEALTH", 1.0f},
        {T::RAPID_GRENADES, W::PISTOL, P::NONE, "prefabs/Items/RAPID_GRENADES", 1.0f},
    };
    // No game is loaded in this test, so the templates must be registered here before hasTemplate
    // can find them.
    registerContent();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        Item::Model m = Item::modelFor(r.type, r.weapon, r.power);
        EXPECT_EQ(m.path, r.path);
        EXPECT_FLOAT_EQ(m.scale, r.scale);
        // A model without a path has no template to look up, so for such a row the path and scale
        // checks are all there is.
        if (!m.path.empty()) {
            EXPECT_TRUE(vk::Resources::hasTemplate(m.path)) << "no template for the model";
        }
    }
    // Covers the item templates that no row above names.
    for (const std::string& path : itemPrefabPaths()) EXPECT_TRUE(vk::Resources::hasTemplate(path)) << path;
}

// What an item of each kind hands to the player when he walks into it.
struct PickupCase {
    const char* name;
    T type;
    W weapon;
    P power;
    // Puts the character in a state where the hand-over will show, such as no bullets or no
    // armour. It runs after start() and before the item is spawned.
    std::function<void(PlayerCharacter&)> prepare;
    // Runs a few frames after the pick-up, while the collected item is still in the scene with its
    // model hidden.
    std::function<void(const PlayerCharacter&)> check;
};

// Each row starts from a value that the item has to change: ammo takes 0 bullets to 25, and the
// grenade row begins with GRENADE_1 so that GRENADE_2 can be told apart from it.
const PickupCase kPickups[] = {
    {"Ammo", T::AMMO, W::PISTOL, P::NONE, [](PlayerCharacter& c) { c.numBullets = 0; },
     [](const PlayerCharacter& c) { EXPECT_EQ(c.numBullets, 25); }},
    {"Armor", T::ARMOR, W::PISTOL, P::NONE, [](PlayerCharacter& c) { c.hasArmor = false; },
     [](const PlayerCharacter& c) { EXPECT_TRUE(c.hasArmor); }},
    {"RifleWeapon", T::WEAPON, W::ASSAULT_RIFLE, P::NONE, [](PlayerCharacter&) {},
     [](const PlayerCharacter& c) {
         const auto& owned = *c.weaponsCollected;
         EXPECT_NE(std::find(owned.begin(), owned.end(), W::ASSAULT_RIFLE), owned.end());
     }},
    {"GrenadeWeaponChangesTheGrenadeOnly", T::WEAPON, W::GRENADE, P::NONE,
     [](PlayerCharacter& c) { c.grenadeType = PlayerCharacter::GrenadeTypes::GRENADE_1; },
     [](const PlayerCharacter& c) {
         EXPECT_EQ(c.grenadeType, PlayerCharacter::GrenadeTypes::GRENADE_2);
         // A grenade comes as a WEAPON item but must not replace the rifle in hand, which the test
         // has checked before the pick-up.
         EXPECT_EQ(c.humanWeapon, W::ASSAULT_RIFLE) << "the held weapon stays";
     }},
    {"Power", T::ARCADE_POWER, W::PISTOL, P::FIRE_RATE, [](PlayerCharacter&) {},
     [](const PlayerCharacter& c) {
         // The multiplier is 1 without the power, so 2 shows that the pick-up reached the
         // character as a running power.
         EXPECT_FLOAT_EQ(c.fireMultiplier, 2.0f);
         EXPECT_EQ(c.powersTaken, 1);
     }},
};

// Joins the fixture's helpers with one row of kPickups per test.
class Pickups : public ItemsFixture, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(Pickups, WalkingIntoAnItemHandsItOver) {
    const PickupCase& c = GetParam();
    start();
    PlayerCharacter& pc = player();
    ASSERT_EQ(pc.humanWeapon, W::ASSAULT_RIFLE) << "the rifle arcade arms the soldier with a rifle";
    c.prepare(pc);
    const vk::Vec3 at = bodyPosition();
    // Spawned at the body's own position, so the item's hitbox meets the player without steering
    // him. The six frames below give the physics time to report the contact.
    level().spawnItem(c.type, c.weapon, c.power, at, false);
    Item* item = spawnedItem(game->scene(), c.type);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->itemGraphics.get(), nullptr) << "the item built its model";
    game->stepFrames(6);
    EXPECT_TRUE(item->isCollected);
    EXPECT_FALSE(item->itemGraphics->activeSelf()) << "the model hides at once";
    c.check(pc);
    // Just past the 3 s that a collected item stays in the scene. spawnedItem passes over
    // collected items, so it is the hitbox search that shows the object itself has gone.
    game->stepSeconds(3.2);
    EXPECT_EQ(spawnedItem(game->scene(), c.type), nullptr);
    EXPECT_TRUE(game->scene().findObjectsOfType<ItemHitbox>(true).empty()) << "the item is gone 3 s later";
}

// The row's name becomes part of the test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, Pickups, ::testing::ValuesIn(kPickups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsFixture, AVehicleTakesItemsOnlyInArcadeLevels) {
    struct Row {
        bool arcade;
        bool collected;
    } rows[] = {{true, true}, {false, false}};
    start();
    PlayerCharacter& pc = player();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.arcade);
        level().isArcade = r.arcade;
        // Three units away from the player, so that he does not touch it and the direct collect()
        // call is what decides.
        level().spawnItem(T::AMMO, W::PISTOL, P::NONE, bodyPosition() + vk::Vec3(0.0f, 0.0f, 3.0f), false);
        Item* item = spawnedItem(game->scene(), T::AMMO);
        ASSERT_NE(item, nullptr);
        // The type is changed just around collect(), so no frame runs with the soldier marked as a
        // vehicle.
        pc.characterType = PlayerCharacter::CharacterTypes::VEHICLE;
        item->collect(pc);
        pc.characterType = PlayerCharacter::CharacterTypes::HUMAN;
        EXPECT_EQ(item->isCollected, r.collected);
        if (!r.collected) {
            FeedbackBox* box = level().UI_game->feedbackText.get();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text->text, "EXIT VEHICLE") << "the feedback line shows in capitals";
            // A refused item stays in the scene uncollected, so the test has to remove it itself.
            vk::destroy(item->gameObject());
        }
        // Lets the destruction take effect before the next search for an AMMO item.
        game->stepFrames(1);
    }
    level().isArcade = true;
}

TEST_F(ItemsFixture, ASecondCollectionIsIgnored) {
    start();
    PlayerCharacter& pc = player();
    // Starting from zero, one collection gives 25 and a second one that counted would give 50.
    pc.numBullets = 0;
    level().spawnItem(T::AMMO, W::PISTOL, P::NONE, bodyPosition() + vk::Vec3(0.0f, 0.0f, 3.0f), false);
    Item* item = spawnedItem(game->scene(), T::AMMO);
    ASSERT_NE(item, nullptr);
    item->collect(pc);
    // Comes in the same frame as the first call, while the item still exists, so it is isCollected
    // that has to stop it.
    item->collect(pc);
    EXPECT_EQ(pc.numBullets, 25);
}

TEST_F(ItemsFixture, ArmourIsDrawnSixtyPercentOpaque) {
    start();
    level().spawnItem(T::ARMOR, W::PISTOL, P::NONE, bodyPosition() + vk::Vec3(0.0f, 0.0f, 3.0f), false);
    Item* item = spawnedItem(game->scene(), T::ARMOR);
    ASSERT_NE(item, nullptr);
    auto renderers = item->itemGraphics->getComponentsInChildren<vk::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    // A model can have several renderers, and each one must have the alpha and cast no shadow.
    for (vk::MeshRenderer* r : renderers) {
        EXPECT_FLOAT_EQ(r->drawMaterial().color.a, 0.6f);
        EXPECT_EQ(r->shadowCastingMode, vk::ShadowCastingMode::Off);
    }
}

TEST_F(ItemsFixture, StillPowersNeitherSpinNorMoveWhileOthersSpin) {
    struct Row {
        P power;
        bool spins;
    } rows[] = {{P::FIRE_RATE, false}, {P::AUTO_AIM, false}, {P::HEALTH, true}, {P::COOLDOWNS, true},
                {P::COMBO_SCORE_INCREASE, true}};
    start();
    for (const Row& r : rows) {
        SCOPED_TRACE(enumName(r.power));
        level().spawnItem(T::ARCADE_POWER, W::PISTOL, r.power, bodyPosition() + vk::Vec3(0.0f, 0.0f, 3.0f), false);
        Item* item = nullptr;
        // The rows all share the kind ARCADE_POWER, so the item is found by its power and not
        // through spawnedItem.
        for (Item* i : game->scene().findObjectsOfType<Item>(true))
            if (i->powerType == r.power && !i->isCollected) item = i;
        ASSERT_NE(item, nullptr);
        vk::Transform& model = item->itemGraphics->transform();
        // Rotation and position are copied before the game steps, because model is a live
        // reference and would show the new values afterwards.
        const vk::Quat before = model.rotation();
        const vk::Vec3 was = model.position();
        game->stepSeconds(0.5);
        // The threshold of 1 keeps rounding in the angle from passing for a spin.
        const bool turned = vk::math::angle(before, model.rotation()) > 1.0f;
        EXPECT_EQ(turned, r.spins);
        EXPECT_EQ(item->rotationFixed, r.spins) << "only spinning items are placed on their first frame";
        if (!r.spins) {
            // Stricter than the rotation check: over half a second a still power may not drift by
            // even a ten-thousandth of a unit.
            EXPECT_LT(glm::distance(was, model.position()), 1e-4f);
        }
        vk::destroy(item->gameObject());
    }
}

// The model grows by 0.0325 for each step of scaling: 0.125 at 1, 0.125 + 0.0325 = 0.1575 at 2,
// and 0.125 + 4 * 0.0325 = 0.255 at 5. The value follows its own table, so tier 3 has scaling 3
// but is worth 4.
TEST(CoinTiers, ValueAndSizeByTier) {
    struct Row {
        int tier;
        int32_t value;
        float scaling;
        float modelScale;
    } rows[] = {{1, 1, 1.0f, 0.125f}, {2, 2, 2.0f, 0.1575f}, {3, 4, 3.0f, 0.19f}, {4, 10, 5.0f, 0.255f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tier);
        CoinTier t = coinTier(r.tier);
        EXPECT_EQ(t.value, r.value);
        EXPECT_FLOAT_EQ(t.scaling, r.scaling);
        EXPECT_NEAR(Coin::modelScale(t.scaling), r.modelScale, 1e-6f);
    }
    // Compared as whole vectors, so an added or missing chance fails as well as a changed one.
    EXPECT_EQ(std::vector<int>(std::begin(kCoinTierChances), std::end(kCoinTierChances)),
              (std::vector<int>{50, 500, 2000}));
}

// The coin a drop makes is the tier of the draw it makes: the same seed
// drawn by hand gives the same tier.
TEST_F(ItemsFixture, ASpawnedCoinTakesTheTierOfItsDraw) {
    start();
    for (uint64_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
        SCOPED_TRACE(seed);
        // Seeded alike before the draw by hand and before spawnCoin, so both start from the same
        // random state. This holds as long as spawnCoin draws the tier before it takes any other
        // number from vk::Random.
        vk::Random::seed(seed);
        const CoinTier expected = coinTier(GAMERULES::getTierNumber(kCoinTierChances));
        vk::Random::seed(seed);
        level().spawnCoin(bodyPosition() + vk::Vec3(0.0f, 0.0f, 3.0f), true);
        Coin* coin = nullptr;
        // A coin just spawned is still waiting out its delay, so the pending flag picks it out
        // from coins already showing.
        for (Coin* c : live<Coin>())
            if (!c->isCollected && c->activationPending) coin = c;
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->coinValue, expected.value);
        EXPECT_NEAR(coin->coinGraphics->transform().localScale().x, Coin::modelScale(expected.scaling), 1e-6f);
        // Removes the coin so that the next seed's search cannot find it again.
        vk::destroy(coin->gameObject());
        game->stepFrames(1);
    }
}

TEST_F(ItemsFixture, ACoinWaitsOutItsDelayThenPopsAndIsCollected) {
    start();
    const int32_t coinsBefore = record().profileData.numCoins;
    level().spawnCoin(bodyPosition(), false);
    std::vector<Coin*> coins = live<Coin>();
    // The arcade starts without coins, so the single one found is the one just spawned.
    ASSERT_EQ(coins.size(), 1u);
    Coin& coin = *coins[0];
    // Set before the first step, so the checks fall on both sides of it: at 0.1 s the coin still
    // waits, at 0.2 s it has popped.
    coin.activationTimerTarget = 0.15f;
    EXPECT_FALSE(coin.coinGraphics->activeSelf()) << "hidden while it waits";
    game->stepSeconds(0.1);
    // Called by hand to show that the coin itself refuses while pending, whatever the contact with
    // the player does.
    coin.collect();
    EXPECT_FALSE(coin.isCollected) << "cannot be taken while it waits";
    EXPECT_EQ(record().profileData.numCoins, coinsBefore);
    game->stepSeconds(0.1);
    EXPECT_FALSE(coin.activationPending) << "it shows once its delay is over";
    // The coin lies where the soldier stands, so once it can be taken no further call is needed.
    game->stepSeconds(0.5);
    EXPECT_FALSE(coin.coinGraphics->activeSelf()) << "and hides when taken";
    EXPECT_TRUE(coin.isCollected) << "the soldier stands on it";
    // Adds the coin's own value, since its tier may make it worth more than 1.
    EXPECT_EQ(record().profileData.numCoins, coinsBefore + coin.coinValue);
    // Forces the count to be read back from the save file instead of from the record in memory.
    GameManager::playerData.reset();
    GameManager::Load();
    EXPECT_EQ(record().profileData.numCoins, coinsBefore + coins[0]->coinValue) << "saved at once";
}

// The drop holds one coin more than the difficulty: 0 gives 1, 2 gives 3 and 9 gives 10.
TEST_F(ItemsFixture, ACoinDropGrowsWithThePassOverTheWaves) {
    struct Row {
        int32_t difficulty;
        size_t coins;
    } rows[] = {{0, 1}, {2, 3}, {9, 10}};
    start();
    // The wave manager's pass, on a controller that has one.
    if (!level().waveManager) level().waveManager = level().gameObject().addComponent<WaveManager>();
    const vk::Vec3 spot = bodyPosition() + vk::Vec3(0.0f, 0.0f, 3.0f);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.difficulty);
        level().waveManager->difficulty = r.difficulty;
        level().spawnItem(T::COIN, W::PISTOL, P::NONE, spot, true);
        std::vector<Coin*> coins = live<Coin>();
        ASSERT_EQ(coins.size(), r.coins);
        // Coins stand on the planet above where they were dropped; the
        // first at the spot itself, the others within their ring.
        const vk::Vec3 centre = level().magnetsOnLevel[0]->transform().position();
        // The direction from the planet's centre to the drop spot. Comparing directions and not
        // positions leaves out how high a coin stands above the ground.
        const vk::Vec3 up = glm::normalize(spot - centre);
        size_t atSpot = 0;
        for (Coin* c : coins) {
            const vk::Vec3 d = glm::normalize(c->transform().position() - centre);
            // The distance along the ground is the angle between the two directions times the
            // spot's distance from the centre. The clamp matters because rounding can push the dot
            // product of two unit vectors just above 1, where acos gives NaN.
            const float along = std::acos(std::clamp(glm::dot(d, up), -1.0f, 1.0f)) * glm::length(spot - centre);
            if (along < 1e-3f) ++atSpot;
            // The ring has a radius of 0.7, and the extra thousandth is for rounding.
            EXPECT_LE(along, 0.7f + 1e-3f);
        }
        // At least one and not exactly one, since a coin of the ring may also come down close to
        // the spot.
        EXPECT_GE(atSpot, 1u);
        // Clears the ground for the next row. Otherwise the second row would count 1 + 3 = 4 coins
        // instead of 3.
        for (Coin* c : coins) vk::destroy(c->gameObject());
        game->stepFrames(1);
    }
}

// Drops from what breaks or dies, under campaign rules in the skirmish.
class Drops : public ItemsFixture {
protected:
    // The mode is set between the base SetUp and start(), so that the skirmish already loads under
    // campaign rules.
    void SetUp() override {
        ItemsFixture::SetUp();
        GameManager::gameMode = GameManager::GameModes::CAMPAIGN;
        start(kSkirmishScene);
    }
    // Finds a living enemy that holds the weapon, or nullptr. Testing isAlive keeps an enemy
    // killed in an earlier row from being handed out again.
    PlayerCharacter* enemyWith(W weapon) {
        for (PlayerCharacter* c : game->scene().findObjectsOfType<PlayerCharacter>())
            if (!c->isPlayer && c->isAlive && c->humanWeapon == weapon) return c;
        return nullptr;
    }
};

TEST_F(Drops, AnObstacleWithASpawnerDropsItsItemAndCountsASecret) {
    ObstacleHitbox* box = nullptr;
    // Needs a box that simply breaks, so barrels and main objectives are passed over. The last
    // match in the scene is the one kept.
    for (ObstacleHitbox* h : game->scene().findObjectsOfType<ObstacleHitbox>())
        if (h->isDestructable && !h->isExplodable && !h->isMainObjective) box = h;
    ASSERT_NE(box, nullptr);
    auto* spawner = box->gameObject().addComponent<ItemSpawner>();
    spawner->itemType = T::ARMOR;
    spawner->setup();
    // The spawner is added to a box that is already in play, so the box is set up again afterwards
    // to take it into account.
    box->setup();
    // The place and the number of secrets are read before the box breaks, since both are compared
    // with what follows.
    const vk::Vec3 at = box->transform().position();
    const int32_t found = level().numSecretsFound;
    box->destroyObstacle();
    Item* item = spawnedItem(game->scene(), T::ARMOR);
    ASSERT_NE(item, nullptr);
    EXPECT_LT(glm::distance(item->transform().position(), at), 1.0f);
    // The item hangs under the area's item object and not under the box, so it does not depend on
    // what becomes of the broken box.
    EXPECT_EQ(item->transform().parent(), level().gameArea->itemObjects.get());
    // The first secret found turns a count of 0 into 1, and the feedback line then shows 1 before
    // the slash and the level's total after it.
    EXPECT_EQ(level().numSecretsFound, found + 1);
    EXPECT_EQ(level().UI_game->feedbackText->text->text,
              "SECRETS: " + std::to_string(found + 1) + "/" + std::to_string(level().numSecrets));
}

// Each row kills an enemy with a different weapon. Two rows expect no drop for different reasons:
// the knife has no model to show, and a spawner of kind NONE holds nothing.
TEST_F(Drops, AKilledEnemyDropsWhatItsSpawnerHolds) {
    struct Row {
        const char* name;
        W enemyWeapon;
        T type;
        W dropWeapon;
        bool drops;
    } rows[] = {
        {"rocket launcher", W::RPG, T::WEAPON, W::RPG, true},
        {"knife has no model", W::MELEE_1, T::WEAPON, W::MELEE_1, false},
        {"ammo", W::PISTOL, T::AMMO, W::PISTOL, true},
        {"nothing", W::ASSAULT_RIFLE, T::NONE, W::PISTOL, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PlayerCharacter* enemy = enemyWith(r.enemyWeapon);
        ASSERT_NE(enemy, nullptr);
        auto* spawner = enemy->gameObject().addComponent<ItemSpawner>();
        spawner->itemType = r.type;
        spawner->itemWeaponType = r.dropWeapon;
        spawner->setup();
        // Linked by hand, because the enemy was already in play before it got this spawner.
        enemy->itemSpawner = spawner;
        const size_t before = live<Item>().size();
        // Read before the kill, so the drop is measured from where the enemy stood when he died.
        const vk::Vec3 at = enemy->gravityObject->physicsTransform->position();
        enemy->killCharacter(true);
        std::vector<Item*> items = live<Item>();
        // An exact count, so a second item dropped by mistake fails as surely as a missing one.
        ASSERT_EQ(items.size(), before + (r.drops ? 1u : 0u));
        if (r.drops) {
            Item* item = spawnedItem(game->scene(), r.type);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->humanWeaponType, r.dropWeapon);
            EXPECT_LT(glm::distance(item->transform().position(), at), 1.0f);
            vk::destroy(item->gameObject());
        }
        // Lets the removed item leave the scene before the next row counts and searches.
        game->stepFrames(1);
    }
}

TEST_F(Drops, EnemiesWalkOverItemsWithoutTakingThem) {
    PlayerCharacter* enemy = enemyWith(W::PISTOL);
    ASSERT_NE(enemy, nullptr);
    // Laid at the enemy's own position, the same way the walking test lays an item on the player,
    // and given the same six frames in which the player would have taken it.
    level().spawnItem(T::AMMO, W::PISTOL, P::NONE, enemy->gravityObject->physicsTransform->position(), false);
    Item* item = spawnedItem(game->scene(), T::AMMO);
    ASSERT_NE(item, nullptr);
    game->stepFrames(6);
    EXPECT_FALSE(item->isCollected);
}

}  // namespace
