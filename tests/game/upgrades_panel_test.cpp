// The upgrades panel on the HUD: what each upgrade reads like and costs at a
// level, buying through the buy button (spending exactly the cost, raising
// the mode's record field and saving it to the file), the refusals, the tabs
// and the slide in and out.
#include <gtest/gtest.h>

#include <string>

#include "game/GAMERULES.h"
#include "game/hud_fixture.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/CoinText.h"
#include "ui/DefeatScreen.h"
#include "ui/UpgradeBtn.h"
#include "ui/UpgradesPanel.h"
#include "ui/UpgradesTab.h"

namespace {

using Type = UpgradesPanel::UpgradeTypes;
using Mode = GameManager::ArcadeLevelsMode;

// An unset reference gives a marker text, so a missing label shows up as a failed comparison
// instead of a null access.
std::string textOf(const vk::Ref<vk::ui::Text>& ref) { return ref.get() ? ref.get()->text : "<none>"; }

}  // namespace

// Runs the panel inside a complete HUD set up for an arcade level in rifle mode. The mode and the
// player's record are static in GameManager, so tests change them freely and the fixture puts the
// mode back.
class UpgradesPanelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Set before initGame(), so the HUD is initialised in the mode that the tests assume.
        GameManager::arcadeLevelMode = Mode::RIFLE;
        hud->initGame(arcade());
        panel = hud->upgradesPanel.get();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which uses panel
        // without checking it.
        ASSERT_TRUE(panel);
    }
    void TearDown() override {
        // The mode is static and would otherwise carry over into whatever test runs next in the
        // process.
        GameManager::arcadeLevelMode = Mode::RIFLE;
        HudFixture::TearDown();
    }

    // The pointer is followed anew on each call, so this also gives the right record after
    // reloaded() has reset the game and loaded it again.
    PlayerData& record() { return *GameManager::playerData; }
    UpgradeBtn& buy() { return *panel->upgradeBtn.get(); }
    // Presses and releases at one point, the object's centre, so the click goes through the UI's
    // own hit test and not straight to a handler.
    void click(vk::GameObject& go) {
        const vk::Vec2 at = centreOf(go);
        press(at, vk::ui::kMousePointer);
        release(at, vk::ui::kMousePointer);
    }
    // A new run of the game reading the same save file.
    PlayerData reloaded() {
        // The path is copied before the reset and put back before Load(), which must read the same
        // file. The loaded record stays as the live one, and the caller gets a copy of it.
        const std::string file = GameManager::fileLocation;
        GameManager::resetForTesting();
        GameManager::fileLocation = file;
        GameManager::Load();
        return *GameManager::playerData;
    }
    vk::Vec2 position() { return panel->getComponent<vk::ui::RectTransform>()->anchoredPosition; }

    UpgradesPanel* panel = nullptr;
};

