// The colour schemes of the 20 human skins. Every figure part is painted
// from one small palette texture: one column per skin, one row per slot
// (helmet, skin, jacket, ...). A part's mesh points its faces at the rows of
// the first column, and a figure wears a skin by shifting its parts' texture
// offset to that skin's column. The material colour stays white, so tinting a
// figure (red on a hit, white again after) keeps its skin, and every figure
// of every skin draws in one batch per part.
#pragma once

#include <cstdint>

#include "combat/HumanProperties.h"
#include "platform/core/math.h"
#include "platform/image/image_store.h"
#include "platform/render/color.h"

namespace human_skins {

enum Slot {
    kHelmet,        // helmet, beret, cap, hood
    kHelmetAccent,  // rim, band, goggles, visor, mask lenses
    kSkin,
    kFace,          // the skin, or a balaclava
    kJacket,
    kSleeve,        // the jacket, or the skin for rolled-up sleeves
    kTrousers,
    kGear,          // belt, webbing, vest, gas mask
    kBoots,
    kGloves,
    kHair,
    kDark,          // eyes, sunglasses, soles
    kEmblem,        // red cross, star, badge
    kSlotCount
};

enum class Headgear { HELMET, MEDIC_HELMET, TACTICAL, BERET, CAP, PEAKED_CAP, FUR_HAT, GAS_MASK, BOMB_HELMET };
inline constexpr int kHeadgearCount = 9;
const char* headgearName(Headgear h);

struct SkinLook {
    uint32_t colours[kSlotCount];  // 0xRRGGBB
    Headgear headgear;
    bool vest;
    bool backpack;
};

const SkinLook& skinLook(HumanProperties::HumanSkins skin);
vk::Color slotColour(HumanProperties::HumanSkins skin, Slot slot);

// The palette texture (made on first use, again if the store was cleared).
vk::ImageStore::Id paletteTexture();
// Texture coordinate of a slot in the first column.
vk::Vec2 slotUv(Slot slot);
// Texture offset that moves the first column onto a skin's.
vk::Vec2 skinOffset(HumanProperties::HumanSkins skin);
// The skin whose column a texture offset selects (for tests and tools).
HumanProperties::HumanSkins skinOfOffset(const vk::Vec2& offset);

}  // namespace human_skins
