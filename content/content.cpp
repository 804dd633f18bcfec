#include "content/content.h"

#include "content/scenes/sandbox.h"
#include "content/scenes/startup_scenes.h"
#include "content/scenes/test_figures.h"
#include "content/templates/human_templates.h"

void registerContent() {
    static bool done = false;
    if (done) return;
    done = true;
    registerStartupScenes();
    registerSandboxScene();
    registerTestFiguresScene();
    registerHumanFigureTemplates();
}