// Each row sets a level in the record, lets init() read it and compares the texts and price.
// Percentages grow by 5 a level, hitpoints by 5 from 100, and power-up time by 1 s from 20.
TEST_F(UpgradesPanelTest, EachUpgradeShowsItsEffectAndCostAtItsLevel) {
    // The second-based abilities start at 3 s and add 0.15 s a level: level 2 gives 3.3 s. Costs
    // for levels 0 to 7 run 3, 7, 11, 15, 20, 25, 30, 36.
    struct Case {
        Type type;
        int level;
        Mode mode;
        const char* header;
        const char* value;
        int cost;
    } cases[] = {
        {Type::UPGRADES_FIRE_RATE, 0, Mode::RIFLE, "Attack Rate", "100%", 3},
        {Type::UPGRADES_FIRE_RATE, 1, Mode::RIFLE, "Attack Rate", "105%", 7},
        {Type::UPGRADES_ATK_DAMAGE, 2, Mode::RIFLE, "Attack damage", "110%", 11},
        {Type::UPGRADES_MOVEMENT_SPEED, 3, Mode::RIFLE, "Movement Speed", "115%", 15},
        {Type::UPGRADES_ABILITY_EFFECT, 0, Mode::RIFLE, "Nuke Damage", "100%", 3},
        {Type::UPGRADES_ABILITY_EFFECT, 4, Mode::TANK, "Flame Damage", "120%", 20},
        {Type::UPGRADES_ABILITY_EFFECT, 0, Mode::SNIPER, "Vision Duration", "3s", 3},
        {Type::UPGRADES_ABILITY_EFFECT, 2, Mode::SNIPER, "Vision Duration", "3.3s", 11},
        {Type::UPGRADES_HITPOINTS, 0, Mode::RIFLE, "Hitpoints", "100", 3},
        {Type::UPGRADES_HITPOINTS, 3, Mode::TANK, "Hitpoints", "115", 15},
        {Type::UPGRADES_POWER_DURATION, 1, Mode::RIFLE, "Power-Up Duration", "21s", 7},
        {Type::UPGRADES_POWER_DURATION, 5, Mode::SNIPER, "Power-Up Duration", "25s", 25},
        {Type::UPGRADES_COINS, 6, Mode::RIFLE, "Coin Rewards", "130%", 30},
        {Type::UPGRADES_ABILITY2_EFFECT, 0, Mode::RIFLE, "Freeze Duration", "3s", 3},
        {Type::UPGRADES_ABILITY2_EFFECT, 7, Mode::TANK, "Freeze Duration", "4s", 36},  // 4.05 s, half to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " at level " + std::to_string(c.level));
        // The mode must be set before init(), as it decides both the set the level is read from
        // and the ability's name: Nuke, Flame or Vision.
        GameManager::arcadeLevelMode = c.mode;
        CharacterUpgrades& set = c.mode == Mode::TANK     ? record().characterUpgrades_TANK
                                 : c.mode == Mode::SNIPER ? record().characterUpgrades_SNIPER
                                                          : record().characterUpgrades_RIFLE;
        // Clears what earlier rows left in this mode's set, so the level under test is the one
        // field that is not zero.
        set = CharacterUpgrades{};
        *UpgradesPanel::upgradeField(set, c.type) = c.level;
        // Comes after the level is written, since the texts and the cost are worked out here from
        // the record.
        panel->init(c.type);
        EXPECT_EQ(textOf(panel->headerText), c.header);
        EXPECT_EQ(textOf(panel->headerTextShadow), c.header);
        EXPECT_EQ(textOf(panel->valueText), c.value);
        EXPECT_EQ(textOf(panel->valueTextShadow), c.value);
        EXPECT_EQ(panel->itemCost, c.cost);
        // The literal in the row pins the cost table down; this second check ties the panel to the
        // shared rule, so the two cannot drift apart.
        EXPECT_EQ(panel->itemCost, GAMERULES::getUpgradeCost(c.level));
        EXPECT_EQ(textOf(buy().costText), std::to_string(c.cost));
    }
}

