// The sniper's vision mode as the level sees it: while it lasts the game
// runs in slow motion and the enemies and items move to the vision layer,
// which the vision camera draws tinted over the scene, so they show through
// walls.
#include "combat/Item.h"
#include "level/GameArea.h"
#include "level/LevelManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/physics/layers.h"

namespace {

constexpr int kDefaultGraphicsLayer = 1;
constexpr float kVisionTimeScale = 0.66f;

// Every character of the game area but the player, and every item, moved to
// `layer`. Coins and crates are not items, so they keep theirs.
void relayer(GameArea* area, int layer, bool tintCharacters, bool tintItems) {
    if (!area) return;
    for (PlayerCharacter* pc : area->gameObject().getComponentsInChildren<PlayerCharacter>(true))
        if (!pc->isPlayer) pc->initGraphicsLayer(layer, tintCharacters);
    for (Item* item : area->gameObject().getComponentsInChildren<Item>(true)) item->initGraphicsLayer(layer, tintItems);
}

}  // namespace

void LevelManager::activateVision() {
    visionActive = true;
    relayer(gameArea.get(), vk::layers::kVision, true, true);
    vk::Time::setTimeScale(kVisionTimeScale);
}

void LevelManager::deactivateVision() {
    visionActive = false;
    relayer(gameArea.get(), kDefaultGraphicsLayer, false, true);
    vk::Time::setTimeScale(1.0f);
}
