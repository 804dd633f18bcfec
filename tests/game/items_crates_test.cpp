// Crates called in at the crate areas of the rifle arcade, where they land,
// the first call-in's flag, and the barrels and mines an arcade restart puts
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/Mine.h"
#include "combat/ObstacleHitbox.h"
#include "content/prefabs/level_prefabs.h"
#include "items_fixture.h"
#include "level/CrateSpawningArea.h"
#include "planets/AlignWithSurface.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/render/renderer.h"
#include "platform/render/world_text.h"
#include "platform/ui/text.h"
#include "ui/CrateSpawningBar.h"
#include "ui/FeedbackBox.h"
#include "ui/TargetCircle.h"
#include "ui/UI_game.h"

namespace {

using T = ItemEnums::ItemType;

// Each test starts with a running rifle arcade and one crate area picked from the scene. Tests
// drive the area by placing the player's body inside or outside it and then stepping the game, so
// entering, progress and call-ins come from the area's own update.
class Crates : public ItemsFixture {
protected:
    // The base SetUp comes first because it writes the record that start() then plays on, and
    // level() can be used once start() has built the game. A failed assertion here keeps the test
    // body from running, so the tests use area without a null check.
    void SetUp() override {
        ItemsFixture::SetUp();
        start();
        level().startGame();
        game->stepFrames(2);
        std::vector<CrateSpawningArea*> found = game->scene().findObjectsOfType<CrateSpawningArea>();
        ASSERT_FALSE(found.empty()) << "the rifle arcade has crate areas";
        area = found[0];
    }
    // Where the player's ball stands inside the area.
    vk::Vec3 inside() const { return area->transform().position() + area->transform().up() * 0.3f; }
    // Same height as inside() but three units along the area's right, far enough that the area
    // sees the player as gone.
    vk::Vec3 outside() const { return area->transform().position() + area->transform().up() * 0.3f + area->transform().right() * 3.0f; }
    // What the crates left: items and coins.
    size_t drops() { return live<Item>().size() + live<Coin>().size(); }

