/*
 * Switches off a marker's renderers on waking, skipping any left unset.
 */
#include "level/SpawnPoint.h"

#include "platform/render/renderer.h"

void SpawnPoint::awake() {
    for (const vk::Ref<vk::Renderer>& r : {renderer, renderer2})
        if (vk::Renderer* shown = r.get()) shown->setEnabled(false);
}
