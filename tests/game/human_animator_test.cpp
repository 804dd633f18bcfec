/*
 * Puts a human figure through its speeds, weapons, fidgets, attacks, walk and death, and checks
 * what the animator shows for them. The first two tests call the animator's static functions and
 * need no figure. The later ones build a FigureRig, change it through `rig.human` and
 * `rig.driver`, let simulated time pass, and read the outcome from the animator's parameters and
 * layer states, the joints or the root transform. Time has to pass before a layer state is read,
 * because the layers move between states as the rig runs.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/HumanFigureRig.h"
#include "figure_fixture.h"

using namespace figure_test;
using Weapons = PlayerCharacter::HumanWeapons;
using Idle = HumanAnimator::IdleAnimations;

namespace {

const std::set<std::string>& fidgetStates() {
    static const std::set<std::string> names = {"ARMS",  "HIPS",   "WATCH",   "DANCE",  "SMOKING",
                                                "SALUTE", "WIPE", "LEANING", "SITTING"};
    return names;
}

// Whether the figure plays any fidget during `seconds` of standing still.
bool fidgetsWithin(FigureRig& rig, float seconds) {
    // Time moves in steps of 0.1 s: 12 s makes 120 steps, and a wait below 0.1 s makes none and
    // returns false.
    for (int i = 0; i < static_cast<int>(seconds * 10.0f); ++i) {
        rig.run(0.1f);
        // Returns at the first sign of a fidget and leaves the remaining time unspent, so a fidget
        // that starts during the wait is at most one step old when the caller gets the rig back.
        // Tests that time a fidget count from there.
        if (rig.animator().getInteger(HumanAnimator::kAnimation) != 0) return true;
        if (fidgetStates().count(rig.baseState())) return true;
    }
    return false;
}

}  // namespace

TEST(HumanAnimatorSpeed, ShownSpeedFollowsTheFiguresRules) {
    using In = HumanAnimator::SpeedInputs;
    auto enemy = [](bool idle) {
        In in;
        in.hasCharacter = true;
        in.characterIdle = idle;
        return in;
    };
    auto player = [](bool backwards) {
        In in;
        in.isPlayer = true;
        in.hasCharacter = true;
        in.walkingBackwards = backwards;
        return in;
    };
    In boss = enemy(false);
    boss.customScaling = 2.0f;
    In over = enemy(false);
    over.levelOver = true;
    In dead = enemy(false);
    dead.dead = true;
    In held = enemy(false);
    held.overrideSpeed = true;
    // A hostage sets neither the player nor the character flag and keeps the default inputs. At
    // speed 0 it is shown standing, where an enemy that is not idle is shown at 0.49.
    In hostage;
    // `speed` goes in and `shown` is expected back. 0.49 is the walk: 0.3 is raised to it and 0.54
    // lowered to it, while 0.9 passes through as a run. Level over, death and a held pose win over
    // the speed and give 0.
    struct Case {
        const char* what;
        float speed;
        In in;
        float shown;
        bool setsPlayback;
        float playback;
    } cases[] = {
        {"an enemy walking slowly is shown walking", 0.3f, enemy(false), 0.49f, false, 1.0f},
        {"an idle enemy's slow walk is a walk too", 0.3f, enemy(true), 0.49f, false, 1.0f},
        {"an enemy between path points keeps walking", 0.0f, enemy(false), 0.49f, false, 1.0f},
        {"an idle enemy stands", 0.0f, enemy(true), 0.0f, false, 1.0f},
        {"an enemy running", 0.9f, enemy(false), 0.9f, false, 1.0f},
        {"just below the run", 0.54f, enemy(false), 0.49f, false, 1.0f},
        {"a boss always walks", 0.9f, boss, 0.49f, false, 1.0f},
        {"a boss standing stays standing", 0.0f, [] { In b; b.hasCharacter = true; b.characterIdle = true; b.customScaling = 2.0f; return b; }(), 0.0f, false, 1.0f},
        {"the player backing away fast walks at double speed", 0.9f, player(true), 0.49f, true, 2.0f},
        {"the player backing away slowly plays normally", 0.5f, player(true), 0.49f, true, 1.0f},
        {"the player running forwards", 0.9f, player(false), 0.9f, true, 1.0f},
        {"the player standing", 0.0f, player(false), 0.0f, true, 1.0f},
        {"nobody walks once the level is over", 0.9f, over, 0.0f, false, 1.0f},
        {"a dead figure never walks", 0.9f, dead, 0.0f, false, 1.0f},
        {"a held pose never walks", 0.9f, held, 0.0f, false, 1.0f},
        {"a hostage that moves walks", 0.2f, hostage, 0.49f, false, 1.0f},
        {"a hostage that stands stands", 0.0f, hostage, 0.0f, false, 1.0f},
    };
    for (const Case& c : cases) {
        HumanAnimator::ShownSpeed s = HumanAnimator::shownSpeed(c.speed, c.in);
        EXPECT_FLOAT_EQ(s.speed, c.shown) << c.what;
        EXPECT_EQ(s.setsPlayback, c.setsPlayback) << c.what;
        // The playback rate counts only when the result says it sets one. The 1.0 in the other
        // rows just fills the column and is not compared.
        if (c.setsPlayback) {
            EXPECT_FLOAT_EQ(s.playback, c.playback) << c.what;
        }
    }
}

TEST(HumanAnimatorWeapons, WeaponPoseValuesAndTwists) {
    struct Case {
        Weapons weapon;
        int pose;
        float twist;
    } cases[] = {
        {Weapons::NO_WEAPON, 0, 0},  {Weapons::MELEE_1, 0, 0},   {Weapons::PISTOL, 1, 0},
        {Weapons::ASSAULT_RIFLE, 2, 52}, {Weapons::GRENADE, 10, 0}, {Weapons::RPG, 8, 52},
        {Weapons::SNIPER, 5, 51},    {Weapons::MINI_GUN, 9, 62},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HumanAnimator::weaponTypeValue(c.weapon), c.pose) << enumName(c.weapon);
        EXPECT_FLOAT_EQ(HumanAnimator::bodyTwist(c.weapon), c.twist) << enumName(c.weapon);
    }
    // The long guns hang where their twist lines them up with the aim.
    using namespace figure_rig;
    // `twist` repeats the number expected from bodyTwist for the same gun in the table above, so
    // changing a gun's twist means changing its mount and both tables together.
    struct Mount {
        const LongGunMount& m;
        float twist;
    } mounts[] = {{kRifleMount, 52}, {kSniperMount, 51}, {kRpgMount, 52}, {kMiniGunMount, 62}};
    // The turns have to cancel out: with the minigun's twist of 62, mount yaw, spine turn and
    // chest turn must total -62. Any remainder would leave the gun pointing beside the aim.
    for (const Mount& m : mounts)
        EXPECT_NEAR(m.m.yaw + m.m.spineTurn + m.m.chestTurn + m.twist, 0.0f, 1e-4f) << "mount with twist " << m.twist;
}

// Player and enemies treat the same weapon differently, so the table names both. With a pistol an
// enemy shows pose 0, although weaponTypeValue gives 1 for it; the player shows 1.
TEST(HumanAnimatorWeapons, HeldPoseAndFidgetsByWeapon) {
    struct Case {
        const char* what;
        bool isPlayer;
        Weapons weapon;
        int shownPose;
        const char* upperState;
        bool fidgets;
    } cases[] = {
        {"an enemy's pistol stays holstered and it fidgets", false, Weapons::PISTOL, 0, "Unarmed", true},
        {"an enemy with a knife fidgets", false, Weapons::MELEE_1, 0, "Unarmed", true},
        {"an enemy holds its assault rifle and never fidgets", false, Weapons::ASSAULT_RIFLE, 2, "Rifle", false},
        {"an enemy holds its RPG", false, Weapons::RPG, 8, "Rpg", false},
        {"an enemy holds its sniper rifle", false, Weapons::SNIPER, 5, "Sniper", false},
        {"an enemy holds its minigun", false, Weapons::MINI_GUN, 9, "MiniGun", false},
        {"the player shows its pistol and never fidgets", true, Weapons::PISTOL, 1, "Pistol", false},
        {"the unarmed player never fidgets", true, Weapons::NO_WEAPON, 0, "Unarmed", false},
        {"the player with a knife never fidgets", true, Weapons::MELEE_1, 0, "Unarmed", false},
    };
    for (const Case& c : cases) {
        FigureRig rig(c.isPlayer);
        rig.human->setupWeapon(c.weapon);
        rig.run(0.5f);
        EXPECT_EQ(rig.animator().getInteger(HumanAnimator::kWeaponType), c.shownPose) << c.what;
        EXPECT_EQ(rig.upperState(), c.upperState) << c.what;
        EXPECT_EQ(rig.human->randomizeAnimation, c.fidgets) << c.what;
        // Fidgets come 3 to 11 s after the figure stands still.
        EXPECT_EQ(fidgetsWithin(rig, 40.0f), c.fidgets) << c.what;
    }
}

// Four rounds of 15 s make up the minute. Each round outlasts the longest fidget wait of 11 s, so
// a fidget that had been lined up would have time to show.
TEST(HumanAnimatorIdle, APlayerStandingForAMinuteNeverFidgets) {
    FigureRig rig(true);
    rig.human->setupWeapon(Weapons::NO_WEAPON);
    // Even with fidget names to choose from and stops and starts in between.
    for (int round = 0; round < 4; ++round) {
        rig.driver->speed = 0.0f;
        EXPECT_FALSE(fidgetsWithin(rig, 15.0f)) << "round " << round;
        rig.driver->speed = 0.6f;
        rig.run(0.5f);
    }
    EXPECT_FALSE(rig.human->randomAnimationPending);
}

TEST(HumanAnimatorIdle, AFidgetingEnemyReturnsToIdleAfterItsFidget) {
    FigureRig rig(false);
    // With a single name to draw from, the pick is certain and the state can be checked by name.
    rig.human->randomAnimations = {"WATCH"};
    rig.human->setupWeapon(Weapons::PISTOL);
    // 12 s covers the longest wait. The timings below count from the start of this fidget, so the
    // test stops here if none came.
    ASSERT_TRUE(fidgetsWithin(rig, 12.0f));
    rig.run(0.5f);
    EXPECT_EQ(rig.baseState(), "WATCH");
    // The parameter holds the enum value plus one, which keeps 0 free to mean no fidget.
    EXPECT_EQ(rig.animator().getInteger(HumanAnimator::kAnimation), static_cast<int>(Idle::WATCH) + 1);
    // This is about 1.5 s after the start: past the one second of WATCH, yet before the next
    // fidget, which takes at least 3 s to come.
    rig.run(1.0f);
    EXPECT_EQ(rig.animator().getInteger(HumanAnimator::kAnimation), 0) << "WATCH lasts one second";
    EXPECT_EQ(rig.baseState(), figure_states::kLocomotion);
    EXPECT_TRUE(rig.human->randomAnimationPending) << "and the next fidget is lined up";
    // Walking off stops a fidget at once.
    ASSERT_TRUE(fidgetsWithin(rig, 12.0f));
    rig.driver->speed = 0.49f;
    rig.run(0.1f);
    EXPECT_EQ(rig.animator().getInteger(HumanAnimator::kAnimation), 0);
    EXPECT_FALSE(rig.human->isAnimating);
}

TEST(HumanAnimatorIdle, UnknownFidgetNamesAreSkipped) {
    FigureRig rig(false);
    // No fidget state has this name. The 15 s below exceed the longest wait, so a fidget would
    // have come due by then.
    rig.human->randomAnimations = {"JUGGLING"};
    rig.human->setupWeapon(Weapons::PISTOL);
    EXPECT_FALSE(fidgetsWithin(rig, 15.0f));
    EXPECT_EQ(rig.baseState(), figure_states::kLocomotion);
}

TEST(HumanAnimatorIdle, SaluteOnlyWhenAliveAndNotAttacking) {
    struct Case {
        const char* what;
        bool kill;
        bool attack;
        bool salutes;
    } cases[] = {
        {"standing", false, false, true},
        {"dead", true, false, false},
        {"attacking", false, true, false},
    };
    for (const Case& c : cases) {
        FigureRig rig(false);
        rig.driver->driving = false;
        // An enemy with an assault rifle does not fidget by itself, so a salute seen below comes
        // from startSalute.
        rig.human->setupWeapon(Weapons::ASSAULT_RIFLE);
        // Death or attack comes before the salute, because the point is whether a figure already
        // in that state refuses it.
        if (c.kill) rig.human->playDeath(false);
        if (c.attack) rig.human->beginAttack();
        rig.human->startSalute();
        rig.run(0.5f);
        bool saluting = rig.animator().getInteger(HumanAnimator::kAnimation) == static_cast<int>(Idle::SALUTE) + 1;
        EXPECT_EQ(saluting, c.salutes) << c.what;
        EXPECT_EQ(rig.baseState() == "SALUTE", c.salutes) << c.what;
    }
}

TEST(HumanAnimatorAttack, PoseLengthsPlaybackAndRecovery) {
    // `length` is in seconds and `playback` is the animator's speed during the attack. The knife's
    // 0.5 s at 4.0 and the grenade's 0.8 s at 2.5 both cover 2 s of animation, so changing one
    // number alone would cut the motion short or overrun it.
    struct Case {
        const char* what;
        Weapons weapon;
        bool grenade;
        float length;
        float playback;
        int pose;
        const char* upperState;
    } cases[] = {
        {"rifle shot", Weapons::ASSAULT_RIFLE, false, 0.1f, 1.0f, 2, "RifleShoot"},
        {"pistol shot", Weapons::PISTOL, false, 0.1f, 1.0f, 1, "PistolShoot"},
        {"knife swing", Weapons::MELEE_1, false, 0.5f, 4.0f, 10, figure_states::kThrow},
        {"grenade throw", Weapons::ASSAULT_RIFLE, true, 0.8f, 2.5f, 10, figure_states::kThrow},
    };
    for (const Case& c : cases) {
        FigureRig rig(true);
        rig.human->setupWeapon(c.weapon);
        rig.run(0.2f);
        if (c.grenade)
            rig.human->playGrenadeAnimation();
        else
            rig.human->beginAttack();
        EXPECT_TRUE(rig.human->isAttacking) << c.what;
        EXPECT_FLOAT_EQ(rig.human->attackTimerTarget, c.length) << c.what;
        // Two frames are about 0.03 s at 60 frames a second: enough for the animator to take up
        // the attack, and still inside the 0.1 s of a shot.
        rig.engine.runFrames(2);
        EXPECT_FLOAT_EQ(rig.animator().speed, c.playback) << c.what;
        EXPECT_EQ(rig.animator().getInteger(HumanAnimator::kWeaponType), c.pose) << c.what;
        EXPECT_FLOAT_EQ(rig.animator().getFloat(HumanAnimator::kSpeed), 0.0f) << c.what;
        // A swing or throw lasts long enough to arrive in its state. A shot would be over after
        // another 0.1 s, so its state is accepted either as the current one or as the one being
        // entered on layer 1, the upper body.
        if (c.length > 0.2f) {
            rig.run(0.1f);
            EXPECT_EQ(rig.upperState(), c.upperState) << c.what;
        } else {
            bool entering = rig.upperState() == c.upperState ||
                            std::string(rig.animator().nextState(1).name) == c.upperState;
            EXPECT_TRUE(entering) << c.what << ": " << rig.upperState();
        }
        rig.run(c.length + 0.1f);
        EXPECT_FALSE(rig.human->isAttacking) << c.what;
        EXPECT_FALSE(rig.human->overrideSpeed) << c.what;
        EXPECT_FALSE(rig.animator().getBool(HumanAnimator::kShoot)) << c.what;
        EXPECT_FLOAT_EQ(rig.animator().speed, 1.0f) << c.what;
        // The swing and the throw borrow pose 10; afterwards the knife must be back at 0 and the
        // rifle at 2.
        EXPECT_EQ(rig.animator().getInteger(HumanAnimator::kWeaponType), HumanAnimator::weaponTypeValue(c.weapon))
            << c.what << ": back to the weapon's pose";
    }
}

TEST(HumanAnimatorPose, PlayerTwistsForLongGunsAndLooksBack) {
    // `yaw` is the root's turn in degrees, `head` the horizontal head parameter. A weapon that
    // twists the body also sets the head to -1; one without a twist leaves both at 0.
    struct Case {
        Weapons weapon;
        float yaw;
        float head;
    } cases[] = {{Weapons::ASSAULT_RIFLE, 52, -1}, {Weapons::RPG, 52, -1}, {Weapons::SNIPER, 51, -1},
                 {Weapons::MINI_GUN, 62, -1},      {Weapons::PISTOL, 0, 0},  {Weapons::NO_WEAPON, 0, 0}};
    for (const Case& c : cases) {
        FigureRig rig(true);
        rig.human->setupWeapon(c.weapon);
        rig.run(0.5f);
        float yaw = rig.root->transform().localEulerAngles().y;
        EXPECT_NEAR(yaw, c.yaw, 0.01f) << enumName(c.weapon);
        EXPECT_FLOAT_EQ(rig.animator().getFloat(HumanAnimator::kHeadHorizontal), c.head) << enumName(c.weapon);
        EXPECT_EQ(std::string(rig.animator().currentState(2).name),
                  c.head < 0 ? figure_states::kHeadTurned : figure_states::kHeadForward)
            << enumName(c.weapon);
    }
    // An enemy does not twist until it chases the player.
    FigureRig enemy(false);
    enemy.human->setupWeapon(Weapons::ASSAULT_RIFLE);
    enemy.run(0.2f);
    EXPECT_NEAR(enemy.root->transform().localEulerAngles().y, 0.0f, 0.01f);
    // The weapon stays as it was, so the move from 0 to 52 degrees comes from the chase flag
    // alone.
    enemy.human->isFollowingPlayer = true;
    enemy.run(0.2f);
    EXPECT_NEAR(enemy.root->transform().localEulerAngles().y, 52.0f, 0.01f);
}

TEST(HumanAnimatorPose, LocalPositionResetUnlessFrozen) {
    for (bool freeze : {false, true}) {
        FigureRig rig(false);
        rig.human->freezePosition = freeze;
        // This offset is about 0.36 long. Within 0.1 s it must be gone from a free figure and
        // untouched on a frozen one.
        rig.root->transform().setLocalPosition({0.3f, 0.0f, 0.2f});
        rig.run(0.1f);
        float moved = glm::length(rig.root->transform().localPosition());
        EXPECT_NEAR(moved, freeze ? glm::length(vk::Vec3(0.3f, 0.0f, 0.2f)) : 0.0f, 1e-5f) << "frozen " << freeze;
    }
}

TEST(HumanAnimatorWalk, AWalkingFiguresFeetAlternate) {
    FigureRig rig(false);
    rig.human->setupWeapon(Weapons::PISTOL);
    // Turned away from the world's axes, so the feet are compared along the
    // figure's own heading.
    rig.root->transform().setEulerAngles({0, 70, 0});
    rig.human->freezePosition = true;
    // Gives 1 when the left foot is ahead, -1 for the right, and 0 while they are within 0.15
    // units along the heading: a gap of 0.2 gives 1, one of 0.1 gives 0. The optional pointer
    // receives the signed gap.
    auto lead = [&](float* gap = nullptr) {
        vk::Vec3 between = rig.joint(figure_rig::kLeftFoot).position() - rig.joint(figure_rig::kRightFoot).position();
        float d = glm::dot(between, rig.root->transform().forward());
        if (gap) *gap = d;
        return d > 0.15f ? 1 : d < -0.15f ? -1 : 0;
    };
    rig.driver->speed = 0.0f;
    rig.run(1.0f);
    float gap = 0.0f;
    EXPECT_EQ(lead(&gap), 0) << "standing: feet level, gap " << gap;

    // An enemy's slow walk is shown as the walk (0.49): one stride a second.
    rig.driver->speed = 0.3f;
    rig.run(0.5f);
    EXPECT_FLOAT_EQ(rig.animator().getFloat(HumanAnimator::kSpeed), 0.49f);
    std::vector<std::pair<int, int>> runs;
    for (int frame = 0; frame < 240; ++frame) {
        rig.engine.runFrames(1);
        int foot = lead();
        // Frames with the feet about level are left out, so the change of lead adds no entry, and
        // a brief level moment within one foot's lead does not split its run.
        if (foot == 0) continue;
        if (runs.empty() || runs.back().first != foot)
            runs.push_back({foot, 1});
        else
            ++runs.back().second;
    }
    // One stride a second has two leads, so four seconds hold about eight. Seven leaves room for
    // where the window falls.
    ASSERT_GE(runs.size(), 7u) << "left, right, left, ... for four seconds";
    // The first and last runs are skipped, since the window may cut them short. At 60 frames a
    // second, half a stride is 30 frames, the upper limit below.
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        EXPECT_GE(runs[i].second, 12) << "run " << i << ": no stumbles";
        EXPECT_LE(runs[i].second, 30) << "run " << i << ": each foot leads for at most half a stride";
    }
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        rig.engine.runFrames(1);
        lead(&gap);
        widest = std::max(widest, std::abs(gap));
    }
    EXPECT_GT(widest, 0.5f) << "a real stride, not a shuffle";

    // Running: a longer stride, and faster.
    rig.driver->speed = 1.0f;
    rig.run(0.5f);
    float runWidest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        rig.engine.runFrames(1);
        lead(&gap);
        runWidest = std::max(runWidest, std::abs(gap));
    }
    // After a walk with a widest gap of 0.6, the run's must exceed 0.72.
    EXPECT_GT(runWidest, widest * 1.2f);

    rig.driver->speed = 0.0f;
    rig.run(1.0f);
    EXPECT_TRUE(rig.human->isStandingStill);
    EXPECT_EQ(lead(&gap), 0) << "stopped: feet together again, gap " << gap;
}

TEST(HumanAnimatorDeath, DeathPoseThenTheBodySinks) {
    struct Case {
        const char* what;
        bool hideBody;
        bool sinks;
    } cases[] = {{"an enemy's body sinks", true, true}, {"the player's body stays", false, false}};
    for (const Case& c : cases) {
        // Both cases use a figure that is not the player's. Whether the body sinks follows from
        // the argument to playDeath.
        FigureRig rig(false);
        rig.human->setupWeapon(Weapons::ASSAULT_RIFLE);
        rig.driver->speed = 0.6f;
        rig.run(0.5f);
        rig.human->playDeath(c.hideBody);
        // No frame has run since playDeath, so it must have set these values itself.
        EXPECT_FALSE(rig.human->isAlive) << c.what;
        EXPECT_EQ(rig.animator().getInteger(HumanAnimator::kWeaponType), 0) << c.what;
        EXPECT_TRUE(rig.animator().getBool(HumanAnimator::kDeath)) << c.what;
        EXPECT_EQ(rig.animator().getInteger(HumanAnimator::kDeathType), 1) << c.what;
        rig.run(1.5f);
        EXPECT_EQ(rig.baseState(), figure_states::kDeath) << c.what;
        EXPECT_EQ(rig.upperState(), figure_states::kUnarmed) << c.what;
        EXPECT_FLOAT_EQ(rig.animator().getFloat(HumanAnimator::kSpeed), 0.0f) << c.what << ": the body stops walking";
        // Lying down: the hips near the ground.
        EXPECT_LT(rig.joint(figure_rig::kHips).position().y, 0.3f) << c.what;
        EXPECT_FALSE(rig.human->isBodySinking) << c.what << ": not before 2.25 s";
        vk::Vec3 before = rig.root->transform().position();
        // With the 1.5 s above this makes 3.25 s since death, one second past the start of the
        // sinking.
        rig.run(1.75f);
        EXPECT_EQ(rig.human->isBodySinking, c.sinks) << c.what;
        vk::Vec3 after = rig.root->transform().position();
        float sunk = glm::dot(before - after, rig.root->transform().up());
        // 0.75 units a second along its own down, for the second after 2.25 s.
        EXPECT_NEAR(sunk, c.sinks ? 0.75f : 0.0f, 0.1f) << c.what;
        // A dead figure ignores the walk and the fidgets.
        rig.human->setSpeed(0.9f);
        // Both requests reach a figure that is already dead. Obeying either would take it out of
        // the death state or set a fidget value.
        rig.human->playAnimation(Idle::DANCE);
        rig.run(0.2f);
        EXPECT_EQ(rig.baseState(), figure_states::kDeath) << c.what;
        EXPECT_EQ(rig.animator().getInteger(HumanAnimator::kAnimation), 0) << c.what;
    }
}
