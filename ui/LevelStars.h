// A row of three stars: a level's rating on the victory screen and on the
// level buttons of the menus.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class GameObject;
}

class LevelStar : public vk::Component {
public:
    vk::Ref<vk::GameObject> starDefault;
    vk::Ref<vk::GameObject> starGlow;  // optional
    bool isActive = false;

    void setActive();
    void setInactive();
};

class LevelStars : public vk::Component {
public:
    vk::Ref<LevelStar> star1;
    vk::Ref<LevelStar> star2;
    vk::Ref<LevelStar> star3;

    // The first numStars stars lit (at most three), the others dark.
    void init(int numStars);
};
