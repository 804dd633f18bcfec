// The character select scene: which character is the player's (the one
// that hops, the lit music note), what each button offers, the hop itself,
// the way out, and choosing and buying characters with the record saved to
// the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "characters/Character.h"
#include "combat/HumanProperties.h"
#include "characters/PlayerCharacter.h"
#include "content/scenes/arcade_rifle.h"
#include "content/scenes/character_select.h"
#include "content/templates/playable_characters.h"
#include "game_fixture.h"
#include "level/LevelManager.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/headless_game.h"
#include "ui/CharacterSelect.h"
#include "ui/CharacterSelectButton.h"
#include "ui/CharacterSelectItem.h"
#include "ui/LoadingScreen.h"

namespace {

using GM = GameManager;
// The exact log text of the button sound, which the exit test looks for. It has to change together
// with the wording of the log line, the sound's number or its pitch.
constexpr const char* kTapLine = "AudioManager: playSound 1 at pitch 1";

// Takes a null part as not shown. Activity is asked for in the hierarchy, so a part under a
// switched-off parent counts as hidden even if it is active itself.
bool shown(const vk::Component* part) { return part && part->gameObject().activeInHierarchy(); }

}  // namespace

// Public: the tables' actions reach the fixture through a reference to it.
class CharacterSelectTest : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        GM::fileLocation.clear();  // the scene's GameManager::init finds the file in the data folder
    }

    // The helpers set this path explicitly, while the scene finds the same file by itself. If the
    // name here differed from the one the game uses, the records written by the tests would never
    // reach the scene.
    std::string file() const { return (dir.path() / "player_arcade2.dat").string(); }

    // A record on disk as a player would have left it, then a fresh run.
    void writeRecord(const std::function<void(PlayerData&)>& edit) {
        // Starts from whatever the file already holds, so in a table test a row inherits the
        // fields left by the row before it. The edit must therefore set each field the row depends
        // on. The reset at the end drops the record from memory, so the scene has to read it back
        // from disk.
        GM::fileLocation = file();
        GM::Load();
        ASSERT_TRUE(GM::playerData);
        edit(*GM::playerData);
        GM::Save();
        GM::resetForTesting();
    }
    // The record as the next run of the game reads it from the file.
    PlayerData reloaded() {
        // The reset would lose the current game state, so it is kept aside and put back. The
        // record in memory is replaced by what the file holds, so a test must check the live
        // record before it calls this.
        const GM::GameStates state = GM::GAME_STATE;
        GM::resetForTesting();
        GM::fileLocation = file();
        GM::Load();
        PlayerData d = *GM::playerData;
        GM::GAME_STATE = state;
        return d;
    }

    // Loads the scene afresh, so references taken from an earlier call no longer hold. If no
    // CharacterSelect is found, at(0) throws and ends the test instead of reading past the end.
    CharacterSelect& open() {
        game.load(kCharacterSelectScene, 2);
        auto found = game.scene().findObjectsOfType<CharacterSelect>();
        EXPECT_EQ(found.size(), 1u);
        return *found.at(0);
    }

    CharacterSelect& select() { return *game.scene().findObjectsOfType<CharacterSelect>().at(0); }
    // The ids are matched, not the order in which the scene returns the buttons. When none
    // matches, the failure is recorded and a static blank button is returned, so that the
    // reference stays valid and the test can run on to its other checks.
    CharacterSelectButton& button(int id) {
        for (CharacterSelectButton* b : game.scene().findObjectsOfType<CharacterSelectButton>(true))
            if (b->buttonID == id) return *b;
        ADD_FAILURE() << "no button for character " << id;
        static CharacterSelectButton none;
        return none;
    }
    // Goes from the character's id to the item on the same object. The result is null when no
    // character has the id, so callers check it first.
    CharacterSelectItem* item(int id) {
        for (Character* c : game.scene().findObjectsOfType<Character>())
            if (c->characterID == id) return c->getComponent<CharacterSelectItem>();
        return nullptr;
    }
    void tapKey(vk::KeyCode key) {
        game.input().tapKey(key);
        game.stepFrames(2);
    }
    // Works through the pointer, as a player would, so a button that is hidden, covered or not
    // interactable can be seen to ignore the press. Press and release land on the same point, the
    // centre of the widget, with a frame between them so that the UI handles each in turn.
    void click(vk::Component& widget) {
        game.ui().drawLists();
        const vk::Vec2 at = widget.getComponent<vk::ui::RectTransform>()->screenRect().center();
        game.ui().pointerDown(vk::ui::kMousePointer, at);
        game.stepFrames(1);
        game.ui().pointerUp(vk::ui::kMousePointer, at);
        game.stepFrames(1);
    }
    // Which parts of a button are on the screen, as a short word: "none",
    // "select", "cost" (and whether it can be pressed).
    static std::string offer(CharacterSelectButton& b) {
        // The button itself is checked first, since its labels mean nothing while it is hidden. A
        // price counts only if both the number and the coin are on the screen. Showing both
        // offers, or neither, gives "mixed", which no test expects, so a half-updated button
        // fails. Both cost answers begin with "cost", and callers rely on that prefix.
        if (!shown(b.button.get())) return "none";
        const bool select = shown(b.selectText.get());
        const bool cost = shown(b.coinText.get()) && shown(b.coinImage.get());
        if (select && !cost) return "select";
        if (cost && !select) return b.button->interactable ? "cost" : "cost, too dear";
        return "mixed";
    }

    testing_support::HeadlessGame game;
};

