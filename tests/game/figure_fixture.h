// A human figure in its own headless engine, driven through HumanAnimator as
// the character code drives it, for the figure tests.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "combat/HumanAnimator.h"
#include "combat/HumanFigure.h"
#include "combat/HumanFigureAnimations.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/random.h"

namespace figure_test {

// Plays the part of the gravity body: tells the figure its walking speed
// every frame (the body's velocity update does so in the game).
class SpeedDriver : public vk::Component {
public:
    float speed = 0.0f;
    bool driving = true;
    void update() override {
        if (!driving) return;
        if (auto* h = getComponent<HumanAnimator>()) h->setSpeed(speed);
    }
};

struct FigureRig {
    vk::Engine engine;
    vk::GameObject* root = nullptr;
    HumanAnimator* human = nullptr;
    SpeedDriver* driver = nullptr;

    explicit FigureRig(bool isPlayer = false,
                       HumanProperties::HumanSkins skin = HumanProperties::HumanSkins::SOLDIER_WHITE) {
        vk::Random::seed(7);
        root = &buildHumanFigure(engine.scene(), "Figure", skin);
        driver = root->addComponent<SpeedDriver>();
        human = root->addComponent<HumanAnimator>();
        human->setup(isPlayer, nullptr);
    }
    vk::Animator& animator() const { return *human->animator.get(); }
    vk::Transform& joint(const char* path) const { return *root->transform().find(path); }
    // Frames at the engine's frame time until `seconds` have passed.
    void run(float seconds) { engine.stepSeconds(seconds); }
    std::string baseState() const { return std::string(animator().currentState(0).name); }
    std::string upperState() const { return std::string(animator().currentState(1).name); }
};

}  // namespace figure_test
