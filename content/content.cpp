#include "content/content.h"

#include "content/scenes/sandbox.h"
#include "content/scenes/startup_scenes.h"

void registerContent() {
    static bool done = false;
    if (done) return;
    done = true;
    registerStartupScenes();
    registerSandboxScene();
}
