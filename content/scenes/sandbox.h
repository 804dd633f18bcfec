// "Sandbox": a small world to look at the engine with: two planets, balls
// rolling and boxes resting on them under their pull, a sun with soft
// shadows, a sparkle effect, a trail, a label in the world and a screen
// overlay with a title and a button that kicks the balls. The red ball is
// the run report's player while the scene lives.
#pragma once

inline constexpr const char* kSandboxScene = "Sandbox";

void registerSandboxScene();
