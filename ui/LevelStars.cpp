/*
 * Lights or darkens the star pictures to match a rating by switching their game objects on and
 * off.
 */
#include "ui/LevelStars.h"

#include "platform/core/gameobject.h"

void LevelStar::setActive() {
    isActive = true;
    if (vk::GameObject* g = starDefault.get()) g->setActive(true);
    if (vk::GameObject* g = starGlow.get()) g->setActive(true);
}

void LevelStar::setInactive() {
    isActive = false;
    if (vk::GameObject* g = starDefault.get()) g->setActive(false);
    if (vk::GameObject* g = starGlow.get()) g->setActive(false);
}

void LevelStars::init(int numStars) {
    int k = 0;
    for (LevelStar* s : {star1.get(), star2.get(), star3.get()}) {
        ++k;
        // k counts positions, not stars found: with star2 unset, star3 still needs a rating of 3.
        if (!s) continue;
        if (k <= numStars)
            s->setActive();
        else
            s->setInactive();
    }
}
