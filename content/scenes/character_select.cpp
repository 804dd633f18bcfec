#include "content/scenes/character_select.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "characters/Character.h"
#include "combat/HumanFigure.h"
#include "content/scenes/hub_standin.h"
#include "content/templates/playable_characters.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/CharacterSelect.h"
#include "ui/CharacterSelectButton.h"
#include "ui/HudStyle.h"

namespace {

namespace st = ui::style;
using vk::GameObject;
using vk::Vec2;
using vk::Vec3;
using vk::ui::TextAnchor;

// The stage, tuned for a 16:9 screen: a level camera at chest height looks
// straight along +Z at the row, so a character's place across the screen is
// linear in its x and the buttons below line up with the figures.
struct Stage {
    float cameraDistance = 8.0f;  // from the row
    float cameraHeight = 1.2f;
    float fieldOfView = 40.0f;    // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float columnSpacing = 0.17f;  // of the screen's width, between characters
    // The body: a capsule round the standing figure (1.8 tall at scale 1).
    float bodyHeight = 1.8f;
    float bodyRadius = 0.3f;
    // With the hop's force of 325 over one 0.02 s step the body leaves the
    // ground at 6.5 / mass: 3 gives a hop of about a quarter of a unit that
    // lands a little after the 0.4 s rest, a lively bounce, not a leap.
    float bodyMass = 3.0f;
    // Canvas heights (from the bottom of a 720 high canvas) of the rows
    // under and over the figures.
    float buttonY = 140.0f;
    float nameY = 72.0f;
    float noteY = 490.0f;
};
constexpr Stage kStage;

// The share of the screen's width from the left at which column i of n stands.
float column(size_t i, size_t n) {
    return 0.5f + (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * kStage.columnSpacing;
}

float worldX(float screenShare) {
    const float halfHeight = kStage.cameraDistance * std::tan(glm::radians(kStage.fieldOfView) * 0.5f);
    return (screenShare - 0.5f) * 2.0f * halfHeight * kStage.aspect;
}

vk::MeshRenderer& meshOn(GameObject& go, vk::MeshPtr mesh, vk::Color colour, const char* material) {
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setSharedMaterial(vk::makeMaterial(material, colour));
    return *r;
}

void buildStage(vk::Scene& scene) {
    vk::RenderSettings& rs = vk::RenderSettings::current();
    rs.ambientLight = {0.45f, 0.47f, 0.55f, 1.0f};
    rs.shadowDistance = 30.0f;

    GameObject& camGo = scene.createObject("Main Camera");
    camGo.tag = "MainCamera";
    camGo.transform().setPosition({0.0f, kStage.cameraHeight, -kStage.cameraDistance});
    camGo.transform().lookAt({0.0f, kStage.cameraHeight, 0.0f});
    auto* cam = camGo.addComponent<vk::Camera>();
    cam->fieldOfView = kStage.fieldOfView;
    cam->backgroundColor = vk::hexColor(0x9cc9ea);
    cam->farClipPlane = 100.0f;

    GameObject& sunGo = scene.createObject("Sun");
    sunGo.transform().setForward(glm::normalize(Vec3(0.35f, -0.8f, 0.5f)));
    auto* sun = sunGo.addComponent<vk::Light>();
    sun->type = vk::LightType::Directional;
    sun->color = vk::hexColor(0xfff1d8);
    sun->intensity = 1.0f;
    sun->shadows = vk::LightShadows::Soft;
    sun->shadowStrength = 0.7f;

    // Solid ground with its top at y = 0, and a wall behind the row that
    // keeps the horizon out of the picture.
    // It reaches back under the camera, so its front edge stays off the screen.
    const Vec3 groundSize{24.0f, 1.0f, 16.0f};
    GameObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<vk::BoxCollider>()->setSize(groundSize);
    vk::MeshPtr groundMesh = vk::meshkit::box(groundSize);
    vk::meshkit::paintFaces(*groundMesh, [](const vk::meshkit::FaceInfo& f) {
        int band = static_cast<int>(std::floor(f.centroid.x * 0.8f + f.centroid.z * 1.3f + 100.0f)) % 3;
        const vk::Color tones[] = {vk::hexColor(0x6f9a4f), vk::hexColor(0x7fa85a), vk::hexColor(0x668f48)};
        return tones[band];
    });
    meshOn(ground, groundMesh, vk::Color::white(), "Ground");

    GameObject& wall = scene.createObject("Wall");
    wall.transform().setPosition({0.0f, 2.0f, 7.5f});
    meshOn(wall, vk::meshkit::box({24.0f, 5.0f, 0.5f}), vk::hexColor(0x55606b), "Wall");
}

// One character: a body on the ground (the capsule, a rigid body that can
// only move up and down) with its Character and its figure, facing the camera.
void buildCharacter(vk::Scene& scene, const PlayableCharacter& c, float x) {
    GameObject& root = scene.createObject(std::string("Character_") + c.name);
    root.transform().setPosition({x, kStage.bodyHeight * 0.5f, 0.0f});
    auto* capsule = root.addComponent<vk::CapsuleCollider>();
    capsule->setRadius(kStage.bodyRadius);
    capsule->setHeight(kStage.bodyHeight);
    auto* body = root.addComponent<vk::Rigidbody>();
    body->setMass(kStage.bodyMass);
    body->setConstraints(vk::RigidbodyConstraints::FreezeRotation | vk::RigidbodyConstraints::FreezePositionX |
                         vk::RigidbodyConstraints::FreezePositionZ);
    auto* character = root.addComponent<Character>();
    character->characterID = c.id;
    character->characterName = c.name;

    vk::Ref<GameObject> made = vk::Resources::instantiate(figureTemplatePath(c.id));
    if (GameObject* figure = made.get()) {
        figure->transform().setParent(&root.transform(), false);
        figure->transform().setLocalPosition({0.0f, -kStage.bodyHeight * 0.5f, 0.0f});
        figure->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }
}

CharacterSelectButton& buildButton(vk::Scene& scene, GameObject& canvas, const PlayableCharacter& c, float share) {
    GameObject& holder = st::element(scene, canvas, std::string("CharacterButton_") + c.name, {share, 0.0f},
                                     {0.5f, 0.5f}, {0.0f, kStage.buttonY}, {190.0f, 70.0f});
    auto* select = holder.addComponent<CharacterSelectButton>();
    select->buttonID = c.id;
    select->characterCost = c.cost;

    GameObject& face = st::fill(scene, holder, "Button");
    vk::ui::Image& bg = st::image(face, st::kBlue);
    auto* button = face.addComponent<vk::ui::Button>();
    button->targetGraphic = &bg;
    select->button = button;

    GameObject& selectLabel = st::fill(scene, face, "SelectText");
    select->selectText = &st::text(selectLabel, "SELECT", 30.0f, TextAnchor::MiddleCenter);

    GameObject& coin = st::element(scene, face, "CoinImage", {0.5f, 0.5f}, {0.5f, 0.5f}, {-38.0f, 0.0f},
                                   {36.0f, 36.0f});
    select->coinImage = &st::image(coin, st::kYellow, st::disc());
    GameObject& cost = st::element(scene, face, "CoinText", {0.5f, 0.5f}, {0.0f, 0.5f}, {-10.0f, 0.0f},
                                   {90.0f, 60.0f});
    select->coinText = &st::text(cost, std::to_string(c.cost), 32.0f, TextAnchor::MiddleLeft);

    // On a dark plate: light letters on the sunlit grass would not read.
    GameObject& name = st::element(scene, canvas, std::string("Name_") + c.name, {share, 0.0f}, {0.5f, 0.5f},
                                   {0.0f, kStage.nameY}, {190.0f, 44.0f});
    st::image(name, st::kPanelStrong);
    st::text(st::fill(scene, name, "Text"), c.name, 26.0f, TextAnchor::MiddleCenter);
    return *select;
}

void buildHud(vk::Scene& scene, CharacterSelect& select) {
    GameObject& canvas = st::screenCanvas(scene, "CharacterSelectCanvas", 0);

    GameObject& title = st::element(scene, canvas, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f},
                                    {700.0f, 70.0f});
    st::text(title, "CHARACTERS", 52.0f, TextAnchor::MiddleCenter);

    vk::ui::Button& exit = st::captionButton(scene, canvas, "ExitButton", {0.0f, 1.0f}, {110.0f, -55.0f},
                                             {170.0f, 64.0f}, "BACK", st::kVermillion, vk::ImageStore::kWhite);
    select.exitBtn = &exit;

    GameObject& coinPanel = st::element(scene, canvas, "Coins", {1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -22.0f},
                                        {220.0f, 64.0f});
    st::image(coinPanel, st::kPanel);
    GameObject& coinImage = st::element(scene, coinPanel, "CoinImage", {0.0f, 0.5f}, {0.5f, 0.5f}, {36.0f, 0.0f},
                                        {40.0f, 40.0f});
    select.coinImage = &st::image(coinImage, st::kYellow, st::disc());
    GameObject& coinText = st::element(scene, coinPanel, "CoinText", {0.0f, 0.5f}, {0.0f, 0.5f}, {70.0f, 0.0f},
                                       {140.0f, 60.0f});
    select.coinText = &st::text(coinText, "0", 36.0f, TextAnchor::MiddleLeft, st::kYellow);

    const auto characters = playableCharacters();
    for (size_t i = 0; i < characters.size(); ++i) {
        const float share = column(i, characters.size());
        buildButton(scene, canvas, characters[i], share);
        GameObject& note = st::element(scene, canvas, "MusicNote_" + std::to_string(characters[i].id),
                                       {share, 0.0f}, {0.5f, 0.5f}, {0.0f, kStage.noteY}, {90.0f, 90.0f});
        select.musicNotes.emplace_back(&st::text(note, "\xe2\x99\xaa", 64.0f, TextAnchor::MiddleCenter, st::kYellow));
    }

    GameObject& keys = st::element(scene, canvas, "Keys", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 12.0f},
                                   {900.0f, 28.0f});
    st::text(keys, "Keys 1 to " + std::to_string(characters.size()) + " choose, Esc goes back", 18.0f,
             TextAnchor::MiddleCenter, {1.0f, 1.0f, 1.0f, 0.75f}, false);
}

void buildCharacterSelect(vk::Scene& scene) {
    buildStage(scene);
    const auto characters = playableCharacters();
    for (size_t i = 0; i < characters.size(); ++i)
        buildCharacter(scene, characters[i], worldX(column(i, characters.size())));
    auto* select = scene.createObject(kCharacterSelectScene).addComponent<CharacterSelect>();
    buildHud(scene, *select);
}

// A scene the menus will bring: until then one object named after it and
// the stand-in hub's way into play, so nobody is left on an empty screen.
// A scene already registered under the name is left as it is.
void registerStandin(const char* name) {
    if (vk::SceneManager::hasScene(name)) return;
    vk::SceneManager::registerScene(name, [name](vk::Scene& scene) {
        scene.createObject(name);
        buildHubStandin(scene);
    });
}

}  // namespace

void registerCharacterSelectScene() {
    vk::SceneManager::registerScene(kCharacterSelectScene, buildCharacterSelect);
    registerStandin("Menu");
    registerStandin("Game");
}
