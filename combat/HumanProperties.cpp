/*
 * Puts a figure into one of its skins and draws random skins for the spawn categories. The
 * requested skin becomes a position, and that one number picks the object to show in skinList, the
 * male or female voice lists and the clip within them. The random draws only return a value;
 * nothing changes on a figure until it is passed to setupSkin.
 */
#include "combat/HumanProperties.h"

#include "platform/core/gameobject.h"
#include "platform/random.h"

namespace {

using Skins = HumanProperties::HumanSkins;

// N comes from the table itself, so adding a skin to a table widens the draw with no other edit.
template <size_t N>
Skins pick(const Skins (&outcomes)[N]) {
    return outcomes[static_cast<size_t>(vk::Random::range(0, static_cast<int>(N)))];
}

// A clip of a voice list, or none when the list is shorter than the skin
// asks for (a figure without voices stays silent instead of reading past
// the list).
std::shared_ptr<vk::AudioClip> clipAt(const std::vector<std::shared_ptr<vk::AudioClip>>& clips, size_t index) {
    return index < clips.size() ? clips[index] : nullptr;
}

}  // namespace

void HumanProperties::setupSkin(HumanSkins skinType) {
    int position = static_cast<int>(skinType);
    // Values outside the enum become position 0 before anything is indexed with them.
    if (position < 0 || position >= kNumSkins || enumName(skinType).empty()) position = 0;
    // The one to show, by position; a list shorter than the skins falls back
    // to the first skin, as an unknown name does.
    size_t shown = static_cast<size_t>(position) < skinList.size() ? static_cast<size_t>(position) : 0;
    // The chosen skin is left out here, so one that is already showing is not switched off and on
    // again. Empty entries are skipped.
    for (size_t i = 0; i < skinList.size(); ++i)
        if (vk::GameObject* skin = skinList[i].get(); skin && i != shown) skin->setActive(false);
    if (shown < skinList.size())
        if (vk::GameObject* skin = skinList[shown].get()) skin->setActive(true);

    // The voice follows the requested position even when a short skinList shows the first skin
    // instead. Females take clip 1 on odd positions and 0 on even ones: 17 gives 1, 4 gives 0.
    // Males take 1 on even positions, 2 on odd multiples of three and 0 otherwise: 6 gives 1, 3
    // gives 2, 7 gives 0.
    size_t voice = 0;
    bool female = isFemaleSkin(static_cast<HumanSkins>(position));
    bool odd = position % 2 == 1;
    if (female) {
        voice = odd ? 1 : 0;
    } else if (!odd) {
        voice = 1;
    } else {
        voice = position % 3 == 0 ? 2 : 0;
    }
    const auto& deaths = female ? femaleDeathSounds : maleDeathSounds;
    const auto& damages = female ? femaleDamageSounds : maleDamageSounds;
    deathSound = clipAt(deaths, voice);
    damageSound = clipAt(damages, voice);
}

HumanProperties::HumanSkins HumanProperties::getSoldierSkin() {
    // A soldier draw can also give GAS_1, while SOLDIER_EASTERN is never drawn here.
    static constexpr Skins kOutcomes[] = {Skins::SOLDIER_BLACK, Skins::SOLDIER_FE_BLACK, Skins::SOLDIER_WHITE,
                                          Skins::SOLDIER_FE_WHITE, Skins::GAS_1};
    return pick(kOutcomes);
}

HumanProperties::HumanSkins HumanProperties::getSpecialSkin() {
    static constexpr Skins kOutcomes[] = {Skins::SPECIAL_BROWN, Skins::SPECIAL_BROWN2, Skins::SPECIAL_WHITE,
                                          Skins::SPECIAL_WHITE2};
    return pick(kOutcomes);
}

HumanProperties::HumanSkins HumanProperties::getGasSkin() {
    static constexpr Skins kOutcomes[] = {Skins::GAS_1, Skins::GAS_2};
    return pick(kOutcomes);
}

HumanProperties::HumanSkins HumanProperties::getCommandoSkin() {
    static constexpr Skins kOutcomes[] = {Skins::COMMANDO_BROWN, Skins::COMMANDO_WHITE};
    return pick(kOutcomes);
}

HumanProperties::HumanSkins HumanProperties::getRandomSkin(HumanSkinCategories category) {
    switch (category) {
        case HumanSkinCategories::SOLDIER: return getSoldierSkin();
        case HumanSkinCategories::COMMANDO: return getCommandoSkin();
        case HumanSkinCategories::SPECIAL: return getSpecialSkin();
        case HumanSkinCategories::GAS: return getGasSkin();
        case HumanSkinCategories::UNSET: break;
    }
    // UNSET and values outside the enum end up here.
    return HumanSkins::SOLDIER_WHITE;
}
