// A level controller that never wakes (its object stays inactive) over a
// built level HUD, with the game's templates registered: tests set the
// controller's fields themselves and call its score and result steps
// directly. Enemies are bare characters with their arcade reward data, and
// the analytics events are collected instead of written.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "content/content.h"
#include "game/PlayerDataSerializer.h"
#include "hud_fixture.h"
#include "level/ArcadeVariables.h"
#include "level/LevelManager.h"
#include "platform/core/transform.h"
#include "platform/durable_file.h"
#include "platform/services/analytics.h"

class RecordingAnalytics : public vk::AnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<std::pair<vk::Progression, std::string>>* out) : out_(out) {}
    void init() override {}
    void progression(vk::Progression status, const std::string& id) override { out_->emplace_back(status, id); }

private:
    std::vector<std::pair<vk::Progression, std::string>>* out_;
};

class LevelScoreFixture : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        registerContent();
        vk::setAnalytics(std::make_unique<RecordingAnalytics>(&events));
        vk::GameObject& holder = engine.scene().createObject("Level");
        holder.setActive(false);
        level = holder.addComponent<LevelManager>();
        level->UI_game = hud;
        level->UI = &hud->gameObject();
        level->isArcade = true;
        level->arcadeType = LevelManager::ArcadeTypes::RIFLE;
        level->scoreMultiplier = 1.0f;
        level->scoreMultiplierBonus = 1.0f;
    }
    void TearDown() override {
        vk::setAnalytics(nullptr);
        HudFixture::TearDown();
    }

    PlayerCharacter& enemy(float scoreReward, bool customScore = false, vk::Vec3 at = vk::Vec3(0.0f, 8.0f, 0.0f)) {
        vk::GameObject& e = engine.scene().createObject("Enemy");
        e.setActive(false);
        e.transform().setPosition(at);
        auto* pc = e.addComponent<PlayerCharacter>();
        auto* reward = e.addComponent<ArcadeVariables>();
        reward->scoreReward = scoreReward;
        reward->customScore = customScore;
        pc->arcadeVariables = reward;
        return *pc;
    }

    // The record as the save file on disk holds it.
    std::shared_ptr<PlayerData> readBack() const {
        std::string error;
        auto bytes = vk::readWholeFile(GameManager::fileLocation, &error);
        EXPECT_TRUE(bytes) << error;
        return bytes ? save::deserialize(*bytes) : nullptr;
    }

    std::vector<std::pair<vk::Progression, std::string>> events;
    LevelManager* level = nullptr;
};
