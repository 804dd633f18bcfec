#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "characters/PlayerCharacter.h"
#include "combat/Item.h"
#include "level/CrateSpawningArea.h"
#include "combat/Weapon.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "ui/PowerButton.h"
#include "ui/TutorialAbility.h"
#include "ui/TutorialStep.h"
#include "ui/UI_game.h"

namespace {

// Distances go by the reach of the bot's weapon (its vision range, the
// distance its shots count for): nearer than kDanger of it the nearest
// soldier is a danger and the bot walks away; farther than kEngage of it the
// bot closes in; between the two it circles him. It fires at soldiers within
// the reach.
constexpr float kDanger = 0.35f;
constexpr float kMinDanger = 1.5f;
constexpr float kEngage = 0.8f;
constexpr float kFallbackReach = 3.0f;
// How far the bot looks for pick-ups worth a detour, and how near a soldier
// may be for the detour still to be worth it.
constexpr float kPickupReach = 9.0f;
constexpr float kPickupSafety = 4.5f;
// How often the bot looks round for pick-ups and crate areas.
constexpr float kLookSeconds = 0.5f;
// Abilities: used when this many soldiers are this near.
constexpr int kAbilityCrowd = 2;
constexpr float kAbilityRadius = 6.0f;
constexpr float kAbilityPause = 1.5f;
// Circling changes direction now and then so it does not wear one groove.
constexpr float kStrafeSeconds = 3.0f;
// Less than this progress in kStuckSeconds while walking means stuck: a
// sidestep of kSidestepSeconds follows.
constexpr float kStuckProgress = 0.3f;
constexpr float kStuckSeconds = 1.5f;
constexpr float kSidestepSeconds = 0.8f;

struct Seen {
    vk::Vec3 position{0.0f};
    float distance = 0.0f;
};

// Where the point lies on the stick, as the player sees it: the direction
// across the planet's surface from the soldier, expressed in the screen's
// right and up as they lie on the ground under him. Unit length, or zero
// when the point is straight above or below.
vk::Vec2 stickToward(const vk::Vec3& from, const vk::Vec3& up, const vk::Vec3& target, const vk::Camera& camera) {
    vk::Vec3 d = target - from;
    d -= up * glm::dot(d, up);
    vk::Vec3 right = camera.transform().right();
    right -= up * glm::dot(right, up);
    vk::Vec3 screenUp = camera.transform().up();
    screenUp -= up * glm::dot(screenUp, up);
    if (glm::dot(right, right) < 1e-8f || glm::dot(screenUp, screenUp) < 1e-8f) return vk::Vec2(0.0f);
    vk::Vec2 s{glm::dot(d, glm::normalize(right)), glm::dot(d, glm::normalize(screenUp))};
    float len = glm::length(s);
    return len > 1e-5f ? s / len : vk::Vec2(0.0f);
}

vk::Vec2 perpendicular(const vk::Vec2& v) { return {-v.y, v.x}; }

vk::Vec2 normalized(const vk::Vec2& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : vk::Vec2(0.0f);
}

vk::Vec3 bodyPosition(const PlayerCharacter& c) {
    const GravityObject* body = c.gravityObject.get();
    const vk::Transform* t = body ? body->physicsTransform.get() : nullptr;
    return t ? t->position() : c.transform().position();
}

// The living soldiers of the other side, nearest first.
std::vector<Seen> enemiesOf(const LevelManager& level, const PlayerCharacter& player, const vk::Vec3& at) {
    std::vector<Seen> out;
    auto consider = [&](const PlayerCharacter* c) {
        if (!c || c == &player || c->isPlayer || !c->isAlive) return;
        if (!c->gameObject().activeInHierarchy()) return;
        vk::Vec3 p = bodyPosition(*c);
        out.push_back({p, glm::length(p - at)});
    };
    const GameArea* area = level.gameArea.get();
    const vk::Transform* enemies = area ? area->enemyObjects.get() : nullptr;
    if (enemies) {
        // A unit's character sits on its root; only a holder of several
        // (a squad object) needs its subtree searched.
        for (int i = 0; i < enemies->childCount(); ++i) {
            const vk::Transform* t = enemies->child(i);
            if (!t) continue;
            if (const PlayerCharacter* c = t->gameObject().getComponent<PlayerCharacter>()) {
                consider(c);
                continue;
            }
            for (const PlayerCharacter* c : t->gameObject().getComponentsInChildren<PlayerCharacter>()) consider(c);
        }
    } else {
        for (const PlayerCharacter* c : level.gameObject().scene().findObjectsOfType<PlayerCharacter>()) consider(c);
    }
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    return out;
}

// Pick-ups lying in the level (of those last looked up), nearest first.
std::vector<Seen> pickupsNear(const std::vector<vk::Ref<Item>>& items, const vk::Vec3& at) {
    std::vector<Seen> out;
    for (const vk::Ref<Item>& r : items) {
        const Item* item = r.get();
        if (!item || item->isCollected || !item->gameObject().activeInHierarchy()) continue;
        vk::Vec3 p = item->transform().position();
        float d = glm::length(p - at);
        if (d <= kPickupReach) out.push_back({p, d});
    }
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    return out;
}

// The crate area to call crates in: the one the soldier is filling, else
// the nearest one open.
std::optional<Seen> crateArea(const std::vector<vk::Ref<CrateSpawningArea>>& areas, const vk::Vec3& at) {
    std::optional<Seen> best;
    for (const vk::Ref<CrateSpawningArea>& r : areas) {
        const CrateSpawningArea* a = r.get();
        if (!a || !a->isEnabled || !a->gameObject().activeInHierarchy()) continue;
        vk::Vec3 p = a->transform().position();
        float d = glm::length(p - at);
        if (a->playerEntered) return Seen{p, 0.0f};
        if (!best || d < best->distance) best = Seen{p, d};
    }
    return best;
}

}  // namespace

