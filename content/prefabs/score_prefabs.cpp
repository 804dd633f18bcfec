#include "content/prefabs/score_prefabs.h"

#include "planets/AlignWithSurface.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/color.h"
#include "platform/render/world_text.h"
#include "ui/ScoreRewardBox.h"

namespace {

// Warm yellow on the green planet, bold, as big as the soldier's head: read
// at a glance from the camera above and gone before it clutters the fight.
constexpr float kCharacterSize = 0.55f;
constexpr float kHeightAboveKill = 0.9f;

vk::GameObject* buildScoreRewardBox(vk::Scene& scene) {
    vk::Scene::BuildScope scope(scene);
    vk::GameObject& root = scene.createObject("scoreRewardBox");
    auto* align = root.addComponent<AlignWithSurface>();
    // The box rises from the kill: it keeps standing upright on the planet
    // but is never put back down on the ground.
    align->lookAtPlanet = true;
    align->moveToSurface = false;
    auto* box = root.addComponent<ScoreRewardBox>();
    box->align = align;
    box->isAnimating = true;

    vk::GameObject& label = scene.createObject("Text", &root.transform());
    label.transform().setLocalPosition({0.0f, kHeightAboveKill, 0.0f});
    // Lying face up (its reading side towards the box's up), so that the
    // camera looking down on the planet reads it.
    label.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* text = label.addComponent<vk::WorldText>();
    text->characterSize = kCharacterSize;
    text->bold = true;
    text->color = vk::hexColor(0xf0e442);
    box->text = text;
    return &root;
}

}  // namespace

void registerScorePrefabs() { vk::Resources::registerTemplate(kScoreRewardBoxPrefab, buildScoreRewardBox); }
