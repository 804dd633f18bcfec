/*
 * Hands every caller the same LevelWiring, built on first call with empty defaults.
 */
#include "content/scenes/level_wiring.h"

LevelWiring& levelWiring() {
    static LevelWiring hooks{
        [](vk::GameObject&, vk::GameObject&, const PlanetPull&) {},
        [](vk::GameObject&) {},
        nullptr,
        [](const LevelSceneParts&) {},
    };
    return hooks;
}
