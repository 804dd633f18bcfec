// The human figure model: a jointed low-poly soldier (head, torso, upper and
// lower arms and legs, hands, feet) built from the mesh kit, with every
// skin's headgear and build, the weapon models in its hands and on its
// chest, and the animator that plays the shared figure state machine. The
// figure templates are this model with a skin shown.
#pragma once

#include <string>

#include "combat/HumanProperties.h"

namespace vk {
class GameObject;
class Scene;
}  // namespace vk

// Builds a figure named `name` wearing `skin`, weapons hidden, parented to
// nothing and standing at the origin.
vk::GameObject& buildHumanFigure(vk::Scene& scene, const std::string& name, HumanProperties::HumanSkins skin);
