// The camouflage materials of a level: uniforms and vehicles are repainted
// by the scheme a character carries. Each repainted renderer gets its own
// copy of the scheme's material, so tinting or fading one character (a hit
// flash, the see-through camera) never repaints every other one in it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/render/material.h"

class PlayerCharacter;

class MaterialSettings : public vk::Component {
public:
    enum class MATERIAL_TYPES_TANKS { UNSET = 0, JUNGLE = 1, DESERT = 2, URBAN = 3, WOOD = 4 };
    enum class MATERIAL_TYPES_MILITARY { UNSET = 0, GREEN = 1, GRAY = 2, BROWN = 3 };

    vk::MaterialPtr GREEN_VEHICLE, GRAY_VEHICLE, BROWN_VEHICLE;
    vk::MaterialPtr GREEN_MILITARY, GRAY_MILITARY, BROWN_MILITARY;

    void initMaterials(PlayerCharacter& character);

    // The scheme's material for a renderer whose first material is called
    // `materialName` (vehicle parts, weapon parts, uniforms); none when the
    // renderer keeps its own.
    const vk::MaterialPtr* schemeMaterial(const std::string& materialName, MATERIAL_TYPES_MILITARY setting) const;
};
