// A player that the program plays by itself, for headless runs, tests and
// benchmarks. It looks at the level the way a person looks at the screen
// (where the soldiers, pick-ups and cover are) and answers through the same
// input a person uses: the pad's sticks for walking and aiming, keys for the
// trigger and the abilities. It never calls into the game to act.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vk {
class ScriptedInput;
}

class CrateSpawningArea;
class Item;
class LevelManager;
class PlayerCharacter;
class UI_game;

class AutoPlayer {
public:
    // The pad slot the bot plays on and the name it connects under.
    static constexpr int kPadSlot = 0;
    static constexpr const char* kPadName = "Autoplay Pad";
    // How long the bot lets the level end play out (the result recorded,
    // the screen shown) before it asks the program to stop.
    static constexpr float kEndLinger = 1.0f;

    // Starts playing on the engine's next frames through `input`, which must
    // be the engine's input backend and outlive the bot.
    AutoPlayer(vk::Engine& engine, vk::ScriptedInput& input);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // The level was seen to end (and the program asked to stop after kEndLinger).
    bool levelEnded() const { return levelEnded_; }

    // What the bot decided on its last frame, for tests and the curious.
    struct Intent {
        vk::Vec2 move{0.0f};  // left stick, screen directions, y up
        vk::Vec2 aim{0.0f};   // right stick
        bool fire = false;
        bool extra = false;      // the extra ability key (C)
        bool secondary = false;  // the secondary ability key (X)
    };
    const Intent& intent() const { return intent_; }

private:
    void tick();
    void play(LevelManager& level, PlayerCharacter& player);
    // Does what a tutorial on screen asks; true while it holds the controls.
    bool followTutorial(LevelManager& level, UI_game& hud, Intent& want);
    void apply(const Intent& want);
    void releaseAll();
    // A click on a button: the mouse goes there, then presses and lets go.
    void clickAt(vk::Vec2 pixels);

    vk::Engine& engine_;
    vk::ScriptedInput& input_;
    vk::Engine::HookToken hook_;
    Intent intent_;
    Intent applied_;
    bool levelEnded_ = false;
    float endTimer_ = 0.0f;
    float strafeTimer_ = 0.0f;
    float strafeSign_ = 1.0f;
    // Unsticking: where the bot stood a moment ago, and a sidestep under way.
    std::optional<vk::Vec3> checkpoint_;
    float checkpointTimer_ = 0.0f;
    float sidestepTimer_ = 0.0f;
    float abilityTimer_ = 0.0f;
    // 0: no click under way; 1: pressed this frame, let go on the next.
    int clickPhase_ = 0;
    // Pick-ups and crate areas as last looked up.
    float lookTimer_ = 0.0f;
    std::vector<vk::Ref<Item>> items_;
    std::vector<vk::Ref<CrateSpawningArea>> areas_;
};
