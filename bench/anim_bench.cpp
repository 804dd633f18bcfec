// Fifty soldiers' animation per frame: each a 15-joint figure (hips, spine,
// chest, head, upper and lower arms, hands, upper and lower legs, feet)
// walking on a blend of idle, walk and run by speed with a rifle pose on an
// upper-body layer, their speeds changing so that some are always blending.
// `Evaluate` times the animators alone; `Frame` a whole headless engine frame
// of the same scene, which is what the game pays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace {

using namespace vk;

constexpr int kFigures = 50;

// Each parent stands before its children, because Crowd looks the parent up while it creates the
// joints in this order. The position also sets the swing direction in cycle(): left and right
// limbs sit at indices of opposite parity, such as ArmL at 4 and ArmR at 7, and so swing against
// each other.
const char* const kJoints[] = {
    "Hips",
    "Hips/Spine",
    "Hips/Spine/Chest",
    "Hips/Spine/Chest/Head",
    "Hips/Spine/Chest/ArmL",
    "Hips/Spine/Chest/ArmL/ForearmL",
    "Hips/Spine/Chest/ArmL/ForearmL/HandL",
    "Hips/Spine/Chest/ArmR",
    "Hips/Spine/Chest/ArmR/ForearmR",
    "Hips/Spine/Chest/ArmR/ForearmR/HandR",
    "Hips/LegL",
    "Hips/LegL/ShinL",
    "Hips/LegL/ShinL/FootL",
    "Hips/LegR",
    "Hips/LegR/ShinR",
    "Hips/LegR/ShinR/FootR",
};

// Makes a looping clip that turns every joint about x from one extreme at the start to the
// opposite one at half length. For Walk, with length 1 and swing 25, the hips go from -25 at 0 s
// to 25 at 0.5 s, and the spine the other way.
std::shared_ptr<AnimationClip> cycle(const char* name, float length, float swing) {
    auto c = std::make_shared<AnimationClip>(name, length, true);
    int k = 0;
    for (const char* j : kJoints) {
        float sign = (k++ % 2) ? 1.0f : -1.0f;
        c->euler(j, 0, {sign * swing, 0, 0}).euler(j, length / 2, {-sign * swing, 0, 0});
    }
    // The hips also rise by 0.05 at a quarter of the length, so the clip carries a position curve
    // beside the rotations.
    c->position("Hips", 0, {0, 1, 0}).position("Hips", length / 4, {0, 1.05f, 0});
    c->interpolation(Interpolation::Smooth);
    return c;
}

std::shared_ptr<AnimatorController> soldier() {
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Speed_f");
    c->addInt("WeaponType_int");
    c->addBool("Death_b");
    // Speeds between two thresholds mix their neighbours: 0.3 lies between Idle and Walk, 0.65
    // between Walk and Run.
    c->addBlendState("Move", "Speed_f")
        .motion(0.0f, cycle("Idle", 2.0f, 2))
        .motion(0.5f, cycle("Walk", 1.0f, 25))
        .motion(1.0f, cycle("Run", 0.7f, 40));
    c->addState("Death", std::make_shared<AnimationClip>("Death", 1.5f, false));
    c->addAnyStateTransition("Death", 0.2f).when("Death_b", AnimatorCondition::If);
    // The returned layer index has to go into each later call meant for this layer. The mask names
    // Hips/Spine, the root of the upper body.
    int upper = c->addLayer("UpperBody", 1.0f, AvatarMask{{"Hips/Spine"}});
    c->addState("NoWeapon", nullptr, upper);
    auto rifle = std::make_shared<AnimationClip>("Rifle", 1.0f, true);
    rifle->euler("Hips/Spine/Chest/ArmL", 0, {-80, 10, 0}).euler("Hips/Spine/Chest/ArmR", 0, {-80, -10, 0});
    c->addState("Rifle", rifle, upper);
    // The two conditions exclude each other, so a constant weapon type cannot make the layer flip
    // back and forth.
    c->addTransition("NoWeapon", "Rifle", 0.2f, upper).when("WeaponType_int", AnimatorCondition::Equals, 2);
    c->addTransition("Rifle", "NoWeapon", 0.2f, upper).when("WeaponType_int", AnimatorCondition::NotEquals, 2);
    return c;
}

struct Crowd {
    Engine engine;
    std::vector<Animator*> animators;
    int frame = 0;

    // Builds the figures once with a single controller shared by all, so the cost of building
    // clips and objects stays out of the timed loops.
    Crowd() {
        auto controller = soldier();
        for (int i = 0; i < kFigures; ++i) {
            GameObject& root = engine.scene().createObject("Soldier" + std::to_string(i));
            for (const char* path : kJoints) {
                std::string p(path);
                // Splits the path at its last slash: Hips/Spine/Chest becomes Chest under
                // Hips/Spine. Hips has no slash, so it hangs on the root, and npos + 1 wraps to 0,
                // which keeps the whole name.
                size_t slash = p.rfind('/');
                Transform* parent = slash == std::string::npos ? &root.transform() : root.transform().find(p.substr(0, slash));
                engine.scene().createObject(p.substr(slash + 1), parent);
            }
            auto* a = root.addComponent<Animator>();
            a->setController(controller);
            // Every third figure goes without the rifle: 17 of the 50 get type 0 and 33 get type
            // 2.
            a->setInteger("WeaponType_int", i % 3 == 0 ? 0 : 2);
            animators.push_back(a);
        }
        engine.runFrames(2);
    }

    // Ramps each speed from 0.3 to just under 1 over 180 calls, then drops it back. Neighbours are
    // 7 calls apart: at frame 90 figure 0 has 0.65 and figure 1 about 0.68. The parameter id is
    // computed at compile time, so no name is hashed per call.
    void drive() {
        ++frame;
        constexpr AnimatorId speed = animatorId("Speed_f");
        for (size_t i = 0; i < animators.size(); ++i)
            animators[i]->setFloat(speed, 0.3f + 0.7f * static_cast<float>((frame + i * 7) % 180) / 180.0f);
    }
};

// The crowd is built before the loop and is not timed, but drive() is, here and in Frame, so its
// cost is in both results.
void Evaluate(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        crowd.drive();
        for (Animator* a : crowd.animators) a->evaluate(1 / 60.0f);
    }
    state.counters["figures"] = kFigures;
}
BENCHMARK(Evaluate)->Unit(benchmark::kMicrosecond);

void Frame(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        crowd.drive();
        crowd.engine.runFrames(1);
    }
    state.counters["figures"] = kFigures;
}
BENCHMARK(Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
