#include "content/scenes/level_visuals.h"

#include "characters/PlayerCharacter.h"
#include "level/LevelManager.h"
#include "planets/GravityObject.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "ui/HudStyle.h"
#include "visuals/CameraHideObject.h"
#include "visuals/CameraHideObjects.h"
#include "visuals/ColorSettings.h"
#include "visuals/MaterialSettings.h"
#include "visuals/TrailSystem.h"

namespace {

// The look of our levels' visual settings, tuned against the rifle arcade's
// sky and grass: the ground circles use the HUD's hues, so a marked enemy
// reads the same on the planet as on the screen; the camouflage is flat
// olive, slate and earth, a shade darker on vehicles than on uniforms; an
// obstacle in the camera's way fades to 0.4, enough to see the soldier
// through a house and still tell where its walls are.
struct VisualsLook {
    vk::Color circleGreen, circleRed, circleDefault, circleBlue, circleFrozen;
    vk::Color vehicleGreen, vehicleGray, vehicleBrown;
    vk::Color militaryGreen, militaryGray, militaryBrown;
    float seeThroughAlpha;
};

const VisualsLook kLook{
    ui::style::kBluishGreen,
    ui::style::kVermillion,
    ui::style::kLight,
    ui::style::kBlue,
    ui::style::kSkyBlue,
    vk::hexColor(0x4f5a32),
    vk::hexColor(0x5c6166),
    vk::hexColor(0x6b5237),
    vk::hexColor(0x66733f),
    vk::hexColor(0x787d82),
    vk::hexColor(0x85694a),
    0.4f,
};

// How far above the body's centre the see-through line ends: the soldier's
// chest. A line to the ball under his feet passes over a low roof that still
// hides all of him from the camera.
constexpr float kLineTargetHeight = 0.4f;

// Follows the player the level controller set up (again after a restart or
// a boarding, when the body changes) with the camera's see-through line.
class LevelCameraTarget : public vk::Component {
public:
    vk::Ref<CameraHideObjects> hider;
    vk::Ref<GravityObject> body_;

    void update() override {
        CameraHideObjects* h = hider.get();
        LevelManager* m = LevelManager::instance.get();
        PlayerCharacter* pc = m ? m->playerCharacterClass.get() : nullptr;
        GravityObject* body = pc ? pc->gravityObject.get() : nullptr;
        if (!h || !body || (body_.get() == body && h->targetPos.get())) return;
        vk::Transform* graphics = body->graphicsTransform.get();
        vk::Transform* target = body->physicsTransform.get();
        // The graphics stand upright on the planet and follow the body, so a
        // point among them stays over the soldier whichever way he faces.
        if (graphics) {
            vk::GameObject& point = gameObject().scene().createObject("CameraLineTarget", graphics);
            point.transform().setLocalPosition({0.0f, kLineTargetHeight, 0.0f});
            target = &point.transform();
        }
        if (!target) return;
        body_ = body;
        h->init(*target);
    }
};

TrailSystem* trails(vk::GameObject& parent, const char* name) {
    vk::GameObject& go = parent.scene().createObject(name, &parent.transform());
    return go.addComponent<TrailSystem>();
}

}  // namespace

void presetSeeThrough(CameraHideObject& h) {
    h.hasAlpha = true;
    h.alphaValue = kLook.seeThroughAlpha;
}

void wireLevelVisuals(LevelManager& lm, vk::Camera* camera, std::initializer_list<vk::Transform*> obstacleHolders) {
    vk::Scene& scene = lm.gameObject().scene();
    vk::GameObject& go = scene.createObject("LevelVisuals", &lm.transform());

    auto* colors = go.addComponent<ColorSettings>();
    colors->COLOR_GREEN = kLook.circleGreen;
    colors->COLOR_RED = kLook.circleRed;
    colors->COLOR_DEFAULT = kLook.circleDefault;
    colors->COLOR_BLUE = kLook.circleBlue;
    colors->COLOR_FROZEN = kLook.circleFrozen;
    lm.colorSettings = colors;

    auto* materials = go.addComponent<MaterialSettings>();
    materials->GREEN_VEHICLE = vk::makeMaterial("GREEN_VEHICLE", kLook.vehicleGreen);
    materials->GRAY_VEHICLE = vk::makeMaterial("GRAY_VEHICLE", kLook.vehicleGray);
    materials->BROWN_VEHICLE = vk::makeMaterial("BROWN_VEHICLE", kLook.vehicleBrown);
    materials->GREEN_MILITARY = vk::makeMaterial("GREEN_MILITARY", kLook.militaryGreen);
    materials->GRAY_MILITARY = vk::makeMaterial("GRAY_MILITARY", kLook.militaryGray);
    materials->BROWN_MILITARY = vk::makeMaterial("BROWN_MILITARY", kLook.militaryBrown);
    lm.materialSettings = materials;

    lm.trailSystemTanks = trails(go, "TrailSystemTanks");
    lm.trailSystemVehicles = trails(go, "TrailSystemVehicles");

    if (camera) {
        auto* hider = camera->gameObject().addComponent<CameraHideObjects>();
        camera->gameObject().addComponent<LevelCameraTarget>()->hider = hider;
    }
    for (vk::Transform* holder : obstacleHolders) {
        if (!holder) continue;
        for (int i = 0; i < holder->childCount(); ++i) {
            vk::GameObject& obstacle = holder->child(i)->gameObject();
            if (obstacle.getComponent<CameraHideObject>()) continue;
            presetSeeThrough(*obstacle.addComponent<CameraHideObject>());
        }
    }
}
