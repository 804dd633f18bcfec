/*
 * Builds a still line-up of human figures in two rows, with a camera, a sun and a painted ground
 * under them. Two tables in the scene builder pair a skin with a pose, and its row lambda turns
 * each entry into a stand, a figure parented to that stand and a component carrying a copy of the
 * pose. The stand holds the place and the facing, the figure holds only its own twist. After that
 * the component works alone: it arms and twists the figure once at the start, then writes the pose
 * into the animator on each update.
 */
#include "content/scenes/test_figures.h"

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/HumanAnimator.h"
#include "combat/HumanFigure.h"
#include "combat/HumanWeaponHolder.h"
#include "platform/anim/animator.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace {

using Skins = HumanProperties::HumanSkins;
using Weapons = PlayerCharacter::HumanWeapons;

// Holds a figure in one pose through the animator parameters the figure code
// drives, so the line-up shows what the state machine does with them.
struct PoseSpec {
    float speed = 0.0f;
    int animation = 0;
    Weapons weapon = Weapons::NO_WEAPON;
    int weaponPose = -1;  // -1: the weapon's own
    bool shoot = false;
    bool dead = false;
    bool twist = false;
};

// Inherits the pose's fields instead of holding a PoseSpec member, so a whole pose can be assigned
// to the component through a PoseSpec reference. It expects to sit on the figure itself, next to
// its animator and weapon holder.
class FigurePose : public vk::Component, public PoseSpec {
public:

    // Runs once, so weapon and twist must be filled in before the component starts; a later change
    // to either would not rearm or turn the figure. A figure without a weapon holder is still
    // twisted.
    void start() override {
        if (auto* holder = getComponent<HumanWeaponHolder>()) holder->setupWeapon(weapon);
        if (twist) transform().setLocalEulerAngles({0.0f, HumanAnimator::bodyTwist(weapon), 0.0f});
    }

    // Writes the same values again on each update, so a parameter changed elsewhere does not stay
    // changed. A figure without an animator is left as it is.
    void update() override {
        auto* a = getComponent<vk::Animator>();
        if (!a) return;
        a->setFloat(HumanAnimator::kSpeed, speed);
        a->setInteger(HumanAnimator::kAnimation, animation);
        // Zero counts as a chosen weapon pose, so the test is for zero or more; a negative value
        // falls back to the type that belongs to the held weapon.
        a->setInteger(HumanAnimator::kWeaponType, weaponPose >= 0 ? weaponPose : HumanAnimator::weaponTypeValue(weapon));
        a->setBool(HumanAnimator::kShoot, shoot);
        a->setFloat(HumanAnimator::kHeadHorizontal, twist ? -1.0f : 0.0f);
        a->setInteger(HumanAnimator::kDeathType, dead ? 1 : 0);
        a->setBool(HumanAnimator::kDeath, dead);
    }
};

struct Slot {
    Skins skin;
    PoseSpec pose;
};

// The rarer settings come last with defaults. To reach a later one, those before it must be
// spelled out: the dead soldier in the front row passes twist as false only to get to dead.
PoseSpec pose(float speed, int animation, Weapons weapon, bool twist = false, bool dead = false, int weaponPose = -1) {
    PoseSpec p;
    p.speed = speed;
    p.animation = animation;
    p.weapon = weapon;
    p.twist = twist;
    p.dead = dead;
    p.weaponPose = weaponPose;
    return p;
}

// Shifts the enum by one, so that an enumerator of value 0 becomes 1 and stays apart from the 0
// that poses without an idle animation pass.
int fidget(HumanAnimator::IdleAnimations a) { return static_cast<int>(a) + 1; }

void ground(vk::Scene& scene) {
    vk::GameObject& go = scene.createObject("Ground");
    go.transform().setPosition({0.0f, -0.1f, 1.0f});
    vk::MeshPtr mesh = vk::meshkit::cylinder(14.0f, 0.2f, 28);
    vk::meshkit::paintFaces(*mesh, [](const vk::meshkit::FaceInfo& f) {
        // Diagonal stripes in three tones. Adding 20 to both coordinates keeps the sum positive on
        // a disc of radius 14, since a negative one would give a negative remainder and an index
        // before the array. At x = 1, z = 0 the sum is 14.7 + 26 = 40.7, cut to 40, and 40 % 3
        // picks the second tone.
        int band = static_cast<int>((f.centroid.x + 20.0f) * 0.7f + (f.centroid.z + 20.0f) * 1.3f) % 3;
        const vk::Color tones[] = {vk::hexColor(0x6f9a4f), vk::hexColor(0x7fa85a), vk::hexColor(0x668f48)};
        return tones[band];
    });
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = mesh;
    r->setSharedMaterial(vk::makeMaterial("Ground", vk::Color::white()));
}

