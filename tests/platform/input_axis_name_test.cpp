/*
 * Checks that reading an axis through an AxisName gives the same value as reading it by string.
 * The first test looks only at how names map to indices. The second drives a scripted engine
 * through a list of input changes and compares both kinds of read after each step, for the static
 * Input calls and for the system itself. Its steps build on each other, as nothing is reset
 * between them. The last reads one AxisName through two systems with different tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/input/axis_name.h"
#include "platform/input/input.h"

using vk::AxisName;
using vk::Input;
using vk::KeyCode;
using vk::PadAxis;

using AxisNames = ScriptedInputTest;

TEST(AxisNameTable, EqualNamesShareOneIndexAndKeepTheirText) {
    // b is joined at run time, so it comes from another string than a does, and only equal text
    // can make their indices match.
    AxisName a("Horizontal"), b(std::string("Horizon") + "tal"), c("Vertical"), d("no such axis at all");
    EXPECT_EQ(a.index(), b.index());
    EXPECT_NE(a.index(), c.index());
    EXPECT_NE(c.index(), d.index());
    EXPECT_EQ(b.name(), "Horizontal");
    EXPECT_EQ(d.name(), "no such axis at all");
}

// Reading through an AxisName gives what the named read gives, whatever the
// input does: keys smoothing in, a pad stick, held axes (which the named read
// adds on top of the table), names the table lacks.
TEST_F(AxisNames, ReadTheSameAsByName) {
    struct Step {
        const char* what;
        std::function<void(vk::ScriptedInput&)> act;
        int frames;
    } steps[] = {
        {"nothing", [](vk::ScriptedInput&) {}, 1},
        {"D smooths in", [](vk::ScriptedInput& s) { s.pressKey(KeyCode::D); }, 3},
        {"D held", [](vk::ScriptedInput&) {}, 30},
        {"a pad's right stick", [](vk::ScriptedInput& s) {
             s.connectPad(0, "pad");
             s.setPadAxis(0, PadAxis::RightX, -0.6f);
         }, 2},
        {"a held axis beside the table", [](vk::ScriptedInput& s) { s.holdAxis("Horizontal", -0.9f); }, 1},
        {"a held axis the table lacks", [](vk::ScriptedInput& s) { s.holdAxis("Scripted", 0.4f); }, 1},
        {"held axes let go", [](vk::ScriptedInput& s) {
             s.releaseAxis("Horizontal");
             s.releaseAxis("Scripted");
             s.releaseKey(KeyCode::D);
         }, 2},
    };
    const std::vector<std::string> names = {"Horizontal", "Vertical", "Horizontal2", "Mouse X2", "Scripted"};
    for (const auto& step : steps) {
        step.act(*script);
        frames(step.frames);
        for (const std::string& n : names) {
            AxisName axis(n);
            EXPECT_EQ(Input::getAxis(axis), Input::getAxis(n)) << step.what << ", " << n;
            EXPECT_EQ(input->getAxis(axis), input->getAxis(n)) << step.what << ", " << n;
        }
    }
    // D went up only two frames ago, so the axis is still on its way to zero. It also shows that
    // the comparisons above did not end as zero against zero.
    EXPECT_NE(Input::getAxis(AxisName("Horizontal")), 0.0f) << "D still smoothing out";
}

TEST(AxisNameSystems, OneNameServesEveryInputSystem) {
    // Two systems with different tables: each finds the name in its own.
    vk::AxisEntry steer;
    steer.name = "Steer";
    steer.positive = KeyCode::L;
    // At a rate of 1000, a 0.1 second sample could move the axis by 100, so one sample takes it to
    // its limit of 1 and the test can compare exactly.
    steer.gravity = 1000.0f;
    steer.sensitivity = 1000.0f;
    vk::AxisEntry other = steer;
    other.name = "Other";
    auto firstBackend = std::make_unique<vk::ScriptedInput>();
    // Taken before the move, since the system owns the backend afterwards. It is good for as long
    // as first lives.
    auto* firstScript = firstBackend.get();
    vk::InputSystem first(std::move(firstBackend), {steer});
    vk::InputSystem second(std::make_unique<vk::ScriptedInput>(), {other});
    const AxisName name("Steer");
    firstScript->pressKey(KeyCode::L);
    first.sample(0.1f);
    second.sample(0.1f);
    EXPECT_EQ(first.getAxis(name), 1.0f);
    EXPECT_EQ(second.getAxis(name), 0.0f);
    EXPECT_EQ(first.getAxis(name), first.getAxis("Steer"));
}
