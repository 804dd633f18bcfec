/*
 * Keeps a renderer's materials as slots, each pairing a shared pointer with a flag that says
 * whether it is this renderer's private copy. The setters store what they are given with the flag
 * cleared, and asking for an editable material goes through materialAt(), which makes the copy
 * once. Drawing uses drawMaterial(), which is const and falls back to the default, so it creates
 * no slots or copies.
 */
#include "platform/render/renderer.h"

#include <glm/common.hpp>

#include "platform/core/transform.h"

namespace vk {

const Material& defaultLitMaterial() {
    static const Material m("Default", Color::white());
    return m;
}

const Material& defaultUnlitMaterial() {
    static const Material m = [] {
        Material p("Default-Particle", Color::white());
        p.blend = BlendMode::Transparent;
        p.unlit = true;
        return p;
    }();
    return m;
}

const Material& Renderer::defaultMaterial() const { return defaultUnlitMaterial(); }

void Renderer::setSharedMaterial(MaterialPtr m) {
    if (slots_.empty()) slots_.emplace_back();
    slots_.front() = {std::move(m), false};
}

std::vector<MaterialPtr> Renderer::sharedMaterials() const {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    for (const Slot& s : slots_) out.push_back(s.material);
    return out;
}

// Replaces the whole slot list, so an empty vector leaves no slots, and null entries stay as slots
// that draw with the default.
void Renderer::setSharedMaterials(std::vector<MaterialPtr> materials) {
    slots_.clear();
    for (MaterialPtr& m : materials) slots_.push_back({std::move(m), false});
}

std::vector<Material*> Renderer::materials() {
    if (slots_.empty()) slots_.emplace_back();
    std::vector<Material*> out;
    out.reserve(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) out.push_back(materialAt(i));
    return out;
}

// Grows the list to reach `slot`, leaving new slots empty. The returned pointer survives later
// growth, because the material lives on the heap, but the slot may hold its only owner, so
// assigning to the slot can end its life.
Material* Renderer::materialAt(size_t slot) {
    if (slots_.size() <= slot) slots_.resize(slot + 1);
    Slot& s = slots_[slot];
    if (!s.own) {
        const Material& from = s.material ? *s.material : defaultMaterial();
        auto copy = std::make_shared<Material>(from);
        copy->name = from.name + " (Instance)";
        s = {std::move(copy), true};
    }
    return s.material.get();
}

const Material& Renderer::drawMaterial(size_t slot) const {
    if (slot < slots_.size() && slots_[slot].material) return *slots_[slot].material;
    return defaultMaterial();
}

// The first point replaces the box outright; merging it with a zero box would wrongly pull in the
// origin. Points at x = 2 and then x = 4 give a box from 2 to 4.
void growBounds(Bounds& box, bool& first, const Vec3& p) {
    if (first) {
        box = {p, Vec3(0.0f)};
        first = false;
        return;
    }
    box = Bounds::fromMinMax(glm::min(box.min(), p), glm::max(box.max(), p));
}

Bounds Renderer::bounds() const {
    Bounds b;
    if (!worldBounds(b)) b = {transform().position(), Vec3(0.0f)};
    return b;
}

}  // namespace vk
