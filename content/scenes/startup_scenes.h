// The start-up scene and the scenes it leads to.
#pragma once

// "Splash": the first scene, with the start-up component, its loading screen
// and the run's audio manager.
inline constexpr const char* kSplashScene = "Splash";

void registerStartupScenes();