    // Belongs to the scene held by game, so it is valid until TearDown resets the game.
    CrateSpawningArea* area = nullptr;
};

TEST_F(Crates, StandingInTheAreaCallsInFiveCratesAndTheFirstTimeSetsTheFlag) {
    // The fixture's record has its tutorials done, so the flag is cleared to make this the first
    // call-in.
    record().TutorialsData.spawnTutorialCompleted = false;
    ASSERT_TRUE(area->isEnabled);
    const size_t before = drops();
    moveBodyTo(inside());
    game->stepSeconds(1.0);
    EXPECT_TRUE(area->playerEntered);
    // Progress grows by about one a second and four fill the bar, so after one second the bar
    // stands near 1.0 / 4.0 = 0.25.
    EXPECT_NEAR(level().UI_game->crateSpawningBar->progressPercent, area->progress / 4.0f, 0.05f);
    EXPECT_TRUE(level().UI_game->crateSpawningBar->gameObject().activeSelf()) << "the bar shows inside";
    EXPECT_EQ(level().cratesCalled, 0);
    // With the first second this makes 4.2 s inside, just past the four the area needs.
    game->stepSeconds(3.2);
    EXPECT_EQ(level().cratesCalled, 1);
    EXPECT_FALSE(area->isEnabled) << "a used area rests";
    EXPECT_FALSE(area->itemGraphics->activeSelf());
    EXPECT_FALSE(level().UI_game->crateSpawningBar->gameObject().activeSelf());
    // A crate leaves either an item or a coin, so the two are counted together and the mix is left
    // open.
    EXPECT_GE(drops(), before + 5) << "five crates each left a power or a coin";
    EXPECT_TRUE(record().TutorialsData.spawnTutorialCompleted);
    EXPECT_EQ(level().UI_game->feedbackText->text->text, "5 ITEMS SPAWNED");
    // Dropping the record in memory makes Load read the file. Without it the check would see the
    // object that was just changed.
    GameManager::playerData.reset();
    GameManager::Load();
    EXPECT_TRUE(record().TutorialsData.spawnTutorialCompleted) << "the flag reached the save file";
}

TEST_F(Crates, ALaterCallInSaysNothing) {
    ASSERT_TRUE(record().TutorialsData.spawnTutorialCompleted);
    // Replaces whatever line was showing, so the check below judges what this call-in writes and
    // not an older message.
    level().UI_game->showFeedback("", 0.1f);
    // Calls the finishing step directly instead of standing out the four seconds.
    level().crateSpawningReady();
    EXPECT_EQ(level().cratesCalled, 1);
    EXPECT_NE(level().UI_game->feedbackText->text->text, "5 ITEMS SPAWNED");
}

TEST_F(Crates, LeavingKeepsTheProgressAndComingBackFinishesIt) {
    moveBodyTo(inside());
    game->stepSeconds(2.0);
    moveBodyTo(outside());
    game->stepSeconds(1.0);
    EXPECT_FALSE(area->playerEntered);
    // Two seconds inside leave a progress near 2. The bounds rule out a reset to 0 as well as
    // counting on through the second outside, which would give about 3.
    EXPECT_GT(area->progress, 1.5f) << "kept while outside";
    EXPECT_LT(area->progress, 2.5f);
    EXPECT_EQ(level().cratesCalled, 0);
    moveBodyTo(inside());
    // 2.0 + 2.3 = 4.3 s passes the four needed, while 2.3 s from zero would not, so the call-in
    // proves that the progress was kept.
    game->stepSeconds(2.3);
    EXPECT_EQ(level().cratesCalled, 1);
}

TEST_F(Crates, TheRingShowsTheAreaState) {
    TargetCircle* circle = area->targetCircle.get();
    ASSERT_NE(circle, nullptr);
    // Reads the material afresh at each check and compares it by address, so the ring must use the
    // circle's own material object.
    auto colour = [&] { return circle->renderer->sharedMaterial(); };
    EXPECT_EQ(colour(), circle->material_blue.get()) << "available";
    moveBodyTo(inside());
    game->stepSeconds(0.5);
    EXPECT_EQ(colour(), circle->material_green.get()) << "standing inside";
    // 4.5 s inside in all: the crates have been called and the area is used up although the player
    // still stands in it.
    game->stepSeconds(4.0);
    EXPECT_EQ(colour(), circle->material_default.get()) << "resting";
}

TEST_F(Crates, TimedSpawnPlayReopensTheAreaAfterItsRest) {
    // The mode is static and outlives this test's game, so the last line sets WAVES again for the
    // tests that follow.
    GameManager::arcadeMode = GameManager::ArcadeModes::SPAWNS;
    // The timed spawns bring soldiers; the idle player must outlive the rest.
    // A rest of 4 s instead of the template's 30 keeps the crowd (and the
    // test) small; the count-down and the reopening are the same.
    player().setInvincible(true, false);
    area->resetTimerTarget = 4.0f;
    // Puts the area to rest without a call-in. Two seconds later half of the 4 s rest is left and
    // the count-down shows; at 4.5 s the rest is over.
    area->resetProgress();
    game->stepSeconds(2.0);
    EXPECT_FALSE(area->isEnabled);
    EXPECT_FALSE(area->timerText->text.empty()) << "the count-down shows";
    game->stepSeconds(2.5);
    EXPECT_TRUE(area->isEnabled);
    EXPECT_TRUE(area->timerText->text.empty());
    GameManager::arcadeMode = GameManager::ArcadeModes::WAVES;
}

TEST_F(Crates, WavePlayKeepsAUsedAreaShut) {
    ASSERT_EQ(GameManager::arcadeMode, GameManager::ArcadeModes::WAVES);
    area->resetProgress();
    // Longer than the template's 30 s rest, so an area that reopened by time would be open by now.
    game->stepSeconds(35.0);
    EXPECT_FALSE(area->isEnabled) << "only the next wave opens it";
}

TEST(CrateDistances, NearerOnFootThanInATank) {
    struct Row {
        LevelManager::ArcadeTypes type;
        float minDist, maxDist;
    } rows[] = {{LevelManager::ArcadeTypes::TANK, 2.7f, 8.0f},
                {LevelManager::ArcadeTypes::RIFLE, 1.5f, 6.0f},
                {LevelManager::ArcadeTypes::SNIPER, 1.5f, 6.0f}};
    for (const Row& r : rows) {
        CrateDistances d = crateDistances(r.type);
        EXPECT_FLOAT_EQ(d.minDist, r.minDist);
        EXPECT_FLOAT_EQ(d.maxDist, r.maxDist);
    }
}

TEST_F(Crates, FiveCratesLandApartAndNearThePlayer) {
    // A point at the origin is taken to mean that no spawn place was found, and the test is
    // skipped. The distances are those of the RIFLE row above.
    const vk::Vec3 probe = level().getSpawnPoint(1.5f, 6.0f, nullptr, false, 1.0f);
    if (glm::length(probe) < 1e-6f) GTEST_SKIP() << "enemy spawning points are not built yet";
    std::vector<vk::Vec3> positions;
    const vk::Vec3 player = bodyPosition();
    // spawnCrate is handed the places taken so far and returns its own, which joins the list
    // before the next crate is placed.
    for (int i = 0; i < 5; ++i)
        positions.push_back(level().spawnCrate(positions, T::COIN, ItemEnums::ArcadePowerType::NONE, 1.5f, 6.0f));
    for (size_t i = 0; i < positions.size(); ++i) {
        const float d = glm::distance(positions[i], player);
        // The 0.3 of slack allows 1.2 to 6.3 from the player.
        EXPECT_GE(d, 1.5f - 0.3f) << "crate " << i;
        EXPECT_LE(d, 6.0f + 0.3f) << "crate " << i;
        // Running j below i compares each pair once, ten pairs for five crates.
        for (size_t j = 0; j < i; ++j) EXPECT_GE(glm::distance(positions[i], positions[j]), 1.0f) << i << " " << j;
    }
}

TEST_F(Crates, ACrateWithoutAPowerHoldsACoin) {
    const size_t coins = live<Coin>().size();
    const size_t items = live<Item>().size();
    // Neither result is added to this list, because spacing plays no part here.
    std::vector<vk::Vec3> none;
    level().spawnCrate(none, T::COIN, ItemEnums::ArcadePowerType::NONE, 1.5f, 6.0f);
    // The first crate must raise the coin count alone; the second, holding a power, raises the
    // item count.
    EXPECT_EQ(live<Coin>().size(), coins + 1);
    EXPECT_EQ(live<Item>().size(), items);
    level().spawnCrate(none, T::ARCADE_POWER, ItemEnums::ArcadePowerType::INVINCIBILITY, 1.5f, 6.0f);
    std::vector<Item*> now = live<Item>();
    ASSERT_EQ(now.size(), items + 1);
    EXPECT_TRUE(std::any_of(now.begin(), now.end(), [](Item* i) {
        return i->itemType == T::ARCADE_POWER && i->powerType == ItemEnums::ArcadePowerType::INVINCIBILITY;
    }));
}

// Barrels and mines where the level started them, after a run that blew
// some up.
TEST_F(ItemsFixture, AnArcadeRestartPutsBarrelsAndMinesBack) {
    // The run is not started yet, so that the hazards are recorded as the level has them before
    // play.
    start();
    // Collects the places of barrels still standing. A blown-up barrel may remain in the scene, so
    // isDestroyed is tested as well.
    auto barrels = [&] {
        std::vector<vk::Vec3> out;
        for (ObstacleHitbox* h : live<ObstacleHitbox>())
            if (h->isExplodable && !h->isDestroyed) out.push_back(h->transform().position());
        return out;
    };
    // A mine laid in the level as a scene would have it.
    vk::GameObject* mine = vk::Resources::instantiate("prefabs/Hazards/Mine").get();
    ASSERT_NE(mine, nullptr);
    mine->transform().setPosition(bodyPosition() + vk::Vec3(2.0f, 0.0f, 2.0f));
    mine->getComponent<AlignWithSurface>()->setup();
    // Records the places that a restart fills again, so it has to run after the mine is laid and
    // before anything is blown up.
    level().setupHazardSpawns();
    const std::vector<vk::Vec3> barrelsAtStart = barrels();
    ASSERT_GE(barrelsAtStart.size(), 2u);
    ASSERT_EQ(level().barrelSpawns.size(), barrelsAtStart.size());
    ASSERT_EQ(level().mineSpawns.size(), 1u);
    const vk::Vec3 minePlace = level().mineSpawns[0];

    level().startGame();
    game->stepFrames(2);
    // Blows up the first standing barrel and stops. The check below asks for fewer barrels, not
    // for exactly one fewer.
    for (ObstacleHitbox* h : live<ObstacleHitbox>())
        if (h->isExplodable && !h->isDestroyed) {
            h->destroyObstacle();
            break;
        }
    vk::destroy(*mine);
    game->stepSeconds(1.0);
    EXPECT_LT(barrels().size(), barrelsAtStart.size());

    level().retry();
    game->stepSeconds(0.5);
    std::vector<vk::Vec3> now = barrels();
    ASSERT_EQ(now.size(), barrelsAtStart.size());
    // The restored barrels may come in another order, so each start place is searched for among
    // them, within 0.05.
    for (const vk::Vec3& p : barrelsAtStart)
        EXPECT_TRUE(std::any_of(now.begin(), now.end(), [&](const vk::Vec3& q) { return glm::distance(p, q) < 0.05f; }))
            << "no barrel back at " << p.x << " " << p.y << " " << p.z;
    std::vector<Mine*> mines = live<Mine>();
    ASSERT_EQ(mines.size(), 1u);
    // minePlace is a copy taken before the run, and the mine is looked up anew because the first
    // one was destroyed.
    EXPECT_LT(glm::distance(mines[0]->transform().position(), minePlace), 0.05f);
}

}  // namespace
