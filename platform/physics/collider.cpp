/*
 * Reports collider edits and enable or disable events to the physics world, and computes
 * world-space boxes from the transform. Setters store the value before notifying, so the world can
 * read the new state. The world is looked up on enabling if none is set; without one, setters just
 * store.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/gameobject.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"

namespace vk {

Collider::~Collider() {
    if (world_) world_->colliderDestroyed(*this);
}

void Collider::onEnable() {
    if (!world_) world_ = PhysicsWorld::of(gameObject().scene());
    if (world_) world_->colliderChanged(*this);
}

void Collider::onDisable() {
    if (world_) world_->colliderLeft(*this);
}

void Collider::changed() {
    // An edit made while disabled sends nothing here; onEnable reports the collider as changed
    // later.
    if (world_ && isActiveAndEnabled()) world_->colliderChanged(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    changed();
}

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    changed();
}

void Collider::setMaterial(const PhysicMaterial& material) {
    if (material == material_) return;
    material_ = material;
    // Unlike changed(), this also notifies while the collider is disabled.
    if (world_) world_->colliderMaterialChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return world_ ? world_->attachedBody(*this) : nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    Bounds local = localBounds();
    if (kind_ == Kind::Sphere) {
        // A sphere stays round, so the largest absolute scale wins: radius 0.5 under scale (1, -3,
        // 2) gives extents of 1.5 on every axis.
        Vec3 s = glm::abs(t.lossyScale());
        float scale = std::max({s.x, s.y, s.z});
        return {t.transformPoint(local.center), local.extents * scale};
    }
    Vec3 lo(INFINITY), hi(-INFINITY);
    // Each bit of i picks the sign on one axis, so i = 5 is +x, -y, +z. Rotation can make any
    // corner the outermost, hence all eight are transformed.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner = local.center + Vec3((i & 1) ? local.extents.x : -local.extents.x,
                                          (i & 2) ? local.extents.y : -local.extents.y,
                                          (i & 4) ? local.extents.z : -local.extents.z);
        Vec3 w = t.transformPoint(corner);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds::fromMinMax(lo, hi);
}

void SphereCollider::setRadius(float r) {
    radius_ = std::max(0.0f, r);
    changed();
}

Bounds SphereCollider::localBounds() const { return {center(), Vec3(radius_)}; }

void BoxCollider::setSize(const Vec3& s) {
    size_ = glm::abs(s);
    changed();
}

Bounds BoxCollider::localBounds() const { return {center(), size_ * 0.5f}; }

void CapsuleCollider::setRadius(float r) {
    radius_ = std::max(0.0f, r);
    changed();
}

void CapsuleCollider::setHeight(float h) {
    height_ = std::max(0.0f, h);
    changed();
}

void CapsuleCollider::setDirection(int axis) {
    // localBounds indexes a vector with direction_, so a bad axis must not be stored.
    if (axis < 0 || axis > 2) {
        log::warn("CapsuleCollider: direction {} is not an axis (0, 1, 2); kept {}", axis, direction_);
        return;
    }
    direction_ = axis;
    changed();
}

Bounds CapsuleCollider::localBounds() const {
    Vec3 e(radius_);
    // Height 2 with radius 0.5 gives a half-length of 1; height 0.6 gives 0.5, a plain sphere.
    e[direction_] = std::max(height_ * 0.5f, radius_);
    return {center(), e};
}

void MeshCollider::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    changed();
}

Bounds MeshCollider::localBounds() const {
    // With no vertices, lo and hi would stay infinite and the centre would become NaN.
    if (!mesh_ || mesh_->vertices.empty()) return {center(), Vec3(0.0f)};
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& v : mesh_->vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    Bounds b = Bounds::fromMinMax(lo, hi);
    b.center += center();
    return b;
}

}  // namespace vk
