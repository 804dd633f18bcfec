#include "combat/HumanAnimator.h"

namespace {

using Weapons = PlayerCharacter::HumanWeapons;

// Figures this much bigger than a soldier are bosses: they only ever walk.
constexpr float kLargeScaling = 1.5f;

}  // namespace

HumanAnimator::ShownSpeed HumanAnimator::shownSpeed(float speed, const SpeedInputs& in) {
    ShownSpeed out;
    // Standing still is final for the dead and for a held pose; raising such
    // a zero would walk a corpse on the spot.
    if (in.overrideSpeed || in.dead) {
        speed = 0.0f;
    } else if (!in.isPlayer && speed < 0.4f) {
        // An enemy between path points keeps its legs going; one without an
        // owner (a hostage) only walks when it actually moves.
        bool walking = in.hasCharacter ? !in.characterIdle : speed > 0.0f;
        if (walking) speed = 0.4f;
    }
    if (in.isPlayer) {
        out.setsPlayback = true;
        if (speed > 0.51f && in.walkingBackwards) {
            out.playback = 2.0f;
            speed = 0.49f;
        }
    }
    if (speed > 0.0f && (in.customScaling > kLargeScaling || speed < 0.55f)) speed = 0.49f;
    if (in.levelOver) speed = 0.0f;
    out.speed = speed;
    return out;
}

int HumanAnimator::weaponTypeValue(Weapons weapon) {
    switch (weapon) {
        case Weapons::NO_WEAPON:
        case Weapons::MELEE_1: return 0;
        case Weapons::PISTOL: return 1;
        case Weapons::ASSAULT_RIFLE: return 2;
        case Weapons::GRENADE: return 10;
        case Weapons::RPG: return 8;
        case Weapons::SNIPER: return 5;
        case Weapons::MINI_GUN: return 9;
    }
    return 0;
}

float HumanAnimator::bodyTwist(Weapons weapon) {
    switch (weapon) {
        case Weapons::ASSAULT_RIFLE:
        case Weapons::RPG: return 52.0f;
        case Weapons::SNIPER: return 51.0f;
        case Weapons::MINI_GUN: return 62.0f;
        default: return 0.0f;
    }
}

bool HumanAnimator::idleAnimationNamed(std::string_view name, IdleAnimations& out) {
    for (int i = 0; i <= static_cast<int>(IdleAnimations::SITTING); ++i) {
        auto a = static_cast<IdleAnimations>(i);
        if (enumName(a) == name) {
            out = a;
            return true;
        }
    }
    return false;
}
