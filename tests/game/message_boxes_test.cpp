// The boxes over any screen: a notice's buttons, the daily award box paying
// its coin-upgrade bonus once and saving it, the yes / no box, and the
// stand-in leaderboard screen that hides the HUD, stops the clock and gives
// both back when closed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/GAMERULES.h"
#include "game/hud_fixture.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/ConfirmBox.h"
#include "ui/DialogBox.h"

namespace {

// A missing text reads as a marker, so a comparison fails with a message instead of dereferencing
// null.
std::string textOf(const vk::Ref<vk::ui::Text>& ref) { return ref.get() ? ref.get()->text : "<none>"; }

}  // namespace

class MessageBoxes : public HudFixture {
protected:
    // Time scale and arcade level mode are static and outlive the test, so they are set back
    // before the base fixture is torn down.
    void TearDown() override {
        vk::Time::setTimeScale(1.0f);
        GameManager::arcadeLevelMode = GameManager::ArcadeLevelsMode::RIFLE;
        HudFixture::TearDown();
    }
    template <class T>
    T* open(const char* path) {
        // The check is non-fatal because gtest's ASSERT macros need a void function. A failed load
        // therefore returns null, and the callers assert on the pointer.
        vk::Ref<vk::GameObject> go = vk::Resources::instantiate(path);
        EXPECT_TRUE(go.get()) << path;
        return go.get() ? go.get()->getComponent<T>() : nullptr;
    }
    // Pressing and releasing at the button's centre goes through the UI's pointer handling, so a
    // covered or unwired button fails the test.
    void click(vk::ui::Button& b) {
        const vk::Vec2 at = centreOf(b.gameObject());
        press(at, vk::ui::kMousePointer);
        release(at, vk::ui::kMousePointer);
    }
    // The menu starts inactive and at alpha 0.3, so a closing box has to undo both before the
    // checks pass.
    vk::GameObject& menuArea() {
        vk::GameObject& menu = engine.scene().createObject("MenuArea");
        menu.addComponent<vk::ui::CanvasGroup>()->alpha = 0.3f;
        menu.setActive(false);
        return menu;
    }
    // The live record is set aside and a fresh one loaded, so the number comes from the saved file
    // and not from memory. Putting the record back afterwards keeps the tests' references to it in
    // use.
    int coinsOnFile() {
        auto keep = GameManager::playerData;
        GameManager::playerData.reset();
        GameManager::Load();
        const int coins = GameManager::playerData->profileData.numCoins;
        GameManager::playerData = keep;
        return coins;
    }
};

TEST_F(MessageBoxes, EitherButtonClosesANoticeAndBringsTheScreenBack) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop press a different button of the box in each row.
        vk::Ref<vk::ui::Button> DialogBox::*button;
    } cases[] = {{"OK", &DialogBox::okBtn}, {"cross", &DialogBox::exitBtn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vk::GameObject& menu = menuArea();
        DialogBox* box = open<DialogBox>("prefabs/UI/DialogBox");
        ASSERT_TRUE(box);
        box->init("NOTICE", "YOUR RECORD WAS RESTORED", &menu);
        EXPECT_EQ(textOf(box->textHeader), "NOTICE");
        EXPECT_EQ(textOf(box->textArea), "YOUR RECORD WAS RESTORED");
        EXPECT_EQ(textOf(box->textAreaShadow), "YOUR RECORD WAS RESTORED");
        seconds(0.4f);
        // After the click the raw pointer may dangle, whereas the Ref reads as null once the box
        // has been destroyed.
        vk::Ref<DialogBox> ref = box;
        click(*(box->*c.button).get());
        frames(1);
        EXPECT_FALSE(ref.get()) << "the box stays";
        EXPECT_TRUE(menu.activeSelf());
        EXPECT_FLOAT_EQ(menu.getComponent<vk::ui::CanvasGroup>()->alpha, 1.0f);
    }
}

