// The hub until the menus are built: a title, one button that starts the
// rifle arcade, and the keys that do the same on a keyboard or a pad.
#pragma once

namespace vk { class Scene; }

inline constexpr const char* kRifleArcadeScene = "Scenes/ARCADE/ARCADE_RIFLE";

void buildHubStandin(vk::Scene& scene);
