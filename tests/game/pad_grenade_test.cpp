// The grenade from every input that throws it: the X key, and button 2 of a
// pad (by its own slot or as any pad's), with the game started the way that
// input's player starts it (W, or the left stick). The window test shows
// the virtual pad's button 2 reaching the game through SDL; this shows what
// the game does with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/Grenade.h"
#include "platform/core/scene.h"
#include "platform/input/scripted_input.h"
#include "skirmish_fixture.h"

namespace {

using vk::KeyCode;
using vk::PadAxis;

struct GrenadeInput {
    const char* name;
    std::function<void(vk::ScriptedInput&)> move;  // held until the game starts
    std::function<void(vk::ScriptedInput&)> stop;
    KeyCode button;
};

const GrenadeInput kInputs[] = {
    {"X key", [](vk::ScriptedInput& in) { in.pressKey(KeyCode::W); },
     [](vk::ScriptedInput& in) { in.releaseKey(KeyCode::W); }, KeyCode::X},
    {"button 2 of pad 1",
     [](vk::ScriptedInput& in) {
         in.connectPad(0, "Test Pad");
         in.setPadAxis(0, PadAxis::LeftY, 1.0f);
     },
     [](vk::ScriptedInput& in) { in.setPadAxis(0, PadAxis::LeftY, 0.0f); }, vk::padButton(0, 2)},
    {"any pad's button 2",
     [](vk::ScriptedInput& in) {
         in.connectPad(0, "Test Pad");
         in.setPadAxis(0, PadAxis::LeftY, 1.0f);
     },
     [](vk::ScriptedInput& in) { in.setPadAxis(0, PadAxis::LeftY, 0.0f); }, vk::joystickButton(2)},
};

class PadGrenade : public SkirmishFixture, public ::testing::WithParamInterface<GrenadeInput> {
protected:
    Grenade* activeGrenade() {
        for (Grenade* g : game->scene().findObjectsOfType<Grenade>())
            if (g->isActive) return g;
        return nullptr;
    }
    // Steps until `done` holds; the frames it took, -1 when it never did.
    template <class F>
    int stepUntil(int frames, F done) {
        for (int f = 1; f <= frames; ++f) {
            game->stepFrames(1);
            if (done()) return f;
        }
        return -1;
    }
};

TEST_P(PadGrenade, ThrowsTheSoldiersGrenade) {
    const GrenadeInput& in = GetParam();
    PlayerCharacter* me = level().playerCharacterClass.get();
    ASSERT_TRUE(me);
    ASSERT_EQ(me->secondaryAttackType, PlayerCharacter::SecondaryAttacks::GRENADE);
    in.move(game->input());
    ASSERT_GT(stepUntil(30, [&] { return level().gameStarted; }), 0) << "the move did not start the level";
    in.stop(game->input());
    game->stepFrames(2);
    ASSERT_EQ(activeGrenade(), nullptr) << "a grenade flew before the button";

    game->input().pressKey(in.button);
    Grenade* grenade = nullptr;
    const int thrown = stepUntil(60, [&] { return (grenade = activeGrenade()) != nullptr; });
    game->input().releaseKey(in.button);
    ASSERT_GT(thrown, 0) << in.name << " threw no grenade";
    EXPECT_TRUE(grenade->thrownByPlayer);
    EXPECT_TRUE(me->secondaryCD) << "the throw did not start the cool-down";
}

INSTANTIATE_TEST_SUITE_P(Skirmish, PadGrenade, ::testing::ValuesIn(kInputs), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == ' ' || c == '\'') c = '_';
    return n;
});

}  // namespace
