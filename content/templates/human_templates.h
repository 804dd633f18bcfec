// The human templates: the figures the character's set-up loads
// ("prefabs/characters/humans/HUMAN_" + the chosen character's id, the
// player's, HUMAN_1 on a new record, and
// "prefabs/characters/humans/HUMAN_DEFAULT", every enemy's) and the soldier
// character that carries a figure ("prefabs/Characters/Humans/HUMAN").
#pragma once

inline constexpr const char* kPlayerFigureTemplate = "prefabs/characters/humans/HUMAN_1";
inline constexpr const char* kEnemyFigureTemplate = "prefabs/characters/humans/HUMAN_DEFAULT";
inline constexpr const char* kHumanCharacterTemplate = "prefabs/Characters/Humans/HUMAN";

void registerHumanFigureTemplates();
// The soldier: the gravity body with its ball, graphics and rotation
// transforms, hitboxes, path follower, sounds, power effects, target circle,
// health bar and the avatar holder the figure goes under.
void registerHumanCharacterTemplate();
