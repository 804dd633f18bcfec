// Transform: position, rotation and scale of a game object relative to its
// parent, and its place among its siblings (children are ordered; UI draws in
// sibling order). World values are derived from the chain of parents and
// cached, the cache of a subtree being dropped whenever a transform above it
// changes. Angles are degrees; see math.h for the conventions.
#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vk {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Transform* parent() const { return parent_; }
    Transform& root();
    // Moves this transform under `parent` (null: to the scene root), as its
    // last child. With worldPositionStays the world position, rotation and
    // (as far as the parent's scale allows) scale are kept. Parenting under
    // itself or one of its own children is refused.
    void setParent(Transform* parent, bool worldPositionStays = true);
    bool isChildOf(const Transform& ancestor) const;  // true for itself too

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;

    int getSiblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    // Product of the local scales up the chain (exact without rotated,
    // non-uniformly scaled parents).
    Vec3 lossyScale() const;

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    // Turns the object so that its +Z points along `direction`.
    void setForward(const Vec3& direction);
    // The shortest turn from world +Y to `direction` (any previous heading
    // is dropped; callers that care combine with lookRotation instead).
    void setUp(const Vec3& direction);
    void setRight(const Vec3& direction);

    Vec3 transformPoint(const Vec3& localPoint) const;
    Vec3 inverseTransformPoint(const Vec3& worldPoint) const;
    Vec3 transformDirection(const Vec3& localDirection) const;  // rotation only
    Vec3 inverseTransformDirection(const Vec3& worldDirection) const;
    Vec3 transformVector(const Vec3& localVector) const;  // rotation and scale
    Vec3 inverseTransformVector(const Vec3& worldVector) const;

    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = math::kUp);
    void lookAt(const Transform& target, const Vec3& worldUp = math::kUp);
    void rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void translate(const Vec3& translation, Space relativeTo = Space::Self);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

private:
    friend class Scene;

    void markDirty();
    void refresh() const;
    void storeLocalRotation(const Quat& q);
    const Quat& inverseLocalRotation() const;
    void storeLocalScale(const Vec3& s);
    std::vector<Transform*>& siblings();
    void detach();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // Kept with the local rotation and scale for the walks from world to
    // local space (setPosition of a child), which ran for every moving child.
    mutable Quat inverseLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool inverseStale_ = true;
    bool unitScale_ = true;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable glm::mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 lossyScale_{1.0f};
    mutable bool dirty_ = true;
};

}  // namespace vk