AutoPlayer::AutoPlayer(vk::Engine& engine, vk::ScriptedInput& input) : engine_(engine), input_(input) {
    input_.connectPad(kPadSlot, kPadName);
    // After the devices are sampled: what the bot decides now is read on the
    // next frame, about as late as a person's hand.
    hook_ = engine_.addHook(vk::FrameHook::Input, [this] { tick(); });
}

AutoPlayer::~AutoPlayer() { engine_.removeHook(hook_); }

void AutoPlayer::tick() {
    LevelManager* level = LevelManager::instance ? LevelManager::instance.get() : nullptr;
    PlayerCharacter* player = level ? level->playerCharacterClass.get() : nullptr;
    if (!level || !player) {
        releaseAll();
        return;
    }
    if (level->isGameOver) {
        releaseAll();
        if (!levelEnded_) {
            levelEnded_ = true;
            endTimer_ = 0.0f;
        }
        endTimer_ += vk::Time::unscaledDeltaTime();
        if (endTimer_ >= kEndLinger) engine_.requestQuit();
        return;
    }
    if (!player->isAlive) {
        releaseAll();
        return;
    }
    play(*level, *player);
}

void AutoPlayer::play(LevelManager& level, PlayerCharacter& player) {
    const float dt = vk::Time::unscaledDeltaTime();
    const vk::Camera* camera = vk::Camera::main();
    const GravityObject* body = player.gravityObject.get();
    const vk::Transform* planet = body ? body->planetTransform.get() : nullptr;
    if (!camera || !planet) {
        releaseAll();
        return;
    }
    const vk::Vec3 at = bodyPosition(player);
    const vk::Vec3 up = vk::math::normalizeSafe(at - planet->position());
    auto toward = [&](const vk::Vec3& p) { return stickToward(at, up, p, *camera); };

    Intent want;
    if (UI_game* hud = level.UI_game.get(); hud && followTutorial(level, *hud, want)) {
        apply(want);
        return;
    }
    const std::vector<Seen> enemies = enemiesOf(level, player, at);
    // What lies about is looked up now and then, as a person glances round.
    lookTimer_ -= dt;
    if (lookTimer_ <= 0.0f) {
        lookTimer_ = kLookSeconds;
        items_.clear();
        for (Item* item : level.gameObject().scene().findObjectsOfType<Item>()) items_.emplace_back(item);
        areas_.clear();
        for (CrateSpawningArea* a : level.gameObject().scene().findObjectsOfType<CrateSpawningArea>())
            areas_.emplace_back(a);
    }
    const std::vector<Seen> pickups = pickupsNear(items_, at);
    const std::optional<Seen> crates = crateArea(areas_, at);
    const Seen* nearest = enemies.empty() ? nullptr : &enemies.front();
    const Weapon* weapon = player.weapon.get();
    const float reach = weapon && weapon->weaponVisionRange > 0.0f ? weapon->weaponVisionRange : kFallbackReach;
    const float danger = std::max(kMinDanger, kDanger * reach);

    // The soldier to shoot: the nearest one in the open within reach.
    const Seen* target = nullptr;
    for (const Seen& e : enemies) {
        if (e.distance > reach) break;
        if (level.obstacleBetweenPoints(at, e.position, 0.1f, false, false, true, nullptr, false)) continue;
        target = &e;
        break;
    }

    // Walking: away from danger first; standing to shoot (a soldier turns
    // to his aim before the shot goes); pick-ups when it is safe enough;
    // then closing in on the nearest soldier, circling him at the edge of
    // reach, or strolling on when nobody is about.
    strafeTimer_ += dt;
    if (strafeTimer_ >= kStrafeSeconds) {
        strafeTimer_ = 0.0f;
        strafeSign_ = -strafeSign_;
    }
    if (nearest && nearest->distance < danger) {
        vk::Vec2 away = -toward(nearest->position);
        want.move = normalized(away + 0.4f * strafeSign_ * perpendicular(away));
    } else if (target) {
        want.move = vk::Vec2(0.0f);
    } else if (!pickups.empty() && (!nearest || nearest->distance > kPickupSafety)) {
        want.move = toward(pickups.front().position);
    } else if (crates && crates->distance == 0.0f) {
        // Standing in the area fills it: stay until the crates come.
        want.move = vk::Vec2(0.0f);
    } else if (crates && (!nearest || nearest->distance > kPickupSafety)) {
        want.move = toward(crates->position);
    } else if (nearest && nearest->distance > kEngage * reach) {
        want.move = toward(nearest->position);
    } else if (nearest) {
        want.move = strafeSign_ * perpendicular(toward(nearest->position));
    } else {
        want.move = vk::Vec2(0.0f, 0.6f);
    }

    // Unsticking: walking without getting anywhere (a rock, a wall) gets a
    // short sidestep.
    checkpointTimer_ += dt;
    if (!checkpoint_ || checkpointTimer_ >= kStuckSeconds) {
        if (checkpoint_ && glm::length(want.move) > 0.0f && glm::length(at - *checkpoint_) < kStuckProgress)
            sidestepTimer_ = kSidestepSeconds;
        checkpoint_ = at;
        checkpointTimer_ = 0.0f;
    }
    if (sidestepTimer_ > 0.0f && glm::length(want.move) > 0.0f) {
        sidestepTimer_ -= dt;
        want.move = normalized(perpendicular(want.move) * strafeSign_ - 0.3f * want.move);
    }

    // Aiming: the stick pushed all the way toward the target fires on a pad,
    // and the trigger key is held with it.
    if (target) {
        want.aim = toward(target->position);
        want.fire = glm::length(want.aim) > 0.0f;
    }

    // Abilities, when a crowd is near and the button is ready.
    abilityTimer_ = std::max(0.0f, abilityTimer_ - dt);
    int crowd = 0;
    for (const Seen& e : enemies)
        if (e.distance <= kAbilityRadius) ++crowd;
    if (crowd >= kAbilityCrowd && abilityTimer_ == 0.0f) {
        if (!player.extraCD) want.extra = true;
        else if (!player.secondaryCD) want.secondary = true;
        if (want.extra || want.secondary) abilityTimer_ = kAbilityPause;
    }
    apply(want);
}

