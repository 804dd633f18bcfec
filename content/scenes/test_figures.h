// "Test/Figures": a line-up of human figures in many skins and poses, to look
// at the figure models and their state machine. Not reachable from the menus.
#pragma once

inline constexpr const char* kTestFiguresScene = "Test/Figures";

void registerTestFiguresScene();
