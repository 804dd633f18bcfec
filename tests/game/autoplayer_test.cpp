// The built-in player in the skirmish: it plays through the pad and keys
// alone, wins the fight the level offers and stops the run after the level
// ends.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "game/bot/AutoPlayer.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "skirmish_fixture.h"

namespace {

using W = PlayerCharacter::HumanWeapons;

class AutoPlayerSkirmish : public SkirmishFixture {
protected:
    PlayerCharacter& player() { return *level().playerCharacterClass.get(); }
};

// Made invincible, so that what is checked is the bot's hunting, not the
// balance of the fight.
TEST_F(AutoPlayerSkirmish, ClearsTheSkirmishThroughThePadAndKeysAlone) {
    player().setInvincible(true, false);
    AutoPlayer bot(game->engine(), game->input());
    const int ammoBefore = player().numBullets;
    game->stepSeconds(60.0);
    vk::RunReport r = game->report();
    ASSERT_TRUE(r.level);
    EXPECT_TRUE(r.level->gameStarted) << "the bot's first move did not start the game";
    EXPECT_EQ(r.level->enemiesAlive, 0) << "the bot left soldiers standing";
    EXPECT_GE(r.level->enemiesKilled, 4);
    EXPECT_LT(player().numBullets, ammoBefore) << "kills without a shot fired";
    EXPECT_TRUE(player().isAlive);
    // It played on the pad the way a person does.
    ASSERT_TRUE(r.player);
    EXPECT_GT(r.player->pathLength, 5.0f);
    EXPECT_FALSE(bot.levelEnded());
}

TEST_F(AutoPlayerSkirmish, StopsTheRunOneSecondAfterTheLevelEnds) {
    AutoPlayer bot(game->engine(), game->input());
    game->stepSeconds(1.0);
    player().setInvincible(false, false);
    player().killCharacter(false);
    ASSERT_TRUE(level().isGameOver);
    game->stepSeconds(AutoPlayer::kEndLinger - 0.2);
    EXPECT_TRUE(bot.levelEnded());
    EXPECT_FALSE(game->engine().quitRequested()) << "stopped before the end had played out";
    game->stepSeconds(0.4);
    EXPECT_TRUE(game->engine().quitRequested());
    // Nothing is left held once the level is over.
    EXPECT_EQ(bot.intent().move, vk::Vec2(0.0f));
    EXPECT_FALSE(bot.intent().fire);
}

}  // namespace
