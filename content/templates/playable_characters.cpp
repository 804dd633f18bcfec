#include "content/templates/playable_characters.h"

#include <array>

namespace {

using Skins = HumanProperties::HumanSkins;

// Skins outside the soldier, commando, special and gas sets that enemies are
// dressed from, so the player's soldier stays easy to pick out of a crowd.
// Id 1 is the soldier every new record starts with and owns.
constexpr std::array kCharacters = {
    PlayableCharacter{1, "Merc", Skins::MERC_BLACK, 0},
    PlayableCharacter{2, "General", Skins::GENERAL_BLACK, 0},
    PlayableCharacter{3, "Medic", Skins::MEDIC_FE_WHITE, 0},
    PlayableCharacter{4, "Scout", Skins::SOLDIER_EASTERN, 0},
    PlayableCharacter{5, "Colonel", Skins::GENERAL_WHITE, 0},
};

}  // namespace

std::span<const PlayableCharacter> playableCharacters() { return kCharacters; }

const PlayableCharacter* playableCharacter(int id) {
    for (const PlayableCharacter& c : kCharacters)
        if (c.id == id) return &c;
    return nullptr;
}

std::string figureTemplatePath(int id) { return "prefabs/characters/humans/HUMAN_" + std::to_string(id); }
