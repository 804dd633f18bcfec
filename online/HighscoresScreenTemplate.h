// Registers "prefabs/UI/HighscoresScreen".
#pragma once

void registerHighscoresScreenTemplate();
