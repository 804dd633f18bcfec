// One entry of a figure's skin list (HumanProperties::skinList). Showing the
// skin's object dresses the figure it belongs to: its parts take the skin's
// palette column, its headgear and build (the female figures are narrower
// at the shoulders, wider at the hips and wear their hair tied back) follow
// the skin. Whichever skin object was shown last is what the figure wears.
#pragma once

#include "combat/HumanProperties.h"
#include "platform/core/component.h"

namespace vk {
class GameObject;
}

class HumanSkin : public vk::Component {
public:
    HumanProperties::HumanSkins skin = HumanProperties::HumanSkins::SOLDIER_WHITE;

    void onEnable() override;

    // Dresses the figure whose root is `figure`.
    static void dress(vk::GameObject& figure, HumanProperties::HumanSkins skin);
};
