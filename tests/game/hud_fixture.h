// A headless level HUD: a fresh record, an engine with its UI system on a
// 1280 x 720 screen, and the HUD canvas built by ui::buildLevelHud (without
// stick components and without a level controller; each test hands the HUD
// the level's facts itself).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/game_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/LevelHud.h"
#include "ui/UI_game.h"

class HudFixture : public GameFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        GameFixture::SetUp();
        vk::Resources::setAssetsFolder(std::string(VANTORAK_SOURCE_DIR) + "/assets");
        GameManager::Load();
        ui.setScreenSize(1280, 720);
        hud = ui::buildLevelHud(engine.scene());
        ui.drawLists();  // lays the canvas out for the screen, so rects can be read
    }
    void TearDown() override {
        vk::Resources::setAssetsFolder({});
        GameFixture::TearDown();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Frames until at least `seconds` of frame time have passed.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.999f)); }

    // The centre of a widget on the screen, in pixels.
    vk::Vec2 centreOf(vk::GameObject& go) {
        ui.drawLists();
        return go.getComponent<vk::ui::RectTransform>()->screenRect().center();
    }

    void press(vk::Vec2 at, int pointer) {
        ui.pointerDown(pointer, at);
        frames(1);
    }
    void release(vk::Vec2 at, int pointer) {
        ui.pointerUp(pointer, at);
        frames(1);
    }

    static UI_game::LevelFacts arcade(LevelManager::ArcadeTypes type = LevelManager::ArcadeTypes::RIFLE) {
        UI_game::LevelFacts f;
        f.arcadeRules = true;
        f.arcadeLevel = true;
        f.arcadeType = type;
        f.levelID = "ARCADE_RIFLE";
        return f;
    }
    static UI_game::LevelFacts campaign() {
        UI_game::LevelFacts f;
        f.levelID = "A1";
        return f;
    }

    vk::Engine engine;
    vk::ui::UiSystem ui{engine};
    UI_game* hud = nullptr;
};