TEST_F(CharacterSelectTest, EveryPlayableCharacterStandsInTheSceneWearingItsFigure) {
    // The empty edit still writes a file, so the scene opens on a default record and not on a
    // missing one.
    writeRecord([](PlayerData&) {});
    open();
    const auto characters = playableCharacters();
    ASSERT_GE(characters.size(), 2u);
    for (size_t i = 0; i < characters.size(); ++i) {
        const PlayableCharacter& c = characters[i];
        SCOPED_TRACE(c.name);
        // Other tests here index the music notes with id - 1, so a gap in the ids or a different
        // order would make them look at the wrong note.
        EXPECT_EQ(c.id, static_cast<int>(i) + 1) << "ids run 1, 2, 3 ... as the music notes are numbered";
        CharacterSelectItem* it = item(c.id);
        ASSERT_TRUE(it) << "every character object gets an item";
        auto* props = it->gameObject().getComponentInChildren<HumanProperties>(true);
        ASSERT_TRUE(props);
        // Guards the lookup on the next line, where the character's skin serves as an index into
        // this list.
        ASSERT_EQ(props->skinList.size(), static_cast<size_t>(HumanProperties::kNumSkins));
        EXPECT_TRUE(props->skinList[static_cast<size_t>(c.skin)]->activeSelf());
        // The body is 1.8 high, so its centre stands 0.9 above the ground. The hop's ground check
        // depends on this distance.
        EXPECT_NEAR(it->distToGround, 0.9f, 1e-4f) << "half the body's height";
        // The level dresses the player in "HUMAN_" + the chosen id: each one exists.
        vk::Ref<vk::GameObject> figure = vk::Resources::instantiate(figureTemplatePath(c.id));
        ASSERT_TRUE(figure) << figureTemplatePath(c.id);
        auto* levelProps = figure->getComponent<HumanProperties>();
        ASSERT_TRUE(levelProps);
        EXPECT_TRUE(levelProps->skinList[static_cast<size_t>(c.skin)]->activeSelf());
    }
}