void build(vk::Scene& scene) {
    vk::RenderSettings& rs = vk::RenderSettings::current();
    rs.ambientLight = {0.45f, 0.47f, 0.55f, 1.0f};
    // The back row is about 11 units from the camera and the far edge of the ground about 23, so
    // both lie within this distance.
    rs.shadowDistance = 30.0f;

    vk::GameObject& camGo = scene.createObject("Main Camera");
    camGo.tag = "MainCamera";
    camGo.transform().setPosition({0.0f, 2.4f, -8.2f});
    // Aims along +Z at a point between the rows, which stand at z = 0 and z = 2.6. The yaw of 180
    // that turns the figures to the camera depends on this direction.
    camGo.transform().lookAt({0.0f, 0.85f, 1.0f});
    auto* cam = camGo.addComponent<vk::Camera>();
    cam->fieldOfView = 42.0f;
    cam->backgroundColor = vk::hexColor(0x9cc9ea);
    cam->farClipPlane = 100.0f;

    vk::GameObject& sunGo = scene.createObject("Sun");
    sunGo.transform().setForward(glm::normalize(vk::Vec3(0.35f, -0.8f, 0.5f)));
    auto* sun = sunGo.addComponent<vk::Light>();
    sun->type = vk::LightType::Directional;
    sun->color = vk::hexColor(0xfff1d8);
    sun->intensity = 1.0f;
    sun->shadows = vk::LightShadows::Soft;
    sun->shadowStrength = 0.7f;

    ground(scene);

    using A = HumanAnimator::IdleAnimations;
    // Two rows: the front one in poses, the back one walking and running in
    // the remaining skins.
    const std::vector<Slot> front = {
        {Skins::MERC_BLACK, pose(0.0f, 0, Weapons::ASSAULT_RIFLE, true)},
        {Skins::SOLDIER_WHITE, pose(0.49f, 0, Weapons::NO_WEAPON)},
        {Skins::SOLDIER_FE_WHITE, pose(1.0f, 0, Weapons::NO_WEAPON)},
        {Skins::GENERAL_BLACK, pose(0.0f, fidget(A::SALUTE), Weapons::NO_WEAPON)},
        {Skins::SPECIAL_WHITE, pose(0.0f, 0, Weapons::RPG, true)},
        {Skins::COMMANDO_BROWN, pose(0.0f, 0, Weapons::PISTOL)},
        {Skins::GAS_1, pose(0.0f, 0, Weapons::MINI_GUN, true)},
        {Skins::MEDIC_FE_BLACK, pose(0.0f, fidget(A::HIPS), Weapons::NO_WEAPON)},
        {Skins::BOMB_BLACK, pose(0.0f, 0, Weapons::GRENADE)},
        {Skins::SOLDIER_EASTERN, pose(0.0f, 0, Weapons::NO_WEAPON, false, true)},
    };
    const std::vector<Slot> back = {
        {Skins::COMMANDO_WHITE, pose(0.0f, fidget(A::ARMS), Weapons::NO_WEAPON)},
        {Skins::SOLDIER_FE_BLACK, pose(0.49f, 0, Weapons::NO_WEAPON)},
        {Skins::SOLDIER_BLACK, pose(0.0f, 0, Weapons::SNIPER, true)},
        {Skins::SPECIAL_BROWN, pose(0.0f, fidget(A::WATCH), Weapons::NO_WEAPON)},
        {Skins::SPECIAL_BROWN2, pose(1.0f, 0, Weapons::NO_WEAPON)},
        {Skins::SPECIAL_WHITE2, pose(0.0f, fidget(A::SMOKING), Weapons::NO_WEAPON)},
        {Skins::GAS_2, pose(0.0f, fidget(A::LEANING), Weapons::NO_WEAPON)},
        {Skins::GENERAL_WHITE, pose(0.0f, fidget(A::DANCE), Weapons::NO_WEAPON)},
        {Skins::MEDIC_FE_WHITE, pose(0.0f, fidget(A::SITTING), Weapons::NO_WEAPON)},
        {Skins::MEDIC_BLACK, pose(0.0f, fidget(A::WIPE), Weapons::NO_WEAPON)},
    };
    // Centres a row on x = 0: ten figures 1.05 apart start at -0.5 * 1.05 * 9 = -4.725 and end at
    // 4.725, and the back row with 1.2 reaches 5.4 either side. For an empty list size() - 1 wraps
    // round, but the loop then never uses x0.
    auto row = [&](const std::vector<Slot>& slots, float z, float spacing) {
        float x0 = -0.5f * spacing * static_cast<float>(slots.size() - 1);
        for (size_t i = 0; i < slots.size(); ++i) {
            const Slot& s = slots[i];
            vk::GameObject& holder = scene.createObject(std::string("Stand ") + std::string(enumName(s.skin)));
            // The figure lines up facing the camera; its own local turn is
            // the twist its pose asks for.
            holder.transform().setPosition({x0 + spacing * static_cast<float>(i), 0.0f, z});
            // Guns aimed at the camera would be seen end on: the figures
            // holding one aim off to the side, in profile.
            float yaw = s.pose.twist ? 115.0f : 180.0f;
            holder.transform().setEulerAngles({0.0f, yaw, 0.0f});
            vk::GameObject& fig = buildHumanFigure(scene, std::string(enumName(s.skin)), s.skin);
            fig.transform().setParent(&holder.transform(), false);
            // The cast limits the assignment to the pose fields and leaves the component base
            // alone. It has to happen before the component starts, because start reads the weapon
            // and the twist.
            static_cast<PoseSpec&>(*fig.addComponent<FigurePose>()) = s.pose;
        }
    };
    row(front, 0.0f, 1.05f);
    row(back, 2.6f, 1.2f);
}

}  // namespace

void registerTestFiguresScene() { vk::SceneManager::registerScene(kTestFiguresScene, build); }
