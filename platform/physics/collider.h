// Colliders: the shapes of the physics world. A collider on an object with a
// Rigidbody, or below one with no closer body, is part of that body's shape;
// any other collider is static and follows its transform when it moves. A
// trigger never pushes anything and only reports overlaps. The collider's
// layer is its object's layer.
//
// Shape properties go through setters so that the world rebuilds the shape at
// the next step; `enabled` is the component's own flag (setEnabled). A
// collider whose object gets a new parent finds its body again at the next
// step; one that moves relative to its body without a new parent keeps its
// old place in the body's shape until it is changed or re-enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/physics/physic_material.h"

namespace vk {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    enum class Kind { Sphere, Box, Capsule, Mesh };

    ~Collider() override;

    Kind kind() const { return kind_; }

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);

    const PhysicMaterial& material() const { return material_; }
    void setMaterial(const PhysicMaterial& material);

    // The body this collider belongs to, once the world has taken it in.
    Rigidbody* attachedRigidbody() const;

    // World-space box around the collider (from its transform, even when the
    // collider is not in the world).
    Bounds bounds() const;

    // The world's bookkeeping slot (-1: none yet).
    int physicsSlot() const { return slot_; }

    void onEnable() override;
    void onDisable() override;

protected:
    explicit Collider(Kind kind) : kind_(kind) {}
    // Tells the world the shape must be rebuilt.
    void changed();
    // Box around the shape in the collider's own space, center included, unscaled.
    virtual Bounds localBounds() const = 0;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;

    Kind kind_;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    PhysicMaterial material_;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    Bounds localBounds() const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s);

protected:
    Bounds localBounds() const override;

private:
    Vec3 size_{1.0f};
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    float radius() const { return radius_; }
    void setRadius(float r);
    // Total height, caps included; never less than twice the radius in effect.
    float height() const { return height_; }
    void setHeight(float h);
    // Axis of the capsule: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    Bounds localBounds() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A fixed triangle mesh (level geometry). It only ever acts as a static
// collider: under a rigid body it is left out of the body's shape.
class MeshCollider final : public Collider {
public:
    struct Mesh {
        std::vector<Vec3> vertices;
        std::vector<uint32_t> indices;  // three per triangle
    };

    MeshCollider() : Collider(Kind::Mesh) {}
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    // Triangles with an index out of range are dropped.
    void setMesh(std::shared_ptr<const Mesh> mesh);

protected:
    Bounds localBounds() const override;

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace vk