TEST_F(CharacterSelectTest, TheRecordsCharacterIsSelectedAndItsNoteLit) {
    struct Case {
        int playerCharacterID;
        std::optional<int> selected;  // none: no character and no note is the player's
    } cases[] = {{1, 1}, {3, 3}, {5, 5}, {0, std::nullopt}, {9, std::nullopt}, {-2, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerCharacterID);
        writeRecord([&](PlayerData& d) {
            d.profileData.playerCharacterID = c.playerCharacterID;
            // With all five owned, the rows differ only in the chosen id, so ownership cannot
            // influence the result.
            d.unlockedVehicles = {1, 2, 3, 4, 5};
        });
        CharacterSelect& select = open();
        ASSERT_EQ(select.items.size(), playableCharacters().size());
        for (const PlayableCharacter& pc : playableCharacters()) {
            CharacterSelectItem* it = item(pc.id);
            ASSERT_TRUE(it);
            // An empty optional equals no id, so the rows for 0, 9 and -2 expect every item to be
            // unselected, without a branch of their own.
            EXPECT_EQ(it->selected, c.selected == pc.id) << pc.name;
        }
        ASSERT_EQ(select.musicNotes.size(), playableCharacters().size());
        // Serves as the reference for the tint, as lighting a note should change its alpha and
        // nothing else. In the row for character 3 the lit third note is compared with the dim
        // first one; in the row for character 1 the note is compared with itself.
        const vk::ui::Color first = select.musicNotes[0]->color;
        for (size_t i = 0; i < select.musicNotes.size(); ++i) {
            const vk::ui::Color note = select.musicNotes[i]->color;
            const bool lit = c.selected == static_cast<int>(i) + 1;
            EXPECT_FLOAT_EQ(note.a, lit ? 1.0f : 0.5f) << "note " << i + 1;
            if (lit) {
                EXPECT_FLOAT_EQ(note.r, first.r);
                EXPECT_FLOAT_EQ(note.g, first.g);
                EXPECT_FLOAT_EQ(note.b, first.b);
            }
        }
    }
}

// Ownership is decided before choice: character 4, chosen but not owned, still shows its price,
// while the owned character 1 can be selected. The order of the unlocked list does not matter,
// hence the reversed one. A price equal to the coins can be paid, 25 against 25, but 25 against 10
// leaves the button visible and dead.
TEST_F(CharacterSelectTest, ButtonsOfferWhatFitsTheOwnedAndChosenCharacters) {
    struct Case {
        const char* name;
        std::vector<int32_t> unlocked;
        int chosen;
        int coins;
        int costOfFour;  // the others keep the scene's price
        std::vector<std::string> offers;  // ids 1 to 5
    } cases[] = {
        {"new record", {1}, 1, 0, 0, {"none", "cost", "cost", "cost", "cost"}},
        {"two owned, second chosen", {1, 2}, 2, 0, 0, {"select", "none", "cost", "cost", "cost"}},
        {"all owned", {5, 4, 3, 2, 1}, 3, 0, 0, {"select", "select", "none", "select", "select"}},
        {"price above the coins", {1}, 1, 10, 25, {"none", "cost", "cost", "cost, too dear", "cost"}},
        {"price met exactly", {1}, 1, 25, 25, {"none", "cost", "cost", "cost", "cost"}},
        {"chosen but not owned", {1}, 4, 0, 0, {"select", "cost", "cost", "cost", "cost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecord([&](PlayerData& d) {
            d.unlockedVehicles = c.unlocked;
            d.profileData.playerCharacterID = c.chosen;
            d.profileData.numCoins = c.coins;
        });
        CharacterSelect& select = open();
        // The price must be set after loading, because opening the scene brings in new buttons
        // with the scene's own prices. Nothing on the screen follows the change until refresh()
        // runs.
        button(4).characterCost = c.costOfFour;
        select.refresh();
        EXPECT_EQ(select.coinText->text, std::to_string(c.coins));
        for (int id = 1; id <= 5; ++id) {
            CharacterSelectButton& b = button(id);
            EXPECT_EQ(offer(b), c.offers[static_cast<size_t>(id - 1)]) << "character " << id;
            // An unaffordable button still counts as active: buttonActive says that there is an
            // offer, and interactable says whether it can be taken.
            EXPECT_EQ(b.buttonActive, offer(b) != "none") << "character " << id;
            if (offer(b).starts_with("cost")) {
                EXPECT_EQ(b.coinText->text, std::to_string(b.characterCost));
            }
        }
    }
}

// A body on a solid floor (or on a trigger, or high above it) with an item,
// stepped one physics step at a time.
class CharacterHopTest : public ::testing::Test {
protected:
    // The expected hop speed is divided by this same mass, so the body and the formula have to
    // share it.
    static constexpr float kMass = 3.0f;

