#include "combat/HumanSkinPalette.h"

#include <cmath>
#include <string>

namespace human_skins {

namespace {

using S = HumanProperties::HumanSkins;
using H = Headgear;

constexpr uint32_t kLight = 0xf1c8a0, kFair = 0xf5d5b8, kTan = 0xe2b48a, kBrown = 0x9a6440, kDarkSkin = 0x5c3a24,
                   kDeep = 0x4a2c1c;
constexpr uint32_t kEyes = 0x161616, kGold = 0xe2b93b, kRed = 0xc8302e;
// Each texel of a slot is a block this many pixels wide, so that filtering
// at a block's centre reads its colour exactly.
constexpr int kBlock = 4;

// In value order. Columns: helmet, accent, skin, face, jacket, sleeve,
// trousers, gear, boots, gloves, hair, dark, emblem.
const SkinLook kLooks[HumanProperties::kNumSkins] = {
    // COMMANDO_BROWN: maroon beret, olive shirt with rolled sleeves.
    {{0x7a1f2b, 0x3a2a1a, kBrown, kBrown, 0x5f6e3c, kBrown, 0x5a4a30, 0x2a2722, 0x2b1f16, kBrown, 0x1c1410, kEyes, kGold},
     H::BERET, true, false},
    // COMMANDO_WHITE: green beret, tan shirt, olive trousers.
    {{0x2e6b3f, 0x222222, kLight, kLight, 0xa8925c, kLight, 0x5b6440, 0x3b3325, 0x1e1a16, kLight, 0x7a4a22, kEyes, kGold},
     H::BERET, true, false},
    // SOLDIER_EASTERN: fur hat and a blue-grey greatcoat with a red star.
    {{0x7b6a58, 0x5a4b3c, kTan, kTan, 0x66707a, 0x66707a, 0x4d545c, 0x4a3522, 0x151515, 0x2a2a2a, 0x5a3a1a, kEyes, kRed},
     H::FUR_HAT, false, false},
    // SOLDIER_WHITE: olive helmet and fatigues.
    {{0x55633a, 0x3d4728, kLight, kLight, 0x6b7a48, 0x6b7a48, 0x55613a, 0x3f4a2a, 0x2a2218, 0x3a3a2a, 0x8a5a2a, kEyes, kGold},
     H::HELMET, true, false},
    // SOLDIER_FE_BLACK: olive helmet, light olive shirt, rolled sleeves.
    {{0x55633a, 0x3d4728, kDarkSkin, kDarkSkin, 0x87945c, kDarkSkin, 0x5d6a40, 0x3f4a2a, 0x1a1a1a, kDarkSkin, 0x18100c, kEyes, kGold},
     H::HELMET, false, false},
    // SOLDIER_FE_WHITE: desert helmet and fatigues, blonde.
    {{0xb8a072, 0x8a7550, kFair, kFair, 0xc8b284, 0xc8b284, 0xa88e60, 0x7a6444, 0x6a5034, 0x6a5034, 0xd9b35b, kEyes, kGold},
     H::HELMET, true, false},
    // SOLDIER_BLACK: urban blue-grey.
    {{0x5a6672, 0x3a434c, kDeep, kDeep, 0x6e7b86, 0x6e7b86, 0x4f5963, 0x2f353b, 0x121212, 0x2a2a2a, 0x141010, kEyes, kGold},
     H::HELMET, true, false},
    // SPECIAL_BROWN: black tactical kit, teal goggles.
    {{0x22262b, 0x3aa3c9, kBrown, kBrown, 0x30353b, 0x30353b, 0x2a2e33, 0x1b1e21, 0x101010, 0x141414, 0x141010, kEyes, kGold},
     H::TACTICAL, true, false},
    // SPECIAL_WHITE: navy tactical kit, amber goggles.
    {{0x1f2a44, 0xe0a030, kLight, kLight, 0x2c3d63, 0x2c3d63, 0x223050, 0x151c2e, 0x0e0e0e, 0x111111, 0x6a4020, kEyes, kGold},
     H::TACTICAL, true, false},
    // SPECIAL_BROWN2: grey urban kit and a black balaclava.
    {{0x4b4f55, 0x9fd06a, kBrown, 0x2a2c30, 0x767b81, 0x767b81, 0x50555b, 0x33373c, 0x101010, 0x141414, 0x141010, 0xb0b0b0, kGold},
     H::TACTICAL, true, false},
    // SPECIAL_WHITE2: woodland green kit, red goggles.
    {{0x33442c, 0xd04a3a, kFair, kFair, 0x445a36, 0x445a36, 0x394a2e, 0x26301f, 0x1a1a14, 0x26301f, 0x8a5a2a, kEyes, kGold},
     H::TACTICAL, true, false},
    // MERC_BLACK: black cap and sunglasses, tan shirt, jeans.
    {{0x1e1e1e, 0x1e1e1e, kDeep, kDeep, 0xb8996a, kDeep, 0x3e5274, 0x1a1a1a, 0x3a2a1c, kDeep, 0x141010, 0x0c0c0c, kGold},
     H::CAP, true, false},
    // BOMB_BLACK: bulky green bomb suit, dark visor.
    {{0x4d5a34, 0x223344, kDarkSkin, kDarkSkin, 0x5f6b3e, 0x5f6b3e, 0x5f6b3e, 0x3a4228, 0x151515, 0x2a2a22, 0x141010, kEyes, kGold},
     H::BOMB_HELMET, true, false},
    // GAS_1: yellow hazmat suit, gas mask.
    {{0xcfa72a, 0x7fd0c8, kLight, kLight, 0xe0b82c, 0xe0b82c, 0xd0aa28, 0x2a2a2a, 0x1a1a1a, 0x1a1a1a, 0x6a4020, kEyes, kGold},
     H::GAS_MASK, false, true},
    // GAS_2: white chemical suit, green gloves and belt.
    {{0xdadcd6, 0xe86a2a, kLight, kLight, 0xe4e6e0, 0xe4e6e0, 0xc4c6c0, 0x3f5a2e, 0x2a3a2a, 0x3a5a2a, 0x6a4020, kEyes, kGold},
     H::GAS_MASK, false, true},
    // GENERAL_BLACK: olive dress uniform, peaked cap with a gold badge.
    {{0x3a4a2e, 0x111111, kDeep, kDeep, 0x4f6040, 0x4f6040, 0x36422a, 0x6a4420, 0x0f0f0f, kDeep, 0x141010, kEyes, kGold},
     H::PEAKED_CAP, false, false},
    // GENERAL_WHITE: navy dress uniform, white gloves and belt.
    {{0x1f2638, 0x111111, kLight, kLight, 0x2e3852, 0x2e3852, 0x222a3c, 0xe6e6e6, 0x0f0f0f, 0xf0f0f0, 0x9a9a9a, kEyes, kGold},
     H::PEAKED_CAP, false, false},
    // MEDIC_FE_WHITE: white helmet with a red cross, sage uniform, red hair.
    {{0xe9e9e4, 0xbdbdb6, kFair, kFair, 0x8fa88a, 0x8fa88a, 0x6f8a6a, 0xe9e9e4, 0x2a2a2a, kFair, 0xa0452a, kEyes, kRed},
     H::MEDIC_HELMET, false, false},
    // MEDIC_FE_BLACK: white helmet with a red cross, teal-grey uniform.
    {{0xe9e9e4, 0xbdbdb6, kDarkSkin, kDarkSkin, 0x5e7d8c, 0x5e7d8c, 0x4c6774, 0xe9e9e4, 0x1a1a1a, kDarkSkin, 0x18100c, kEyes, kRed},
     H::MEDIC_HELMET, false, false},
    // MEDIC_BLACK: white helmet with a red cross, white coat, olive trousers.
    {{0xe9e9e4, 0xbdbdb6, kDeep, kDeep, 0xd8dcd4, 0xd8dcd4, 0x5a6850, 0xb03030, 0x1a1a1a, kDeep, 0x141010, kEyes, kRed},
     H::MEDIC_HELMET, false, false},
};

int columnOf(S skin) {
    int i = static_cast<int>(skin);
    return i >= 0 && i < HumanProperties::kNumSkins ? i : 0;
}

vk::Color toColour(uint32_t rgb) { return vk::hexColor(rgb); }

vk::Image makePalette() {
    vk::Image img;
    img.name = "HumanSkinPalette";
    img.width = HumanProperties::kNumSkins * kBlock;
    img.height = kSlotCount * kBlock;
    img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 255);
    for (int skin = 0; skin < HumanProperties::kNumSkins; ++skin) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            uint32_t rgb = kLooks[skin].colours[slot];
            for (int y = slot * kBlock; y < (slot + 1) * kBlock; ++y) {
                for (int x = skin * kBlock; x < (skin + 1) * kBlock; ++x) {
                    size_t p = (static_cast<size_t>(y) * img.width + x) * 4;
                    img.rgba[p] = static_cast<uint8_t>(rgb >> 16);
                    img.rgba[p + 1] = static_cast<uint8_t>(rgb >> 8);
                    img.rgba[p + 2] = static_cast<uint8_t>(rgb);
                }
            }
        }
    }
    return img;
}

}  // namespace

