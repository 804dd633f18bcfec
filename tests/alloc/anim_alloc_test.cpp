// Evaluating animators must not allocate: fifty figures a frame would
// otherwise churn the heap all game long. The program's counting operator
// new (alloc_counter.cpp) tells.
#include <gtest/gtest.h>

#include "alloc/alloc_counter.h"
#include "platform/anim_fixture.h"

using namespace anim_test;

namespace {

// Everything the evaluation can do at once: a blend tree on the base layer,
// an upper-body layer, cross-fades, an interrupted fade, triggers.
std::shared_ptr<AnimatorController> busyController() {
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("Speed_f");
    c->addInt("WeaponType_int");
    c->addBool("Death_b");
    c->addTrigger("Shoot_t");
    c->addBlendState("Move", "Speed_f").motion(0, idleClip()).motion(0.5f, walkClip(1.0f)).motion(1, walkClip(0.7f));
    c->addState("Death", std::make_shared<AnimationClip>("Death", 1.0f, false));
    c->addAnyStateTransition("Death", 0.3f).when("Death_b", AnimatorCondition::If);
    c->addTransition("Death", "Move", 0.2f).when("Death_b", AnimatorCondition::IfNot);
    int upper = c->addLayer("UpperBody", 1.0f, AvatarMask{{kSpine}});
    c->addState("NoWeapon", nullptr, upper);
    c->addState("Rifle", riflePoseClip(), upper);
    c->addState("Fire", riflePoseClip(), upper);
    c->addTransition("NoWeapon", "Rifle", 0.2f, upper).when("WeaponType_int", AnimatorCondition::Equals, 2);
    c->addTransition("Rifle", "NoWeapon", 0.2f, upper).when("WeaponType_int", AnimatorCondition::NotEquals, 2);
    c->addTransition("Rifle", "Fire", 0.05f, upper).when("Shoot_t", AnimatorCondition::If);
    c->addTransition("Fire", "Rifle", 0.1f, upper).exitTime(0.3f);
    return c;
}

}  // namespace

TEST(AnimAllocations, EvaluatingAllocatesNothing) {
    Engine engine;
    Figure fig = makeFigure(engine.scene());
    Animator& a = *fig.animator;
    a.setController(busyController());
    a.evaluate(1 / 60.0f);  // binds: the buffers are made here

    constexpr AnimatorId speed = animatorId("Speed_f");
    size_t before = alloc_test::threadAllocations();
    for (int f = 0; f < 600; ++f) {
        a.setFloat(speed, 0.5f + 0.5f * static_cast<float>(f % 120) / 120.0f);
        a.setInteger("WeaponType_int", (f / 90) % 2 ? 2 : 0);
        if (f % 40 == 0) a.setTrigger("Shoot_t");
        if (f == 300) a.setBool("Death_b", true);
        if (f == 310) a.crossFade("Move", 0.2f);  // inside the death fade
        if (f == 400) a.setBool("Death_b", false);
        a.evaluate(1 / 60.0f);
        (void)a.currentState(1).normalizedTime;
    }
    EXPECT_EQ(alloc_test::threadAllocations() - before, 0u);
    EXPECT_GT(math::angle(fig.joint(kLeftLeg).localRotation(), math::kIdentity), 1.0f) << "it did animate";

    before = alloc_test::threadAllocations();
    a.setController(busyController());
    a.evaluate(1 / 60.0f);
    EXPECT_GT(alloc_test::threadAllocations() - before, 0u) << "the counter sees a new controller and its bind, so zero above means zero";
}