namespace {

bool shown(const vk::GameObject& go) { return go.activeInHierarchy(); }

// The centre of a widget on the screen, in the input's pixels.
std::optional<vk::Vec2> screenCentre(const vk::GameObject& go) {
    const auto* rt = go.getComponent<vk::ui::RectTransform>();
    if (!rt) return std::nullopt;
    vk::ui::UiRect r = rt->screenRect();
    return vk::Vec2{(r.xMin + r.xMax) * 0.5f, (r.yMin + r.yMax) * 0.5f};
}

}  // namespace

bool AutoPlayer::followTutorial(LevelManager& level, UI_game& hud, Intent& want) {
    // A button on the step box asks to go on.
    if (TutorialStep* step = hud.tutorialStepObject.get(); step && shown(step->gameObject())) {
        vk::ui::Button* next = step->nextBtn.get();
        if (next && shown(next->gameObject())) {
            if (std::optional<vk::Vec2> at = screenCentre(next->gameObject())) clickAt(*at);
            return true;
        }
    }
    // A marker points at an ability button: the key of that button, held
    // until the hint goes.
    for (const vk::Ref<TutorialAbility>& ref : {hud.tutorialAbility1, hud.tutorialAbility2, hud.tutorialAbility3}) {
        TutorialAbility* marker = ref.get();
        if (!marker || !shown(marker->gameObject())) continue;
        if (marker->button.get() == hud.powerButton2.get())
            want.secondary = true;
        else
            want.extra = true;
        return true;
    }
    if (!level.isTutorialAnimating || !hud.isTutorialActive) return false;
    // The basic steps: walk when asked to move, aim ahead and fire when asked to fire.
    if (hud.tutorialStep == 1) want.move = vk::Vec2(0.0f, 1.0f);
    if (hud.tutorialStep == 3) {
        want.aim = vk::Vec2(0.0f, 1.0f);
        want.fire = true;
    }
    return true;
}