// Each coin level is worth 5 percent of the award, and the sum is rounded: 20 coins at level 3
// make 23, a bonus of 3. The box adds just this bonus to the record, although its text names award
// and bonus together.
TEST_F(MessageBoxes, TheAwardBoxPaysTheCoinUpgradeBonusOnceAndSavesIt) {
    using Mode = GameManager::ArcadeLevelsMode;
    struct Case {
        const char* name;
        Mode mode;  // no level controller: the set of the mode chosen in the menus
        int coinsLevel;
        int award;
        int bonus;
    } cases[] = {
        {"no coin upgrade", Mode::RIFLE, 0, 18, 0},
        {"level 2: 110 percent", Mode::RIFLE, 2, 18, 2},  // 19.8 - 18 = 1.8
        {"level 10: 150 percent", Mode::TANK, 10, 18, 9},
        {"level 3 of the sniper set", Mode::SNIPER, 3, 20, 3},
        {"all modes: no set, no bonus", Mode::ALL, 10, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::arcadeLevelMode = c.mode;
        PlayerData& data = *GameManager::playerData;
        // Clearing all three sets means a bonus can only come from the level given to this row,
        // not from one left by the row before.
        for (CharacterUpgrades* set : {&data.characterUpgrades_RIFLE, &data.characterUpgrades_TANK,
                                       &data.characterUpgrades_SNIPER})
            set->coins = 0;
        if (c.mode == Mode::TANK) data.characterUpgrades_TANK.coins = c.coinsLevel;
        if (c.mode == Mode::SNIPER) data.characterUpgrades_SNIPER.coins = c.coinsLevel;
        // The ALL row puts level 10 in the rifle set, so its bonus of 0 shows that ALL does not
        // fall back to that set.
        if (c.mode == Mode::RIFLE || c.mode == Mode::ALL) data.characterUpgrades_RIFLE.coins = c.coinsLevel;
        data.profileData.numCoins = 100;
        // Saving now puts 100 coins in the file, so the later reading shows what the box itself
        // saved.
        GameManager::Save();

        vk::GameObject& menu = menuArea();
        DialogBox* box = DialogBox::openAward(c.award, &menu);
        ASSERT_TRUE(box);
        EXPECT_EQ(textOf(box->textHeader), "AWESOME!");
        const std::string text = "YOU GOT " + std::to_string(c.award + c.bonus) + " COINS\nFROM THE LEADERBOARD!";
        EXPECT_EQ(textOf(box->textArea), text);
        EXPECT_EQ(textOf(box->textAreaShadow), text);
        EXPECT_EQ(data.profileData.numCoins, 100 + c.bonus);
        EXPECT_EQ(coinsOnFile(), 100 + c.bonus);
        // Filling the same box a second time must not pay again, so the box has to remember that
        // it has paid.
        box->initAward(c.award, true, &menu);
        EXPECT_EQ(data.profileData.numCoins, 100 + c.bonus) << "filled again, the box paid twice";
        box->exit();
        frames(1);
        EXPECT_TRUE(menu.activeSelf());
    }
}

TEST_F(MessageBoxes, ADailyAwardIsPaidAndAnnouncedOnce) {
    // What start-up reads from the leaderboard on a new day: 12 + 6 coins.
    PlayerData& data = *GameManager::playerData;
    // Against these stored counts the reply below holds one more gold and three more wood, which
    // come to the 18 coins expected.
    data.awards = {1, 0, 1, 0};
    data.awardDate = -1;
    data.characterUpgrades_RIFLE.coins = 2;
    data.profileData.numCoins = 5;
    const std::map<std::string, std::string> reply{{"agold", "2"}, {"asilver", "0"}, {"abronze", "1"}, {"awood", "3"}};
    GameManager::initPendingAward(GameManager::parseAwards(reply));
    ASSERT_TRUE(GameManager::awardPending);
    ASSERT_EQ(GameManager::awardCoins, 18);

    int boxes = 0;
    for (int frame = 0; frame < 3; ++frame) {
        // What a screen does each frame while an award is pending.
        if (!GameManager::awardPending) continue;
        const int coins = GameManager::awardCoins;
        // The amount is read before the award is ended, and the award is ended before the box
        // opens. That way the two later frames find nothing pending and open no second box.
        GameManager::endPendingAward();
        ASSERT_TRUE(DialogBox::openAward(coins, &hud->gameObject()));
        ++boxes;
        frames(1);
    }
    GameManager::initPendingAward(GameManager::parseAwards(reply));  // the same day again
    EXPECT_FALSE(GameManager::awardPending);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(engine.scene().findObjectsOfType<DialogBox>().size(), 1u);
    // The box pays just the 2 bonus coins, so the 18 must have reached the record through the
    // GameManager calls before it opened.
    EXPECT_EQ(data.profileData.numCoins, 5 + 18 + 2) << "the award and its bonus (18 x 1.1 = 19.8)";
    EXPECT_EQ(coinsOnFile(), 5 + 18 + 2);
}

// All three buttons close the box, but the event runs for yes alone.
TEST_F(MessageBoxes, TheConfirmBoxRunsItsEventOnYesOnly) {
    struct Case {
        const char* name;
        vk::Ref<vk::ui::Button> ConfirmBox::*button;
        int confirmed;
    } cases[] = {{"yes", &ConfirmBox::yesBtn, 1}, {"no", &ConfirmBox::noBtn, 0}, {"cross", &ConfirmBox::exitBtn, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfirmBox* box = open<ConfirmBox>("prefabs/UI/ConfirmBox");
        ASSERT_TRUE(box);
        int confirmed = 0;
        // The callback refers to a counter local to this row, so the box must be gone before the
        // row ends; the frame after the click sees to that.
        box->confirmEvent.add([&confirmed] { ++confirmed; });
        box->init("RESET YOUR PROGRESS?");
        EXPECT_EQ(textOf(box->textArea), "RESET YOUR PROGRESS?");
        EXPECT_EQ(textOf(box->textAreaShadow), "RESET YOUR PROGRESS?");
        vk::Ref<ConfirmBox> ref = box;
        click(*(box->*c.button).get());
        frames(1);
        EXPECT_FALSE(ref.get()) << "the box stays";
        EXPECT_EQ(confirmed, c.confirmed);
    }
}

// The handlers are called directly with no frame between them, so the box still exists at the
// second call. It has to ignore further presses by itself rather than rely on being destroyed.
TEST_F(MessageBoxes, YesTwiceBeforeTheBoxIsGoneConfirmsOnce) {
    ConfirmBox* box = open<ConfirmBox>("prefabs/UI/ConfirmBox");
    ASSERT_TRUE(box);
    int confirmed = 0;
    box->confirmEvent.add([&confirmed] { ++confirmed; });
    box->yesPressed();
    box->yesPressed();
    box->noPressed();
    frames(1);
    EXPECT_EQ(confirmed, 1);
}

