// The start-up scene and the scenes it leads to.
#pragma once

// "Splash": the first scene, with the start-up component, its loading screen
// and the run's audio manager.
inline constexpr const char* kSplashScene = "Splash";

namespace vk {
class Scene;
}

void registerStartupScenes();
// The run's audio manager, made in `scene` unless one exists: the start-up
// scene makes it, and so does a run that opens another scene directly.
void ensureAudioManager(vk::Scene& scene);
