// The character select scene: the playable characters standing on the
// ground with the player's own hopping, the coins, a button under each
// character and the way back. Also the stand-ins for the scenes it leads
// back to while the menus are not built ("Menu", "Game").
#pragma once

inline constexpr const char* kCharacterSelectScene = "CharacterSelect";

void registerCharacterSelectScene();
