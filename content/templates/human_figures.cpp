#include "combat/HumanFigure.h"
#include "content/templates/human_templates.h"
#include "content/templates/playable_characters.h"
#include "platform/core/resources.h"

void registerHumanFigureTemplates() {
    // One figure per playable character, "HUMAN_" + its id (the player's is
    // HUMAN_1 on a new record), each in a skin no enemy draws at random.
    for (const PlayableCharacter& c : playableCharacters()) {
        const std::string name = "HUMAN_" + std::to_string(c.id);
        const HumanProperties::HumanSkins skin = c.skin;
        vk::Resources::registerTemplate(figureTemplatePath(c.id), [name, skin](vk::Scene& scene) {
            return &buildHumanFigure(scene, name, skin);
        });
    }
    vk::Resources::registerTemplate(kEnemyFigureTemplate, [](vk::Scene& scene) {
        return &buildHumanFigure(scene, "HUMAN_DEFAULT", HumanProperties::HumanSkins::SOLDIER_WHITE);
    });
}
