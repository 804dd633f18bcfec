// Turns a human figure's state into animator parameters: walking speed,
// weapon pose, attack and throw poses, idle fidgets, the salute, death and
// the sinking of dead bodies. The figure's state machine reads the
// parameters by these names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class Animator;
}

class LevelManager;

class HumanAnimator : public vk::Component {
public:
    enum class IdleAnimations {
        ARMS = 0, HIPS = 1, WATCH = 2, DANCE = 3, SMOKING = 4, SALUTE = 5, WIPE = 6, LEANING = 7, SITTING = 8
    };

    // Parameter names of the figure's state machine.
    static constexpr std::string_view kSpeed = "Speed_f";
    static constexpr std::string_view kAnimation = "Animation_int";  // 0: none, else idle animation + 1
    static constexpr std::string_view kWeaponType = "WeaponType_int";
    static constexpr std::string_view kHeadHorizontal = "Head_Horizontal_f";
    static constexpr std::string_view kHeadVertical = "Head_Vertical_f";
    static constexpr std::string_view kShoot = "Shoot_b";
    static constexpr std::string_view kFullAuto = "FullAuto_b";
    static constexpr std::string_view kDeathType = "DeathType_int";
    static constexpr std::string_view kDeath = "Death_b";

    vk::Ref<vk::Animator> animator;
    // Names of the idle fidgets chosen at random.
    std::vector<std::string> randomAnimations{"HIPS", "WIPE"};
    bool isStandingStill = false;
    float attackTimer = 0.0f;
    float attackTimerTarget = 0.1f;
    float idleTimer = 0.0f;
    float idleTarget = 0.0f;
    float sinkTimer = 0.0f;
    bool sinkTimerReady = false;
    bool freezePosition = false;
    bool randomizeAnimation = false;
    bool isAttacking = false;
    bool isAlive = true;
    bool randomAnimationPending = false;
    bool isPlayer = false;
    bool overrideSpeed = false;
    bool isBodySinking = false;
    bool isAnimating = false;
    float animationDuration = 1.0f;
    float animationTimer = 1.0f;
    int lastAnimation = 0;
    bool isFollowingPlayer = false;
    // Owner; none for hostages, guards and drivers.
    vk::Ref<PlayerCharacter> playerCharacter;
    vk::Ref<LevelManager> manager;
    PlayerCharacter::HumanWeapons currentWeapon = PlayerCharacter::HumanWeapons::NO_WEAPON;

    // What the speed rules read of the figure and its owner, gathered once
    // per call so the rules themselves are a plain function.
    struct SpeedInputs {
        bool isPlayer = false;
        bool hasCharacter = false;
        bool characterIdle = false;
        bool walkingBackwards = false;
        float customScaling = 1.0f;
        bool levelOver = false;
        bool dead = false;
        bool overrideSpeed = false;
    };
    struct ShownSpeed {
        float speed = 0.0f;
        // Playback speed for the animator; only the player's figure sets it here.
        bool setsPlayback = false;
        float playback = 1.0f;
    };
    static ShownSpeed shownSpeed(float speed, const SpeedInputs& in);
    // "WeaponType_int" of a weapon in hand.
    static int weaponTypeValue(PlayerCharacter::HumanWeapons weapon);
    // Turn of the figure about its up axis that lines the held weapon up with
    // the aim, for the figures that twist (0 for the others).
    static float bodyTwist(PlayerCharacter::HumanWeapons weapon);
    // The idle animation with this name; false for an unknown name.
    static bool idleAnimationNamed(std::string_view name, IdleAnimations& out);

    void update() override;

    void setup(bool isPlayer, PlayerCharacter* playerCharacter);
    void setWeaponType(PlayerCharacter::HumanWeapons weapon);
    void setupWeapon(PlayerCharacter::HumanWeapons currentWeapon);
    void setSpeed(float speed);
    void beginAttack();
    void endAttack();
    void playGrenadeAnimation();
    void playDeath(bool hideBody);
    void playAnimation(IdleAnimations animationType);
    void playRandomAnimation();
    void playIdleAnimation();
    void startSalute();
    void animationComplete();
    void resetDamage();
    void sinkHumanBody();

private:
    vk::Animator* anim() const;
    // Turns the figure by `twist` about its up axis, keeping the rest of its turn.
    void applyTwist(float twist);
    bool levelOver() const;
    float ownerScaling() const;

    // The last twist worked out: the figure's turn before and after it. A
    // figure that holds the turn it was given needs no new one.
    bool twistKnown_ = false;
    float twistAngle_ = 0.0f;
    vk::Quat twistFrom_{1.0f, 0.0f, 0.0f, 0.0f};
    vk::Quat twistTo_{1.0f, 0.0f, 0.0f, 0.0f};
};

std::string_view enumName(HumanAnimator::IdleAnimations a);
