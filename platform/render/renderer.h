// Renderer: what every drawable component has in common (meshes, sprites,
// lines, trails, particles, world text), so game code can hide, tint or
// re-sort all the graphics of an object through
// getComponentsInChildren<Renderer>() without naming their kinds.
//
// Materials come in slots (a mesh may use several; the others use the
// first). Reading sharedMaterial() gives the material as assigned, which
// other renderers may share: changing it changes them all. material() is
// this renderer's own: the first call puts a private copy of the shared one
// into the slot and returns it, later calls return that copy, so tinting
// one enemy red leaves the others alone. Assigning a material (shared or
// not) puts it back into the slot as shared; the copy then goes with the
// renderer's last reference to it. An empty slot reads as the renderer's
// default material, and material() on it copies that default.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/bounds.h"
#include "platform/render/material.h"

namespace vk {

enum class ShadowCastingMode { Off, On };

class Renderer : public Component {
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Among transparent things, a higher order draws later (over the rest).
    int sortingOrder = 0;

    // The first slot's material as assigned, or null when it has none.
    Material* sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front().material.get(); }
    void setSharedMaterial(MaterialPtr m);
    // Same as setSharedMaterial: an assigned material is shared until
    // material() is asked for.
    void setMaterial(MaterialPtr m) { setSharedMaterial(std::move(m)); }
    // This renderer's own copy of the first slot's material; never null.
    Material* material() { return materialAt(0); }

    std::vector<MaterialPtr> sharedMaterials() const;
    void setSharedMaterials(std::vector<MaterialPtr> materials);
    // Own copies of every slot's material (at least one slot).
    std::vector<Material*> materials();
    size_t materialCount() const { return slots_.size(); }

    // The material a slot is drawn with: its own, or the default.
    const Material& drawMaterial(size_t slot = 0) const;

    // World-space box round what this renderer draws now; false (and an
    // empty box at the object's position) when it draws nothing.
    virtual bool worldBounds(Bounds& out) const = 0;
    Bounds bounds() const;

protected:
    Renderer() = default;
    // What an empty slot draws with: lit white for meshes, unlit
    // alpha-blended white for the camera-facing kinds.
    virtual const Material& defaultMaterial() const;

private:
    struct Slot {
        MaterialPtr material;
        bool own = false;  // a private copy made by material()
    };
    Material* materialAt(size_t slot);
    std::vector<Slot> slots_;
};

// Grows `box` (empty while `first` is true) to hold `p`.
void growBounds(Bounds& box, bool& first, const Vec3& p);

// The defaults renderers fall back on, one per process (never changed).
const Material& defaultLitMaterial();
const Material& defaultUnlitMaterial();

}  // namespace vk