const char* headgearName(Headgear h) {
    switch (h) {
        case H::HELMET: return "HELMET";
        case H::MEDIC_HELMET: return "MEDIC_HELMET";
        case H::TACTICAL: return "TACTICAL";
        case H::BERET: return "BERET";
        case H::CAP: return "CAP";
        case H::PEAKED_CAP: return "PEAKED_CAP";
        case H::FUR_HAT: return "FUR_HAT";
        case H::GAS_MASK: return "GAS_MASK";
        case H::BOMB_HELMET: return "BOMB_HELMET";
    }
    return "";
}

const SkinLook& skinLook(S skin) { return kLooks[columnOf(skin)]; }

vk::Color slotColour(S skin, Slot slot) { return toColour(skinLook(skin).colours[slot]); }

vk::ImageStore::Id paletteTexture() {
    vk::ImageStore& store = vk::ImageStore::global();
    vk::ImageStore::Id id = store.find("HumanSkinPalette");
    if (id != static_cast<vk::ImageStore::Id>(-1)) return id;
    return store.add(makePalette());
}

vk::Vec2 slotUv(Slot slot) {
    return {0.5f / HumanProperties::kNumSkins, (static_cast<float>(slot) + 0.5f) / static_cast<float>(kSlotCount)};
}

vk::Vec2 skinOffset(S skin) { return {static_cast<float>(columnOf(skin)) / HumanProperties::kNumSkins, 0.0f}; }

S skinOfOffset(const vk::Vec2& offset) {
    int column = static_cast<int>(std::lround(offset.x * HumanProperties::kNumSkins));
    return static_cast<S>(column >= 0 && column < HumanProperties::kNumSkins ? column : 0);
}

}  // namespace human_skins
