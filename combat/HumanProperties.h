// The dress of a human figure: one skin object per skin, shown one at a time,
// and the voice clips picked to match it. Enemy spawning draws random skins
// from the categories here.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {
class AudioClip;
class GameObject;
}  // namespace vk

class HumanProperties : public vk::Component {
public:
    // Value order is the order of skinList. A name containing "_FE_" is a
    // female figure.
    enum class HumanSkins {
        COMMANDO_BROWN = 0, COMMANDO_WHITE = 1, SOLDIER_EASTERN = 2, SOLDIER_WHITE = 3,
        SOLDIER_FE_BLACK = 4, SOLDIER_FE_WHITE = 5, SOLDIER_BLACK = 6, SPECIAL_BROWN = 7,
        SPECIAL_WHITE = 8, SPECIAL_BROWN2 = 9, SPECIAL_WHITE2 = 10, MERC_BLACK = 11, BOMB_BLACK = 12,
        GAS_1 = 13, GAS_2 = 14, GENERAL_BLACK = 15, GENERAL_WHITE = 16, MEDIC_FE_WHITE = 17,
        MEDIC_FE_BLACK = 18, MEDIC_BLACK = 19
    };
    static constexpr int kNumSkins = 20;
    enum class HumanSkinCategories { UNSET = 0, SOLDIER = 1, COMMANDO = 2, SPECIAL = 3, GAS = 4 };

    // Clips the character's damage code plays; set by setupSkin.
    std::shared_ptr<vk::AudioClip> deathSound;
    std::shared_ptr<vk::AudioClip> damageSound;
    std::shared_ptr<vk::AudioClip> splatSound;
    // One object per HumanSkins value, in value order.
    std::vector<vk::Ref<vk::GameObject>> skinList;
    std::vector<std::shared_ptr<vk::AudioClip>> maleDeathSounds;
    std::vector<std::shared_ptr<vk::AudioClip>> maleDamageSounds;
    std::vector<std::shared_ptr<vk::AudioClip>> femaleDeathSounds;
    std::vector<std::shared_ptr<vk::AudioClip>> femaleDamageSounds;

    void setupSkin(HumanSkins skinType);

    static HumanSkins getSoldierSkin();
    static HumanSkins getSpecialSkin();
    static HumanSkins getGasSkin();
    static HumanSkins getCommandoSkin();
    static HumanSkins getRandomSkin(HumanSkinCategories category);
};

std::string_view enumName(HumanProperties::HumanSkins skin);
bool isFemaleSkin(HumanProperties::HumanSkins skin);
