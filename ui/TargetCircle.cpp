#include "ui/TargetCircle.h"

#include "platform/render/renderer.h"
#include "ui/HudStyle.h"

void TargetCircle::useDefaultMaterials() {
    // Told apart by brightness as well as hue: friends bluish green, the
    // plain ring light grey, enemies vermillion, pick-ups blue, frozen sky blue.
    auto make = [](const char* name, const vk::ui::Color& c) {
        auto m = vk::makeMaterial(name, c);
        m->unlit = true;
        return m;
    };
    material_green = make("TargetCircleGreen", ui::style::kBluishGreen);
    material_default = make("TargetCircleDefault", ui::style::kLight);
    material_red = make("TargetCircleRed", ui::style::kVermillion);
    material_blue = make("TargetCircleBlue", ui::style::kBlue);
    material_frozen = make("TargetCircleFrozen", ui::style::kSkyBlue);
}

void TargetCircle::setupColor(CircleColors circleColor) {
    vk::MaterialPtr chosen;
    switch (circleColor) {
        case CircleColors::GREEN: chosen = material_green; break;
        case CircleColors::DEFAULT: chosen = material_default; break;
        case CircleColors::RED: chosen = material_red; break;
        case CircleColors::BLUE: chosen = material_blue; break;
        case CircleColors::FROZEN: chosen = material_frozen; break;
        default: return;  // a value outside the list changes nothing
    }
    if (!chosen) return;  // a colour the template left out keeps the current one
    if (vk::Renderer* r = renderer.get()) r->setSharedMaterial(std::move(chosen));
}
