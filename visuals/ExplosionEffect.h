// A marker on explosion effect templates, and the kinds of explosion the
// level's effect operations show.
#pragma once

#include <string_view>

#include "platform/core/component.h"

class ExplosionEffect : public vk::Component {
public:
    enum class ExplosionTypes {
        BUILDING = 0, BOX = 1, GRENADE = 2, GRENADE_BIG = 3, MEDIUM = 4, BIG = 5, HUGE = 6, NUKE = 7,
        FIREBALL = 8, ENEMY_SPAWN = 9
    };
};

std::string_view enumName(ExplosionEffect::ExplosionTypes t);