    // The floor box is 1 high and centred at -0.5, so its top lies at 0. The capsule is 1.8 high
    // and centred at 0.9 + height, which makes height the gap under its feet. Rotation is frozen
    // so that a push or a contact cannot tip the body over.
    void build(bool floorIsTrigger, float height, bool selected) {
        vk::GameObject& floor = engine.scene().createObject("Floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        auto* box = floor.addComponent<vk::BoxCollider>();
        box->setSize({10.0f, 1.0f, 10.0f});
        box->setIsTrigger(floorIsTrigger);

        vk::GameObject& go = engine.scene().createObject("Character");
        go.transform().setPosition({0.0f, 0.9f + height, 0.0f});
        auto* capsule = go.addComponent<vk::CapsuleCollider>();
        capsule->setRadius(0.3f);
        capsule->setHeight(1.8f);
        body = go.addComponent<vk::Rigidbody>();
        body->setMass(kMass);
        body->setConstraints(vk::RigidbodyConstraints::FreezeRotation);
        // Added last, when the collider and the rigidbody are already on the object.
        hop = go.addComponent<CharacterSelectItem>();
        hop->setSelected(selected);
    }
    // Each frame lasts 0.02 s, the same step that the expected hop speed uses. Another length
    // would upset both that figure and the times measured in the tests.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }

    vk::Engine engine;
    // Both pointers belong to objects in the scene. Clearing the scene leaves them stale until
    // build() sets them again.
    vk::Rigidbody* body = nullptr;
    CharacterSelectItem* hop = nullptr;
};

TEST_F(CharacterHopTest, TheSelectedCharacterHopsOffSolidGroundOnly) {
    // One hop: velocities zeroed, then 325 over a 0.02 s step on a body of 3.
    const float hopSpeed = CharacterSelectItem::kHopForce * 0.02f / kMass;
    // The heights bracket the reach of the ground check: a gap of 0.08 still counts as standing
    // and one of 0.5 does not. The trigger row has the same geometry as the standing one, so only
    // the kind of collider can stop the hop.
    struct Case {
        const char* name;
        bool floorIsTrigger;
        float height;
        bool selected;
        float cooldown;
        bool hops;
    } cases[] = {
        {"selected, standing", false, 0.0f, true, 0.0f, true},
        {"selected, the ray just reaches the floor", false, 0.08f, true, 0.0f, true},
        {"selected, in the air", false, 0.5f, true, 0.0f, false},
        {"selected, cooling down", false, 0.0f, true, 0.1f, false},
        {"selected, on a trigger only", true, 0.0f, true, 0.0f, false},
        {"not selected, standing", false, 0.0f, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one engine, so the old floor and body must go first, or the new character
        // could stand on the floor of the row before.
        engine.scene().clearAll();
        build(c.floorIsTrigger, c.height, c.selected);
        // Set after build(), which makes a new item. The 0.1 s of the cooling row outlasts the
        // single 0.02 s step, so the wait is still running when the hop is decided.
        hop->cooldown = c.cooldown;
        // The body starts with a small fall so that the test can tell whether the hop clears the
        // old velocity or merely adds to it.
        body->setVelocity({0.0f, -0.3f, 0.0f});
        step();
        const float vy = body->velocity().y;
        if (c.hops) {
            // The push gives 325 x 0.02 / 3 = 2.17 and one step of gravity takes off 0.20, leaving
            // about 1.97. If the earlier -0.3 had not been cleared, the result would be about
            // 1.67, outside the tolerance of 0.15.
            EXPECT_NEAR(vy, hopSpeed - 9.81f * 0.02f, 0.15f);
            EXPECT_NEAR(hop->cooldown, CharacterSelectItem::kHopCooldown, 1e-6f);
        } else {
            // Only an upper bound is set, since a body in the air or over a trigger goes on
            // falling and has a negative speed.
            EXPECT_LE(vy, 0.01f) << "no upward push";
        }
    }
}

TEST_F(CharacterHopTest, HopsAgainOnlyAfterTheCooldownAndOnceLanded) {
    build(false, 0.0f, true);
    int hops = 0;
    std::vector<float> hopTimes;
    float previousVy = 0.0f;
    for (int i = 0; i < 150; ++i) {  // 3 s
        step();
        const float vy = body->velocity().y;
        // Counts only the step in which the speed rises past 1. After a hop it falls from about
        // 1.97 by 0.2 a step and stays above 1 for some five steps, so without the previous value
        // one hop would be counted several times.
        if (vy > 1.0f && previousVy <= 1.0f) {
            ++hops;
            hopTimes.push_back(static_cast<float>(i) * 0.02f);
        }
        previousVy = vy;
    }
    EXPECT_GE(hops, 4) << "it keeps hopping";
    // Starts at 1 because each hop is compared with the one before. The small allowance covers
    // rounding in times computed from the step number.
    for (size_t i = 1; i < hopTimes.size(); ++i)
        EXPECT_GE(hopTimes[i] - hopTimes[i - 1], CharacterSelectItem::kHopCooldown - 1e-3f);
    // Deselected, it lands and stays down.
    hop->setSelected(false);
    // These 60 steps make 1.2 s. A hop of about 2 units per second is over in less than half a
    // second, so the body has landed and settled wherever it was when deselected.
    step(60);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
    EXPECT_NEAR(body->position().y, 0.9f, 0.05f);
}

TEST_F(CharacterSelectTest, OnlyThePlayersCharacterLeavesTheGroundInTheScene) {
    writeRecord([](PlayerData& d) {
        d.unlockedVehicles = {1, 2, 3};
        d.profileData.playerCharacterID = 2;
    });
    open();
    // Six places, so that ids 1 to 5 can be used directly as indexes; place 0 stays unused.
    std::vector<float> highest(6, 0.0f);
    for (int f = 0; f < 120; ++f) {
        game.stepFrames(1);
        for (int id = 1; id <= 5; ++id) {
            CharacterSelectItem* it = item(id);
            ASSERT_TRUE(it);
            // The peak is kept because a hop is brief: a position read only at the end could find
            // the character back on the ground.
            highest[static_cast<size_t>(id)] = std::max(highest[static_cast<size_t>(id)], it->transform().position().y);
        }
    }
    // A standing body has its centre at 0.9. A hop must raise it by more than 0.1, while the
    // others are allowed 0.02 for settling. Character 3 is owned but not chosen and 4 and 5 are
    // not owned, so neither state may cause a hop.
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        if (id == 2)
            EXPECT_GT(highest[2], 0.9f + 0.1f) << "the player's character hops";
        else
            EXPECT_LT(highest[static_cast<size_t>(id)], 0.9f + 0.02f) << "the others stand";
    }
}

// MENU is the one state that leads back to the menu; the other four all lead to the game scene.
// The record starts with hint 1, so the 2 read from the file at the end shows both that the hint
// advanced and that it was saved.
TEST_F(CharacterSelectTest, ExitLeadsToTheMenuOnlyWhenTheMenuLedHere) {
    for (GM::GameStates scene : {GM::GameStates::MENU, GM::GameStates::LEVEL, GM::GameStates::ARCADE_RIFLE,
                                 GM::GameStates::CHARACTER_SELECT, GM::GameStates::SPLASH}) {
        SCOPED_TRACE(static_cast<int>(scene));
        writeRecord([](PlayerData& d) {
            d.TutorialsData.loadingHintID = 1;
            d.TutorialsData.loadingScreenID = 0;
        });
        game.scene().createObject("AudioManager").addComponent<AudioManager>();
        CharacterSelect& select = open();
        // Set after the scene has loaded, so that exit() sees this row's state whatever loading
        // left behind.
        GM::GAME_STATE = scene;
        // Capturing starts here so that a sound logged while the scene was opening cannot pass for
        // the tap on exit.
        testing_support::LogCapture log;
        select.exit();
        EXPECT_TRUE(log.contains(kTapLine));
        // Looked for before any frame runs: the loading screen must be there as soon as exit()
        // returns, while the change of scene needs the frames stepped below.
        auto screens = game.scene().findObjectsOfType<LoadingScreen>();
        ASSERT_EQ(screens.size(), 1u) << "a loading screen covers the change";
        EXPECT_EQ(screens[0]->loadingType, LoadingScreen::LoadingTypes::DEFAULT);
        EXPECT_EQ(screens[0]->loadingText, "LOADING");
        game.stepFrames(2);
        const std::string expected = scene == GM::GameStates::MENU ? "Menu" : "Game";
        EXPECT_EQ(vk::SceneManager::activeScene(), expected);
        EXPECT_TRUE(game.scene().find(expected.c_str())) << "the stand-in scene";
        const PlayerData saved = reloaded();
        EXPECT_EQ(saved.TutorialsData.loadingHintID, 2) << "the hints move on, saved";
        GM::resetForTesting();
    }
}

TEST_F(CharacterSelectTest, TheBackButtonEscapeAndThePadLeave) {
    struct Case {
        const char* name;
        // Each action gets both the fixture and the open scene, since the click needs a widget of
        // the scene and the keys need only the input.
        std::function<void(CharacterSelectTest&, CharacterSelect&)> act;
    } cases[] = {
        {"click on BACK", [](CharacterSelectTest& t, CharacterSelect& s) { t.click(*s.exitBtn.get()); }},
        {"Escape", [](CharacterSelectTest& t, CharacterSelect&) { t.game.input().tapKey(vk::KeyCode::Escape); }},
        {"pad B", [](CharacterSelectTest& t, CharacterSelect&) {
             t.game.input().connectPad(0, "pad");
             t.game.input().tapKey(vk::keyCodeFromName("joystick button 1"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GM::resetForTesting();
        GM::GAME_STATE = GM::GameStates::MENU;
        CharacterSelect& select = open();
        game.stepFrames(2);
        // Two idle frames come first, so a scene that left by itself fails here and is not
        // credited to the action. The state was set to MENU before opening, which is why every row
        // ends in the menu.
        ASSERT_EQ(vk::SceneManager::activeScene(), kCharacterSelectScene) << "nothing leaves on its own";
        c.act(*this, select);
        game.stepFrames(3);
        EXPECT_EQ(vk::SceneManager::activeScene(), "Menu");
        // The pad would otherwise stay connected after its row. The name is turned into a
        // std::string because comparing two char pointers would compare addresses, not text.
        if (c.name == std::string("pad B")) game.input().disconnectPad(0);
    }
}

// Buying and choosing are separate steps: paying 20 of 50 coins for character 3 leaves 30 and adds
// the id, but the player's character stays 1 until 3 is pressed again. Refusals leave the record
// as it was, whether they come by click, key or direct call, so the price is checked in the
// purchase as well as on the button.
TEST_F(CharacterSelectTest, ChoosingAndBuyingChangeTheSavedRecord) {
    struct Case {
        const char* name;
        std::vector<int32_t> unlocked;
        int chosen;
        int coins;
        int costOfThree;
        std::function<void(CharacterSelectTest&)> press;
        // The record afterwards, in memory and in the file.
        std::vector<int32_t> unlockedAfter;
        int chosenAfter;
        int coinsAfter;
        // False for the rows in which nothing changes, such as pressing the current character or
        // an id with no character in the scene.
        bool saved;
    } cases[] = {
        {"click SELECT under an owned one", {1, 3}, 1, 7, 0, [](auto& t) { t.click(*t.button(3).button.get()); },
         {1, 3}, 3, 7, true},
        {"key 3 chooses it", {1, 3}, 1, 7, 0, [](auto& t) { t.tapKey(vk::KeyCode::Alpha3); },
         {1, 3}, 3, 7, true},
        {"buy at its price", {1}, 1, 50, 20, [](auto& t) { t.click(*t.button(3).button.get()); },
         {1, 3}, 1, 30, true},
        {"buy with the coins just enough", {1}, 1, 20, 20, [](auto& t) { t.click(*t.button(3).button.get()); },
         {1, 3}, 1, 0, true},
        {"buy for the scene's price of 0", {1}, 1, 0, 0, [](auto& t) { t.click(*t.button(3).button.get()); },
         {1, 3}, 1, 0, true},
        {"too dear: the click does nothing", {1}, 1, 19, 20, [](auto& t) { t.click(*t.button(3).button.get()); },
         {1}, 1, 19, false},
        {"too dear: nor the key", {1}, 1, 19, 20, [](auto& t) { t.tapKey(vk::KeyCode::Alpha3); },
         {1}, 1, 19, false},
        {"too dear: nor a direct buy", {1}, 1, 19, 20, [](auto& t) { t.select().buyCharacter(3); },
         {1}, 1, 19, false},
        {"the own character again", {1, 3}, 3, 5, 0, [](auto& t) { t.select().pressCharacter(3); },
         {1, 3}, 3, 5, false},
        {"an owned id with no character here", {1, 9}, 1, 5, 0, [](auto& t) { t.select().pressCharacter(9); },
         {1, 9}, 1, 5, false},
        {"an id with no character to buy", {1}, 1, 5, 0, [](auto& t) { t.select().pressCharacter(9); },
         {1}, 1, 5, false},
        {"an owned one is not bought again", {1, 3}, 1, 50, 20, [](auto& t) { t.select().buyCharacter(3); },
         {1, 3}, 1, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecord([&](PlayerData& d) {
            d.unlockedVehicles = c.unlocked;
            d.profileData.playerCharacterID = c.chosen;
            d.profileData.numCoins = c.coins;
        });
        // Read before the scene opens, so a row that expects no save also fails if merely opening
        // the scene alters the file.
        const std::string before = testing_support::readFile(file());
        CharacterSelect& s = open();
        button(3).characterCost = c.costOfThree;
        s.refresh();
        c.press(*this);

        // Refers to the live record, so it is used up before reloaded() replaces that record
        // further down.
        const PlayerData& now = *GM::playerData;
        EXPECT_EQ(now.unlockedVehicles, c.unlockedAfter);
        EXPECT_EQ(now.profileData.playerCharacterID, c.chosenAfter);
        EXPECT_EQ(now.profileData.numCoins, c.coinsAfter);
        // What the screen shows follows the record at once.
        EXPECT_EQ(s.coinText->text, std::to_string(c.coinsAfter));
        // Only the five characters of the scene are checked. An owned id 9 has no button, item or
        // note, so it shows up in the record alone.
        for (int id = 1; id <= 5; ++id) {
            const bool owned = std::count(c.unlockedAfter.begin(), c.unlockedAfter.end(), id) > 0;
            const std::string o = offer(button(id));
            if (id == c.chosenAfter && owned)
                EXPECT_EQ(o, "none") << id;
            else if (owned)
                EXPECT_EQ(o, "select") << id;
            else
                EXPECT_TRUE(o.starts_with("cost")) << id << ": " << o;
            EXPECT_EQ(item(id)->selected, id == c.chosenAfter) << id;
            EXPECT_FLOAT_EQ(s.musicNotes[static_cast<size_t>(id - 1)]->color.a, id == c.chosenAfter ? 1.0f : 0.5f);
        }

        // Compares the contents of the file, so this sees a changed record and not a write of
        // identical bytes.
        EXPECT_EQ(testing_support::readFile(file()) != before, c.saved) << "saved only when something changed";
        // Checks the file on its own, since a change made only in memory would have passed the
        // checks above.
        const PlayerData disk = reloaded();
        EXPECT_EQ(disk.unlockedVehicles, c.unlockedAfter);
        EXPECT_EQ(disk.profileData.playerCharacterID, c.chosenAfter);
        EXPECT_EQ(disk.profileData.numCoins, c.coinsAfter);
        GM::resetForTesting();
    }
}

// What is chosen here is what is played: the rifle arcade dresses the
// player's soldier in the figure of the chosen character.
TEST_F(CharacterSelectTest, TheChosenCharacterIsTheSoldierPlayedInTheArcade) {
    // Character 1 is already the chosen one and is not pressed, which covers the plain start. For
    // the others the press must report success.
    for (int id : {1, 2, 4}) {
        SCOPED_TRACE(id);
        writeRecord([&](PlayerData& d) {
            d.unlockedVehicles = {1, id};
            d.profileData.playerCharacterID = 1;
        });
        open();
        if (id != 1) {
            EXPECT_TRUE(select().pressCharacter(id));
        }
        // Nothing is reset between the two scenes, so the choice reaches the arcade just as it
        // does in one run of the game.
        game.load(kArcadeRifleScene, 5);
        LevelManager* level = LevelManager::instance.get();
        ASSERT_TRUE(level);
        PlayerCharacter* player = level->playerCharacterClass.get();
        ASSERT_TRUE(player);
        HumanProperties* props = player->humanProperties.get();
        ASSERT_TRUE(props) << "the figure template of the chosen id exists";
        const PlayableCharacter* chosen = playableCharacter(id);
        ASSERT_TRUE(chosen);
        // The expected skin comes from the table of playable characters, so the level and the
        // select scene are held to the same source.
        EXPECT_TRUE(props->skinList.at(static_cast<size_t>(chosen->skin))->activeSelf());
        GM::resetForTesting();
    }
}
