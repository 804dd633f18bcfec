/*
 * Collects an object's renderers once, then fades or disables them on hide and undoes that on
 * show. Hiding records what it changed, the switched-off renderers or each material's blend, and
 * showing works from those records and then empties them. The isHidden flag pairs the two calls,
 * so repeated calls do nothing unless show is forced.
 */
#include "visuals/CameraHideObject.h"

#include "combat/ObstacleHitbox.h"
#include "platform/core/gameobject.h"
#include "platform/render/renderer.h"

void CameraHideObject::start() { setup(); }

void CameraHideObject::setup() {
    if (isSetup) return;
    isSetup = true;
    renderers.clear();
    // Only renderers enabled at this moment are collected, so parts that were switched off
    // beforehand are not turned on by a later show.
    if (auto* own = getComponent<vk::Renderer>(); own && own->enabled()) renderers.emplace_back(own);
    for (vk::Renderer* r : getComponentsInChildren<vk::Renderer>())
        if (r->enabled() && r != getComponent<vk::Renderer>()) renderers.emplace_back(r);
    // Forced because isHidden is still false here and a plain show would return at once.
    show(true);
}

void CameraHideObject::hide() {
    // A second hide would record the faded blend as the original and lose the real one.
    if (isHidden) return;
    switchedOff_.clear();
    faded_.clear();
    for (const vk::Ref<vk::Renderer>& ref : renderers) {
        vk::Renderer* r = ref.get();
        if (!r) continue;
        if (hasAlpha) {
            // Own copies: the shared material is every other obstacle's too.
            std::vector<vk::Material*> own = r->materials();
            for (size_t i = 0; i < own.size(); ++i) {
                vk::Material* m = own[i];
                // The blend is saved before the next line changes it, along with the material's
                // slot, which is how show finds it again.
                faded_.push_back({r, i, m->blend});
                if (m->blend == vk::BlendMode::Opaque) m->blend = vk::BlendMode::Transparent;
                m->color.a = alphaValue;
            }
        } else if (r->enabled()) {
            r->setEnabled(false);
            switchedOff_.emplace_back(r);
        }
    }
    isHidden = true;
}

void CameraHideObject::show(bool force) {
    if (!isHidden && !force) return;
    // Forcing enables every collected renderer, whatever hide recorded and whether or not the
    // obstacle is destroyed.
    if (force) {
        for (const vk::Ref<vk::Renderer>& ref : renderers)
            if (vk::Renderer* r = ref.get()) r->setEnabled(true);
    } else if (const auto* obstacle = getComponent<ObstacleHitbox>(); !obstacle || !obstacle->isDestroyed) {
        // A destroyed obstacle switched its renderers off for good while the
        // camera looked through it: they stay off.
        for (const vk::Ref<vk::Renderer>& ref : switchedOff_)
            if (vk::Renderer* r = ref.get()) r->setEnabled(true);
    }
    switchedOff_.clear();
    for (const Faded& f : faded_)
        if (vk::Renderer* r = f.renderer.get()) {
            std::vector<vk::Material*> own = r->materials();
            // The slot is checked because the renderer may hold fewer materials now than when it
            // was faded.
            if (f.slot < own.size()) own[f.slot]->blend = f.blend;
        }
    faded_.clear();
    for (const vk::Ref<vk::Renderer>& ref : renderers) {
        vk::Renderer* r = ref.get();
        if (!r) continue;
        // Only a material that is not opaque already gets its own copy.
        bool seeThrough = false;
        for (size_t i = 0; i < r->materialCount(); ++i) seeThrough = seeThrough || r->drawMaterial(i).color.a != 1.0f;
        if (!seeThrough) continue;
        // Alpha goes back to full, not to an earlier value: once one material of a renderer is
        // see-through, all of that renderer's materials are set to 1.
        for (vk::Material* m : r->materials()) m->color.a = 1.0f;
    }
    isHidden = false;
}
