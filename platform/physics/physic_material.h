// Surface properties of a collider. When two colliders touch, each property
// is combined by the mode of higher priority among the two (average <
// minimum < multiply < maximum), so a slippery "minimum" material stays
// slippery against any default one.
#pragma once

namespace vk {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    // Kept for templates; contacts use the dynamic friction only.
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

namespace physics {

float combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
float combinedFriction(const PhysicMaterial& a, const PhysicMaterial& b);
float combinedBounciness(const PhysicMaterial& a, const PhysicMaterial& b);

}  // namespace physics
}  // namespace vk