void AutoPlayer::clickAt(vk::Vec2 pixels) {
    if (clickPhase_ == 1) {
        input_.releaseKey(vk::KeyCode::Mouse0);
        clickPhase_ = 0;
        return;
    }
    input_.moveMouse(pixels);
    input_.pressKey(vk::KeyCode::Mouse0);
    clickPhase_ = 1;
}

void AutoPlayer::apply(const Intent& want) {
    auto key = [&](bool now, bool before, vk::KeyCode k) {
        if (now && !before) input_.pressKey(k);
        if (!now && before) input_.releaseKey(k);
    };
    auto axis = [&](vk::PadAxis a, float now, float before) {
        if (now != before) input_.setPadAxis(kPadSlot, a, now);
    };
    axis(vk::PadAxis::LeftX, want.move.x, applied_.move.x);
    axis(vk::PadAxis::LeftY, want.move.y, applied_.move.y);
    axis(vk::PadAxis::RightX, want.aim.x, applied_.aim.x);
    axis(vk::PadAxis::RightY, want.aim.y, applied_.aim.y);
    key(want.fire, applied_.fire, vk::KeyCode::Z);
    key(want.extra, applied_.extra, vk::KeyCode::C);
    key(want.secondary, applied_.secondary, vk::KeyCode::X);
    applied_ = want;
    intent_ = want;
}

void AutoPlayer::releaseAll() {
    if (clickPhase_ == 1) {
        input_.releaseKey(vk::KeyCode::Mouse0);
        clickPhase_ = 0;
    }
    apply(Intent{});
}
