/*
 * Runs the registration functions of the scenes, prefabs, templates and wave tables in one fixed
 * sequence, so that start-up code needs a single call. The sequence runs once per process and
 * later calls return at once. New content joins the list ahead of the character select scene,
 * which has to stay at the end.
 */
#include "content/content.h"

#include "content/prefabs/bullet_prefabs.h"
#include "content/prefabs/effect_prefabs.h"
#include "content/prefabs/hazard_prefabs.h"
#include "content/prefabs/item_prefabs.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/placeholder_prefabs.h"
#include "content/prefabs/score_prefabs.h"
#include "content/scenes/arcade_rifle.h"
#include "content/scenes/character_select.h"
#include "content/scenes/sandbox.h"
#include "content/scenes/skirmish.h"
#include "content/scenes/startup_scenes.h"
#include "content/scenes/test_figures.h"
#include "content/scenes/test_treads.h"
#include "content/scenes/two_planets.h"
#include "content/templates/human_templates.h"
#include "online/HighscoresScreenTemplate.h"
#include "content/waves/wave_tables.h"

void registerContent() {
    static bool done = false;
    if (done) return;
    // The flag goes up before the work starts, so a call made from inside one of the registrations
    // returns instead of running the list again.
    done = true;
    registerStartupScenes();
    registerSandboxScene();
    registerLevelPrefabs();
    registerHazardPrefabs();
    registerItemPrefabs();
    registerPlaceholderPrefabs();
    registerBulletPrefabs();
    registerEffectPrefabs();
    registerScorePrefabs();
    registerHighscoresScreenTemplate();
    registerArcadeRifleScene();
    registerTwoPlanetsScene();
    registerSkirmishScene();
    registerTestFiguresScene();
    registerTreadsScene();
    registerHumanFigureTemplates();
    registerHumanCharacterTemplate();
    registerWaveTemplates();
    // Last: its stand-ins for the menu scenes give way to any registered before.
    registerCharacterSelectScene();
}
