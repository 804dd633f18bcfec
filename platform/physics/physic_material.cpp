/*
 * Blends the friction and the bounciness of two touching colliders, each independently, by passing
 * both values and both modes through one shared rule.
 */
#include "platform/physics/physic_material.h"

#include <algorithm>

namespace vk::physics {

float combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
    // Enumerator order is the priority, so reordering the enum changes results: 0.6 Average
    // against 0.2 Minimum gives 0.2, not 0.4.
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Average: return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return 0.5f * (a + b);
}

float combinedFriction(const PhysicMaterial& a, const PhysicMaterial& b) {
    return combine(a.dynamicFriction, a.frictionCombine, b.dynamicFriction, b.frictionCombine);
}

float combinedBounciness(const PhysicMaterial& a, const PhysicMaterial& b) {
    return combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
}

}  // namespace vk::physics
