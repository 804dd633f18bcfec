// The weapon models on a figure: the rack shows one model per weapon, the
// minigun's barrel spins for a moment after each shot, a thrown grenade
// leaves the hand for a while, the crosshair waits its delay and the
// auto-aim tint is undone.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/GunPart.h"
#include "combat/HumanFigure.h"
#include "combat/HumanWeaponHolder.h"
#include "combat/Weapon.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

namespace {

using W = PlayerCharacter::HumanWeapons;
// A fixed step keeps every wait below exact: n frames advance the engine by n/60 s, whatever the
// machine's speed.
constexpr float kFrame = 1.0f / 60.0f;

// Member order matters here: root is built in the engine's scene, and holder is looked up on root,
// so engine must be declared first. Both pointers are plain ones into that scene and are valid
// only while the Figure lives.
struct Figure {
    vk::Engine engine;
    vk::GameObject* root = &buildHumanFigure(engine.scene(), "Figure", HumanProperties::HumanSkins::SOLDIER_WHITE);
    HumanWeaponHolder* holder = root->getComponent<HumanWeaponHolder>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
};

TEST(WeaponRack, ShowsTheModelOfTheWeaponInHand) {
    Figure f;
    ASSERT_NE(f.holder, nullptr);
    struct Row {
        W weapon;
        vk::GameObject* model;
    } rows[] = {
        {W::MELEE_1, f.holder->melee_1.get()},   {W::PISTOL, f.holder->pistol.get()},
        {W::ASSAULT_RIFLE, f.holder->assaultRifle.get()}, {W::GRENADE, f.holder->grenade_1.get()},
        {W::RPG, f.holder->rpg.get()},           {W::SNIPER, f.holder->sniper.get()},
        {W::MINI_GUN, f.holder->miniGun.get()},  {W::NO_WEAPON, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(enumName(r.weapon)));
        f.holder->setupWeapon(r.weapon);
        // NO_WEAPON has a null model, which matches no entry in the rack, so for that row every
        // model must be hidden.
        for (const auto& ref : f.holder->allWeapons) EXPECT_EQ(ref->activeSelf(), ref.get() == r.model);
        Weapon* w = f.holder->getWeapon(r.weapon);
        ASSERT_NE(w, nullptr);
        // Asking for NO_WEAPON does not give null: the lookup falls back to the melee weapon,
        // hence the expected type MELEE_1.
        EXPECT_EQ(w->weaponType, r.model ? r.weapon : W::MELEE_1);
        bool ranged = r.weapon != W::MELEE_1 && r.weapon != W::GRENADE && r.weapon != W::NO_WEAPON;
        EXPECT_EQ(w->bulletSpawnTransforms.size(), ranged ? 1u : 0u) << "one muzzle per gun";
        EXPECT_EQ(w->weaponParticles.size(), w->bulletSpawnTransforms.size());
        EXPECT_EQ(w->getComponentInChildren<GunPart>(true) != nullptr, r.weapon == W::MINI_GUN);
    }
}

TEST(WeaponRack, AThrownGrenadeComesBackToTheHandAfterItsDelay) {
    Figure f;
    f.holder->setupWeapon(W::GRENADE);
    f.holder->hideGrenade(0.5f);
    EXPECT_FALSE(f.holder->grenade_1->activeSelf());
    f.frames(25);
    EXPECT_FALSE(f.holder->grenade_1->activeSelf()) << "still in flight at 0.42 s";
    // 35 frames in all, about 0.58 s, is past the 0.5 s given to hideGrenade.
    f.frames(10);
    EXPECT_TRUE(f.holder->grenade_1->activeSelf());
}

TEST(GunPartSpin, TurnsAboutItsOwnAxisForAMomentAfterEachShot) {
    Figure f;
    f.holder->setupWeapon(W::MINI_GUN);
    GunPart* barrel = f.holder->miniGun->getComponentInChildren<GunPart>(true);
    ASSERT_NE(barrel, nullptr);
    // Measured in the gun's frame: the figure's pose moves the gun itself.
    vk::Transform& t = barrel->transform();
    // Turns a fixed direction by the barrel's current local rotation. Comparing results before and
    // after some frames shows which directions moved: the z axis must stay, the x axis must sweep
    // round it.
    auto localAxis = [&](const vk::Vec3& v) { return t.localRotation() * v; };
    vk::Vec3 axis = localAxis({0.0f, 0.0f, 1.0f});
    vk::Vec3 side = localAxis({1.0f, 0.0f, 0.0f});
    vk::Vec3 at = t.localPosition();
    barrel->beginFire();
    EXPECT_FLOAT_EQ(barrel->fireTarget, 0.2f);
    f.frames(6);  // 0.1 s: 50 degrees
    // The angle between two unit vectors is the arc cosine of their dot product. Rounding can push
    // that product just past 1, where acos gives NaN, so it is clamped. The result has no sign, so
    // the sense of the spin is not checked.
    float turned = glm::degrees(std::acos(std::clamp(glm::dot(side, localAxis({1.0f, 0.0f, 0.0f})), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 50.0f, 2.0f);
    EXPECT_LT(glm::distance(axis, localAxis({0.0f, 0.0f, 1.0f})), 1e-3f) << "the axis stays put";
    EXPECT_LT(glm::distance(at, t.localPosition()), 1e-3f);
    // Now 18 frames, 0.3 s, have passed since beginFire set the target of 0.2, so the spin has
    // ended without a call to endFire.
    f.frames(12);
    EXPECT_FALSE(barrel->isFiring);
    vk::Vec3 stopped = localAxis({1.0f, 0.0f, 0.0f});
    f.frames(5);
    EXPECT_LT(glm::distance(stopped, localAxis({1.0f, 0.0f, 0.0f})), 1e-4f);
    // endFire stops the spin at once; no frame has to run in between.
    barrel->beginFire();
    barrel->endFire();
    EXPECT_FALSE(barrel->isFiring);
}

TEST(WeaponModel, CrosshairWaitsItsDelayUnlessInstant) {
    for (bool instant : {true, false}) {
        SCOPED_TRACE(instant ? "instant" : "delayed");
        Figure f;
        Weapon* w = f.holder->getWeapon(W::ASSAULT_RIFLE);
        vk::GameObject& cross = f.engine.scene().createObject("Crosshair", &w->transform());
        w->crosshair = &cross;
        // The crosshair starts hidden, so finding it active later can only come from the weapon
        // showing it.
        cross.setActive(false);
        f.holder->setupWeapon(W::ASSAULT_RIFLE);
        f.frames(1);
        w->showCrosshair(instant);
        EXPECT_EQ(cross.activeSelf(), instant);
        f.frames(20);
        EXPECT_EQ(cross.activeSelf(), instant) << "not yet at 0.33 s";
        // 26 frames after showCrosshair is about 0.43 s, so the two checks place the delay between
        // 0.33 s and 0.43 s.
        f.frames(6);
        EXPECT_TRUE(cross.activeSelf());
        EXPECT_TRUE(w->crosshairSetup);
    }
}

TEST(WeaponModel, AutoAimTintIsUndoneAndSpinEndsTheAttack) {
    Figure f;
    Weapon* w = f.holder->getWeapon(W::PISTOL);
    auto* r = w->getComponent<vk::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // Held by value, so the tint applied next cannot change the colour to compare with.
    vk::Color before = r->material()->color;
    w->setColor(false);
    EXPECT_EQ(r->material()->color.g, 1.0f);
    EXPECT_EQ(r->material()->color.r, 0.0f);
    w->setColor(true);
    EXPECT_EQ(r->material()->color.r, before.r);
    EXPECT_EQ(r->material()->color.b, before.b);

    f.holder->setupWeapon(W::PISTOL);
    w->animateAttack = true;
    w->startAnimation();
    EXPECT_TRUE(w->isAnimatingAttack);
    float yaw = w->transform().localEulerAngles().y;
    w->Rotate(0.25f);
    // Eight frames are 0.13 s of the 0.25 s turn, roughly half way round. deltaAngle wraps to the
    // shorter way, so the magnitude is compared with a loose 30 degrees.
    f.frames(8);
    EXPECT_TRUE(w->isAnimatingAttack);
    EXPECT_GT(std::fabs(vk::math::deltaAngle(yaw, w->transform().localEulerAngles().y)), 30.0f);
    // 18 frames are 0.3 s, past the 0.25 s turn. A full 360 degrees wraps to a difference of 0,
    // which is why the yaw must match its start.
    f.frames(10);
    EXPECT_FALSE(w->isAnimatingAttack);
    EXPECT_NEAR(vk::math::deltaAngle(yaw, w->transform().localEulerAngles().y), 0.0f, 0.5f) << "one whole turn";
}

}  // namespace
