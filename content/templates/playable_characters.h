// The characters a player can choose: one row per character, shared by the
// figure templates ("prefabs/characters/humans/HUMAN_" + id, the figure the
// player's soldier wears in a level) and the character select scene, so that
// the figure chosen is the figure played.
#pragma once

#include <span>
#include <string>

#include "combat/HumanProperties.h"

struct PlayableCharacter {
    int id;           // what the record stores: playerCharacterID, unlockedVehicles
    const char* name;
    HumanProperties::HumanSkins skin;
    int cost;         // coins to own it; 0 for all of ours, a new record owns id 1
};

// In id order, ids 1, 2, 3 ... without gaps: the select scene's row of music
// notes is numbered by id.
std::span<const PlayableCharacter> playableCharacters();
// The row of `id`, or null.
const PlayableCharacter* playableCharacter(int id);
std::string figureTemplatePath(int id);
