/*
 * Repaints a character's renderers by the name of the first material each one carries.
 * initMaterials settles on one setting, walks the avatar's renderers and asks schemeMaterial which
 * member applies, where null means leave it alone. Only slot 0 is replaced; the other slots are
 * handed back as they were.
 */
#include "visuals/MaterialSettings.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"

namespace {

// Going through unsigned char matters, since tolower is undefined for negative char values.
std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// The order of the tests decides mixed names: "vehicle" beats "weaponparts", which beats
// "military_". Whatever is neither GREEN nor GRAY falls to brown, UNSET included, so initMaterials
// rules UNSET out first.
const vk::MaterialPtr* MaterialSettings::schemeMaterial(const std::string& materialName,
                                                        MATERIAL_TYPES_MILITARY setting) const {
    using M = MATERIAL_TYPES_MILITARY;
    const std::string name = lowered(materialName);
    // Weapon parts keep the gun-metal they were made with.
    if (name.find("vehicle") != std::string::npos)
        return setting == M::GREEN ? &GREEN_VEHICLE : setting == M::GRAY ? &GRAY_VEHICLE : &BROWN_VEHICLE;
    if (name.find("weaponparts") != std::string::npos) return nullptr;
    if (name.find("military_") != std::string::npos)
        return setting == M::GREEN ? &GREEN_MILITARY : setting == M::GRAY ? &GRAY_MILITARY : &BROWN_MILITARY;
    return nullptr;
}

void MaterialSettings::initMaterials(PlayerCharacter& character) {
    using M = MATERIAL_TYPES_MILITARY;
    const M setting = character.materialMilitary != M::UNSET ? character.materialMilitary : character.materialVehicle;
    if (setting == M::UNSET) return;
    vk::GameObject* avatar = character.loadedAvatar.get();
    if (!avatar)
        if (vk::Transform* holder = character.avatarTransform.get()) avatar = &holder->gameObject();
    if (!avatar) return;
    for (vk::Renderer* r : avatar->getComponentsInChildren<vk::Renderer>(true)) {
        const vk::Material* first = r->sharedMaterial();
        if (!first) continue;
        const vk::MaterialPtr* scheme = schemeMaterial(first->name, setting);
        // The pointer can be good while the material it points to was never assigned; the renderer
        // then keeps its own.
        if (!scheme || !*scheme) continue;
        std::vector<vk::MaterialPtr> slots = r->sharedMaterials();
        slots.front() = std::make_shared<vk::Material>(**scheme);
        r->setSharedMaterials(std::move(slots));
    }
}