// The rows sit on both sides of the price: 30 coins buy at level 6 and 29 do not. With 20 coins at
// level 1 the cost is 7, and the 13 left still cover the next price of 11, so the button stays
// enabled.
TEST_F(UpgradesPanelTest, BuyingSpendsExactlyTheCostRaisesTheFieldAndSavesIt) {
    struct Case {
        const char* name;
        Type type;
        int level;
        int coins;
        bool bought;
        bool enabledAfter;
    } cases[] = {
        {"three coins buy the first level", Type::UPGRADES_FIRE_RATE, 0, 3, true, false},
        {"two coins are too few", Type::UPGRADES_FIRE_RATE, 0, 2, false, false},
        {"enough for the next one too", Type::UPGRADES_HITPOINTS, 1, 20, true, true},
        {"exactly the cost of level 6", Type::UPGRADES_COINS, 6, 30, true, false},
        {"one short of level 6", Type::UPGRADES_ABILITY2_EFFECT, 6, 29, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::arcadeLevelMode = Mode::RIFLE;
        // All three sets are cleared, as the record lives on from case to case and the checks
        // below expect zero in whatever was not bought.
        record().characterUpgrades_RIFLE = CharacterUpgrades{};
        record().characterUpgrades_TANK = CharacterUpgrades{};
        record().characterUpgrades_SNIPER = CharacterUpgrades{};
        *UpgradesPanel::upgradeField(record().characterUpgrades_RIFLE, c.type) = c.level;
        record().profileData.numCoins = c.coins;
        // Saved before the click, so that after a refusal the file still holds this case's
        // starting state for reloaded() to compare with.
        GameManager::Save();
        // Switched on directly because show() would place it at hiddenPosition and slide it, and
        // the click goes by screen position.
        panel->gameObject().setActive(true);
        panel->init(c.type);
        const int cost = GAMERULES::getUpgradeCost(c.level);
        // The comparison includes equality: having exactly the cost is enough.
        EXPECT_EQ(buy().button.get()->interactable, c.coins >= cost);

        click(buy().gameObject());
        // A greyed-out button takes no click; the panel refuses on its own as well.
        if (!c.bought) panel->buyUpgrade();

        // The expected result follows from bought alone: one level up and the cost gone, or
        // nothing changed at all.
        const int levels = c.level + (c.bought ? 1 : 0);
        const int coins = c.coins - (c.bought ? cost : 0);
        EXPECT_EQ(record().profileData.numCoins, coins);
        EXPECT_EQ(*UpgradesPanel::upgradeField(record().characterUpgrades_RIFLE, c.type), levels);
        // After a purchase the button must already show the price of the next level, without
        // another init().
        EXPECT_EQ(textOf(buy().costText), std::to_string(GAMERULES::getUpgradeCost(levels)));
        EXPECT_EQ(buy().button.get()->interactable, c.enabledAfter);

        // Reads the file back through a reset, so these checks would fail if the purchase had
        // changed memory only. The next case then goes on with the loaded record.
        PlayerData saved = reloaded();
        EXPECT_EQ(saved.profileData.numCoins, coins);
        EXPECT_EQ(*UpgradesPanel::upgradeField(saved.characterUpgrades_RIFLE, c.type), levels);
        // Works on a copy: with the bought field set to zero, the other seven must add up to zero
        // too.
        CharacterUpgrades others = saved.characterUpgrades_RIFLE;
        *UpgradesPanel::upgradeField(others, c.type) = 0;
        EXPECT_EQ(others.attackRate + others.attackDamage + others.movementSpeed + others.abilityEffect +
                      others.hitpointsEffect + others.powerDuration + others.coins + others.ability2Effect,
                  0)
            << "another field of the rifle set moved";
        // upgradeField() takes a non-const set, hence the cast below. It is legal because saved
        // itself is not const, and the field is only read.
        for (const CharacterUpgrades* set : {&saved.characterUpgrades_TANK, &saved.characterUpgrades_SNIPER})
            for (Type t : {Type::UPGRADES_FIRE_RATE, Type::UPGRADES_HITPOINTS, Type::UPGRADES_COINS,
                           Type::UPGRADES_ABILITY2_EFFECT})
                EXPECT_EQ(*UpgradesPanel::upgradeField(*const_cast<CharacterUpgrades*>(set), t), 0)
                    << "a purchase in rifle mode changed another mode's set";
    }
}

// Nothing is prepared in the record, so this is a new player's first purchase: 3 coins less a cost
// of 3 leaves 0, the next level costs 7, and the button must turn itself off.
TEST_F(UpgradesPanelTest, AFreshRecordBuysOneLevelThenTheButtonGreysOut) {
    ASSERT_EQ(record().profileData.numCoins, 3) << "a new record starts with the first upgrade's cost";
    panel->gameObject().setActive(true);
    panel->init(Type::UPGRADES_FIRE_RATE);
    EXPECT_TRUE(buy().button.get()->interactable);
    // Colour and interactable are checked side by side before and after, since a button could
    // refuse clicks and still look enabled.
    EXPECT_EQ(buy().bgImage.get()->color, buy().colorEnabled);
    click(buy().gameObject());
    EXPECT_EQ(record().profileData.numCoins, 0);
    EXPECT_EQ(record().characterUpgrades_RIFLE.attackRate, 1);
    EXPECT_EQ(textOf(buy().costText), "7");
    EXPECT_FALSE(buy().button.get()->interactable);
    EXPECT_EQ(buy().bgImage.get()->color, buy().colorDisabled);
    EXPECT_EQ(textOf(panel->valueText), "105%");
}

// Neither type has a field for upgradeField() to raise, so a purchase must take no coins either.
TEST_F(UpgradesPanelTest, WhatHasNoRecordFieldCannotBeBought) {
    struct Case {
        Type type;
        bool itemsPanel;
    } cases[] = {{Type::ITEMS, true}, {Type::UPGRADES_UNIT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Plenty of coins, so a refusal cannot come from the price.
        record().profileData.numCoins = 100;
        panel->gameObject().setActive(true);
        // The attack rate is selected first so that a field and a cost of 3 are left from it.
        // Buying after the switch must not fall back on that earlier choice, which the attackRate
        // check below would reveal.
        panel->init(Type::UPGRADES_FIRE_RATE);
        panel->init(c.type);
        // One of the two sub-panels is on at a time; the unit upgrade still uses the default one
        // although it cannot be bought.
        EXPECT_EQ(panel->extraItemsPanel.get()->activeSelf(), c.itemsPanel);
        EXPECT_EQ(panel->defaultUpgradesPanel.get()->activeSelf(), !c.itemsPanel);
        // Called directly, so the refusal is the panel's own and does not depend on the state of
        // the button.
        panel->buyUpgrade();
        EXPECT_EQ(record().profileData.numCoins, 100) << "coins spent on nothing";
        EXPECT_EQ(record().characterUpgrades_RIFLE.attackRate, 0);
    }
}

TEST_F(UpgradesPanelTest, ATabShowsItsUpgradeWithItsLookLit) {
    struct Case {
        // A pointer to member lets a row name a tab before any panel is at hand; it is resolved on
        // the real panel inside the loop.
        vk::Ref<UpgradesTab> UpgradesPanel::*tab;
        Type type;
        const char* header;
    } cases[] = {
        {&UpgradesPanel::tabUpgFireRate, Type::UPGRADES_FIRE_RATE, "Attack Rate"},
        {&UpgradesPanel::tabUpgAtkDamage, Type::UPGRADES_ATK_DAMAGE, "Attack damage"},
        {&UpgradesPanel::tabUpgMovementSpeed, Type::UPGRADES_MOVEMENT_SPEED, "Movement Speed"},
        {&UpgradesPanel::tabUpgHitpoints, Type::UPGRADES_HITPOINTS, "Hitpoints"},
        {&UpgradesPanel::tabUpgAbilityEffect, Type::UPGRADES_ABILITY_EFFECT, "Nuke Damage"},
        {&UpgradesPanel::tabUpgAbility2Effect, Type::UPGRADES_ABILITY2_EFFECT, "Freeze Duration"},
        {&UpgradesPanel::tabUpgPowerDuration, Type::UPGRADES_POWER_DURATION, "Power-Up Duration"},
        {&UpgradesPanel::tabUpgCoins, Type::UPGRADES_COINS, "Coin Rewards"},
        {&UpgradesPanel::tabItems, Type::ITEMS, "Coin Rewards"},  // the items panel leaves the header be
    };
    // The slide in takes less than the 1.1 s waited here. Clicks go by position, so the tabs have
    // to be at rest first.
    panel->show();
    seconds(1.1f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        UpgradesTab* t = (panel->*c.tab).get();
        ASSERT_TRUE(t);
        click(t->gameObject());
        EXPECT_EQ(panel->itemType, c.type);
        // The rows depend on their order: the items tab comes right after the coins tab and
        // expects that tab's header to be still there.
        EXPECT_EQ(textOf(panel->headerText), c.header);
        // Goes through all the tabs after each click, so the previously lit one must have gone
        // back to its default look. Exactly one of a tab's two objects is on.
        for (const auto& other : cases) {
            UpgradesTab* o = (panel->*other.tab).get();
            EXPECT_EQ(o->activeObject.get()->activeSelf(), o == t);
            EXPECT_EQ(o->defaultObject.get()->activeSelf(), o != t);
        }
    }
}

// Follows one full cycle by position. Speeds are turned into distances per frame: at 60 frames a
// second, 1000 units a second is about 16.7 a frame and 2000 is about 33.3.
TEST_F(UpgradesPanelTest, ItSlidesInAndOutAndOnlyShowAndHideMoveIt) {
    const vk::Vec2 start = panel->startPosition;
    EXPECT_FLOAT_EQ(panel->hiddenPosition.x, start.x);
    // The hidden place is the panel's own height plus 50 units below zero, with x unchanged, so
    // the slide is purely vertical.
    EXPECT_FLOAT_EQ(panel->hiddenPosition.y, -(panel->getComponent<vk::ui::RectTransform>()->size().y + 50.0f));
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "set-up hides the panel";
    EXPECT_FALSE(panel->overlay.get()->activeSelf());

    panel->init(Type::UPGRADES_COINS);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "a tab alone does not bring the panel in";

    panel->show();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->itemType, Type::UPGRADES_FIRE_RATE) << "show opens on the attack rate";
    // Checked before any frame has run: show() must itself put the panel at the hidden place, or
    // the slide would begin from wherever it was.
    EXPECT_EQ(position(), panel->hiddenPosition);
    frames(6);  // 0.1 s at 1000 units a second
    EXPECT_NEAR(position().y, panel->hiddenPosition.y + 100.0f, 0.5f);
    // Changing the tab in mid-slide must neither restart nor jump the movement, so a single frame
    // later it is just one step of 16.7 units further.
    panel->init(Type::UPGRADES_HITPOINTS);
    frames(1);
    EXPECT_NEAR(position().y, panel->hiddenPosition.y + 100.0f + 1000.0f / 60.0f, 0.5f) << "a tab moved the panel";
    // Exact equality shows that the last step is cut off at the target and does not overshoot.
    // isShowing marks the slide in progress, so it is false again on arrival.
    seconds(1.0f);
    EXPECT_EQ(position(), start);
    EXPECT_FALSE(panel->isShowing);

    panel->hide();
    // Three frames at 33.3 units make the 100 units expected below. The panel has to stay active
    // meanwhile, or it would vanish instead of sliding out.
    frames(3);  // 2000 units a second
    EXPECT_NEAR(position().y, start.y - 100.0f, 0.5f);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    seconds(1.0f);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "a hidden panel switches itself off";
    EXPECT_EQ(position(), panel->hiddenPosition);
}

TEST_F(UpgradesPanelTest, AnArcadeDefeatSlidesThePanelInOverTheDefeatScreen) {
    record().TutorialsData.upgradeTutorialCompleted = true;
    // Set before the defeat opens, so the coin text must pick up the amount at that moment.
    record().profileData.numCoins = 11;
    hud->initGameOver(false, arcade());
    EXPECT_TRUE(panel->gameObject().activeSelf());
    // Still true here because no frame has run since the slide began; compare the end of the
    // sliding test, where it is false on arrival.
    EXPECT_TRUE(panel->isShowing);
    seconds(1.1f);
    EXPECT_EQ(position(), panel->startPosition);
    EXPECT_EQ(textOf(panel->headerText), "Attack Rate");
    ASSERT_TRUE(panel->coinText.get());
    EXPECT_EQ(panel->coinText.get()->getComponent<vk::ui::Text>()->text, "COINS:11");
    // The panel lies under the defeat screen's buttons, not over them.
    ui.drawLists();
    // Taken after the slide has ended and the lists were drawn, so the rectangles compared are
    // those of the resting layout.
    const vk::ui::UiRect panelRect = panel->getComponent<vk::ui::RectTransform>()->screenRect();
    for (vk::ui::Button* b : {hud->defeatScreenArcade.get()->retryBtn.get(), hud->defeatScreenArcade.get()->menuBtn.get(),
                              hud->defeatScreenArcade.get()->highscoresBtn.get()}) {
        const vk::ui::UiRect r = b->getComponent<vk::ui::RectTransform>()->screenRect();
        // A button passes if it lies wholly above or wholly below the panel. The comparison is
        // strict and leaves x out, so touching edges or standing beside the panel would count as
        // covered.
        EXPECT_TRUE(r.yMax < panelRect.yMin || r.yMin > panelRect.yMax) << b->gameObject().name << " is covered";
    }
}
