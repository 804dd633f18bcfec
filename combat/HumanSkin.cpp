/*
 * Dresses a figure when one of its skin objects is enabled. The parts painted from the shared
 * palette are shifted to the skin's column, then the headgear, body, vest, backpack and hair that
 * fit are shown and the others hidden, and last the shoulders are placed. Each of these is set
 * outright, so nothing of the previous skin has to be undone first.
 */
#include "combat/HumanSkin.h"

#include <string>

#include "combat/HumanFigureRig.h"
#include "combat/HumanSkinPalette.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

namespace {

// A figure that lacks the part is left as it is.
void showAt(vk::Transform& root, const std::string& path, bool shown) {
    if (vk::Transform* t = root.find(path)) t->gameObject().setActive(shown);
}

}  // namespace

void HumanSkin::onEnable() {
    // The skin object must sit directly under the figure's root, because the joint paths in dress
    // start from there.
    if (vk::Transform* parent = transform().parent()) dress(parent->gameObject(), skin);
}

void HumanSkin::dress(vk::GameObject& figure, HumanProperties::HumanSkins skin) {
    using namespace figure_rig;
    const human_skins::SkinLook& look = human_skins::skinLook(skin);
    vk::Vec2 offset = human_skins::skinOffset(skin);
    vk::ImageStore::Id palette = human_skins::paletteTexture();
    for (vk::MeshRenderer* r : figure.getComponentsInChildren<vk::MeshRenderer>(true)) {
        // Parts painted from another texture keep their own offset.
        if (r->drawMaterial().mainTexture != palette) continue;
        // SOLDIER_WHITE, column 3 of 20, gives an x offset of 0.15. Dressing again in the same
        // skin writes nothing.
        if (r->drawMaterial().mainTextureOffset != offset) r->material()->mainTextureOffset = offset;
    }
    vk::Transform& root = figure.transform();
    const std::string head = std::string(kHead) + "/Headgear_";
    for (int i = 0; i < human_skins::kHeadgearCount; ++i) {
        auto h = static_cast<human_skins::Headgear>(i);
        // The path ends in the headgear's name, such as "Headgear_BERET" under the head joint, so
        // model parts must be named to match headgearName.
        showAt(root, head + human_skins::headgearName(h), h == look.headgear);
    }
    bool female = isFemaleSkin(skin);
    const char* build[][2] = {{kChest, "Chest"}, {kSpine, "Abdomen"}, {kHips, "Pelvis"}};
    for (const auto& b : build) {
        showAt(root, std::string(b[0]) + "/" + b[1] + "_M", !female);
        showAt(root, std::string(b[0]) + "/" + b[1] + "_F", female);
    }
    showAt(root, std::string(kChest) + "/Vest_M", look.vest && !female);
    showAt(root, std::string(kChest) + "/Vest_F", look.vest && female);
    showAt(root, std::string(kChest) + "/Backpack", look.backpack);
    // These two cover the whole head, so the ponytail is hidden under them.
    bool hooded = look.headgear == human_skins::Headgear::GAS_MASK || look.headgear == human_skins::Headgear::BOMB_HELMET;
    showAt(root, std::string(kHead) + "/Ponytail", female && !hooded);
    float shoulder = female ? kShoulderXFemale : kShoulderX;
    if (vk::Transform* left = root.find(kLeftUpperArm)) left->setLocalPosition({-shoulder, kShoulderY, 0.0f});
    if (vk::Transform* right = root.find(kRightUpperArm)) right->setLocalPosition({shoulder, kShoulderY, 0.0f});
}
