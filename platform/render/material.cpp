/*
 * Draws ids for new materials from a running counter and maps shader property names onto the plain
 * fields.
 */
#include "platform/render/material.h"

namespace vk {

namespace {
uint64_t gNextMaterialId = 1;
}

Material::Material(std::string n, Color c) : name(std::move(n)), color(c), id_(gNextMaterialId++) {}

// A copy takes a fresh id, since batches are keyed by it and the copy can be changed on its own. A
// new field has to be added to this list, or copies fall back to its default.
Material::Material(const Material& o)
    : name(o.name),
      color(o.color),
      emissionColor(o.emissionColor),
      mainTexture(o.mainTexture),
      mainTextureOffset(o.mainTextureOffset),
      mainTextureScale(o.mainTextureScale),
      blend(o.blend),
      unlit(o.unlit),
      renderQueue(o.renderQueue),
      id_(gNextMaterialId++) {}

void Material::setColor(std::string_view property, const Color& c) {
    if (property == "_Color") color = c;
    else if (property == "_EmissionColor") emissionColor = c;
}

Color Material::getColor(std::string_view property) const {
    if (property == "_Color") return color;
    if (property == "_EmissionColor") return emissionColor;
    return Color::white();
}

void Material::setTextureOffset(std::string_view property, const Vec2& offset) {
    if (property == "_MainTex") mainTextureOffset = offset;
}

void Material::setTextureScale(std::string_view property, const Vec2& scale) {
    if (property == "_MainTex") mainTextureScale = scale;
}

}  // namespace vk
