#include "combat/HumanFigure.h"
#include "content/templates/human_templates.h"
#include "platform/core/resources.h"

void registerHumanFigureTemplates() {
    // The player wears a skin no enemy draws at random, so the soldier stays
    // easy to pick out of a crowd.
    vk::Resources::registerTemplate(kPlayerFigureTemplate, [](vk::Scene& scene) {
        return &buildHumanFigure(scene, "HUMAN_1", HumanProperties::HumanSkins::MERC_BLACK);
    });
    vk::Resources::registerTemplate(kEnemyFigureTemplate, [](vk::Scene& scene) {
        return &buildHumanFigure(scene, "HUMAN_DEFAULT", HumanProperties::HumanSkins::SOLDIER_WHITE);
    });
}
