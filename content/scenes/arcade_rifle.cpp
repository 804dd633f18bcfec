#include "content/scenes/arcade_rifle.h"

#include "content/prefabs/level_prefabs.h"
#include "platform/core/scene_manager.h"

namespace {

using namespace placed;

// Tuned for a soldier starting on top (polar 0) with the camera above and
// behind him looking along +Z: the cap round the start stays clear (nothing
// nearer than 22 degrees, about 2.9 units) so the first steps are free, the
// view ahead frames a cottage among trees up to the left of the score and a
// row of crates and two barrels along the top edge, and the
// rest of the sphere is dotted with cover so that a fight anywhere has
// something to circle round. Spawn points ring the equator and the far
// side, away from the start; the two crate areas sit a short walk away on
// either flank.
const LevelLayout kLayout{
    {{
        {0.0f, -kSurfaceBelowOrigin, 0.0f},
        {
            // The view ahead of the start.
            {HOUSE, 31.0f, -24.0f, 170.0f},
            {TREE_PINE, 28.0f, -55.0f, 0.0f},
            {TREE_PINE, 47.0f, -32.0f, 40.0f, 1.2f},
            {TREE_ROUND, 30.0f, 60.0f, 10.0f},
            {TREE_ROUND, 46.0f, 40.0f, 80.0f, 0.9f},
            {BOX, 22.0f, 8.0f, 15.0f},
            {BOX, 24.0f, 24.0f, 40.0f, 0.9f},
            {BOX, 27.5f, 34.0f, 65.0f},
            {BARREL, 31.0f, 40.0f},
            {BARREL, 35.0f, 46.0f},
            {ROCK, 50.0f, -10.0f, 30.0f, 1.1f},
            {ROCK, 25.0f, -76.0f, 100.0f, 0.7f},
            // Behind the start and on the flanks.
            {TREE_PINE, 25.0f, 158.0f},
            {TREE_PINE, 36.0f, 174.0f, 50.0f, 0.9f},
            {TREE_ROUND, 30.0f, 205.0f},
            {ROCK, 37.0f, 262.0f, 10.0f},
            {BOX, 26.0f, 112.0f, 25.0f},
            {CRATE, 34.0f, 98.0f, 70.0f},
            {BUNKER, 45.0f, 130.0f, 300.0f},
            {TREE_ROUND, 50.0f, 95.0f, 0.0f, 1.1f},
            {HOUSE, 55.0f, 228.0f, 40.0f},
            {TREE_PINE, 62.0f, 260.0f},
            {TREE_PINE, 55.0f, 275.0f, 30.0f, 1.1f},
            {BARREL, 48.0f, 195.0f},
            {ROCK, 68.0f, 282.0f, 60.0f},
            {TREE_ROUND, 66.0f, 322.0f, 0.0f, 1.2f},
            // The equator.
            {BUNKER, 80.0f, 20.0f, 180.0f},
            {BOX, 78.0f, 52.0f},
            {CRATE, 86.0f, 58.0f, 30.0f},
            {ROCK, 84.0f, 95.0f, 0.0f, 1.3f},
            {TREE_PINE, 76.0f, 148.0f, 0.0f, 1.2f},
            {TREE_PINE, 88.0f, 160.0f},
            {HOUSE, 88.0f, 200.0f, 110.0f},
            {BARREL, 80.0f, 238.0f},
            {ROCK, 92.0f, 275.0f, 45.0f},
            {TREE_ROUND, 85.0f, 320.0f},
            // The far side.
            {HOUSE, 118.0f, 40.0f, 250.0f},
            {TREE_ROUND, 110.0f, 80.0f, 0.0f, 1.1f},
            {BOX, 120.0f, 120.0f},
            {ROCK, 125.0f, 170.0f, 0.0f, 1.2f},
            {TREE_PINE, 116.0f, 232.0f},
            {BUNKER, 122.0f, 290.0f, 90.0f},
            {TREE_PINE, 140.0f, 0.0f, 0.0f, 1.1f},
            {BARREL, 140.0f, 100.0f},
            {TREE_ROUND, 145.0f, 200.0f},
            {ROCK, 150.0f, 280.0f, 20.0f},
            {TREE_PINE, 165.0f, 60.0f},
            {CRATE, 170.0f, 230.0f},
            // Crate areas on the flanks.
            {AREA, 60.0f, 300.0f},
            {AREA, 62.0f, 70.0f},
            // Enemy spawn points.
            {SPAWN, 100.0f, 0.0f},
            {SPAWN, 100.0f, 60.0f},
            {SPAWN, 97.0f, 120.0f},
            {SPAWN, 100.0f, 180.0f},
            {SPAWN, 103.0f, 240.0f},
            {SPAWN, 100.0f, 300.0f},
            {SPAWN, 135.0f, 45.0f},
            {SPAWN, 132.0f, 150.0f},
            {SPAWN, 135.0f, 250.0f},
            {SPAWN, 160.0f, 320.0f},
        },
    }},
    {
        {0.35f, -0.8f, 0.5f},
        {1.0f, 0.95f, 0.86f, 1.0f},
        1.0f,
        {0.4f, 0.44f, 0.55f, 1.0f},
        {0.22f, 0.44f, 0.78f, 1.0f},
        {0.76f, 0.87f, 0.96f, 1.0f},
        {0.95f, 0.83f, 0.68f, 1.0f},
    },
    {0.0f, 16.2f - kSurfaceBelowOrigin, -4.4f},
    {0.0f, 7.6f - kSurfaceBelowOrigin, 1.8f},
};

}  // namespace

const LevelLayout& arcadeRifleLayout() { return kLayout; }

void registerArcadeRifleScene() {
    vk::SceneManager::registerScene(kArcadeRifleScene, [](vk::Scene& scene) { buildLevelScene(scene, kLayout); });
}
