#include "content/scenes/two_planets.h"

#include <cmath>

#include "content/prefabs/level_prefabs.h"
#include "platform/core/scene_manager.h"

namespace {

using namespace placed;

// The second planet hangs 45 degrees over the first towards +X, so the neck
// between them is an eighth of a turn from the start: walking right from the
// top of the first planet leads across. Tuned for that walk: the strip along
// azimuth 90 on the first planet (and its twin on the second) stays clear,
// a little scenery elsewhere shows which planet is which.
const float kD = kTwoPlanetsDistance * std::sqrt(0.5f);

const LevelLayout kLayout{
    {
        {{0.0f, -kSurfaceBelowOrigin, 0.0f},
         {
             {TREE_PINE, 35.0f, 0.0f},
             {TREE_ROUND, 40.0f, 200.0f},
             {ROCK, 60.0f, 300.0f},
             {BOX, 30.0f, 150.0f},
             {SPAWN, 120.0f, 0.0f},
         }},
        {{kD, kD - kSurfaceBelowOrigin, 0.0f},
         {
             {TREE_ROUND, 90.0f, 0.0f},
             {ROCK, 60.0f, 120.0f},
             {TREE_PINE, 100.0f, 200.0f},
             {SPAWN, 60.0f, 270.0f},
         }},
    },
    {
        {0.3f, -0.85f, 0.45f},
        {1.0f, 0.95f, 0.86f, 1.0f},
        1.1f,
        {0.42f, 0.47f, 0.58f, 1.0f},
        {0.2f, 0.36f, 0.7f, 1.0f},
        {0.74f, 0.85f, 0.95f, 1.0f},
        {0.9f, 0.8f, 0.7f, 1.0f},
    },
    // From the side, square on to the gap, so both planets and the crossing show.
    {kD * 0.5f - 4.0f, kD * 0.5f + 3.0f - kSurfaceBelowOrigin, -34.0f},
    {kD * 0.5f, kD * 0.5f - kSurfaceBelowOrigin, 0.0f},
    50.0f,
    {0.0f, 1.0f, 0.0f},
};

}  // namespace

const LevelLayout& twoPlanetsLayout() { return kLayout; }

void registerTwoPlanetsScene() {
    vk::SceneManager::registerScene(kTwoPlanetsScene, [](vk::Scene& scene) { buildLevelScene(scene, kLayout); });
}
