// The body that lets a thing live on a small planet: a physics ball pulled to
// the planet's centre and moved by spin (never by a linear velocity), the
// graphics that follow the ball and stand upright on the surface, and two
// rotation transforms below them for the heading and the aim. Characters,
// bullets, power pick-ups and path probes use it.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/raycast_hit.h"

namespace vk {
class Collider;
class Collision;
class GameObject;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace vk

class AlignWithSurface;
class LevelManager;
class Magnet;
class PlayerCharacter;
class RayCaster;

class GravityObject : public vk::Component {
public:
    // Only BULLET changes behaviour: a bullet lands on its first collision.
    enum class GravityObjectType { PLAYER = 0, ENEMY = 1, BULLET = 2, POWER = 3 };
    // FORWARD uses the heading's forward axis; RIGHT and UP both use its right axis.
    enum class AdjustmentDirections { FORWARD = 0, RIGHT = 1, UP = 2 };

    // Set on the object template.
    GravityObjectType objectType = GravityObjectType::PLAYER;
    vk::Ref<vk::Transform> physicsTransform;
    vk::Ref<vk::Transform> graphicsTransform;
    vk::Ref<vk::GameObject> avatarGraphics;
    vk::Ref<vk::Transform> rotationTransform;
    vk::Ref<vk::Transform> aimRotationTransform;        // defaults to rotationTransform
    vk::Ref<vk::Transform> aimRotationParentTransform;  // defaults to rotationTransform
    vk::Ref<vk::Transform> upPointTransform;
    vk::Ref<vk::Transform> cameraRotationTransform;
    vk::Ref<vk::Collider> gravityCollider;
    std::vector<vk::Ref<vk::Collider>> extraColliders;
    bool infiniteGravity = false;
    bool ignoreObstacles = false;
    bool ignoreObstaclesChildren = false;
    bool ignoreOtherGravityObjects = false;
    bool rotationLockedForced = false;
    bool adjustRotationPosition = false;
    AdjustmentDirections adjustmentDirection = AdjustmentDirections::FORWARD;
    float adjustmentValue = 0.0f;
    float aimAngleModifier = 0.0f;
    vk::Ref<RayCaster> rayCasterFree;

    // Set at run time.
    vk::Ref<vk::Transform> planetTransform;
    vk::Ref<Magnet> planetMagnet;
    vk::Ref<vk::Rigidbody> rb;
    vk::Ref<LevelManager> manager;
    vk::Ref<PlayerCharacter> playerCharacter;
    float defaultMovementSpeed = 6.25f;
    float movementSpeed = 0.0f;
    float lookAngle = 0.0f;  // degrees about local up
    float aimAngle = 0.0f;
    float lastLookAngle = 0.0f;
    bool isRotatingWithCharacter = false;
    bool inAim = false;
    bool aimSpeedFast = false;
    vk::Vec3 pendingVelocityAngle{0.0f};
    bool ignoreVelocity = false;
    bool hasLanded = false;
    bool isSetup = false;
    bool isDisposed = false;
    bool isLandingDelayed = false;
    float landingDelayedTimer = 0.0f;
    bool isKnockback = false;
    float knockbackTimer = 0.0f;
    bool rotationLocked = false;
    bool rotationLockedJoystick = false;
    bool setSpeedPending = false;
    float setSpeedTimer = 0.0f;
    vk::Vec3 lastPos{0.0f};
    float scaleModifier = 1.0f;
    float physicsRadius = 0.0f;
    float hitRadius = -1.0f;
    float defaultMass = 1.0f;
    // The player's body: walking on foot without running / facing away from the aim.
    bool isSneaking = false;
    bool isWalkingBackwards = false;
    std::vector<vk::Ref<AlignWithSurface>> attachments;
    std::vector<vk::Ref<vk::Renderer>> renderers;

    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    void setup();
    void setPlanetTransform(vk::Transform& planet);
    void setVelocity(float xVal, float yVal, bool lookInDirection, bool resetSpeed, bool isDodging, bool isRunning);
    void setLookAngle(float angle, bool isAutoAiming);
    void setAim(float xVal, float yVal, bool isTemp);
    void forceRotation(float angle, bool setAim);
    void quickTurn(float xVal, float yVal);
    bool detectAimObstacle(float xVal, float yVal, const vk::Vec3& targetPos, bool isBox, float angleModifier,
                           float radius);
    // The probe's hits, nearest first. With `keep`, only the colliders it
    // accepts are tested at all; they get the same hits in the same order.
    std::vector<vk::RaycastHit> getRayCasts(float distance, const vk::Vec3& forwardDirection, float radius,
                                            bool (*keep)(const vk::Collider&) = nullptr);
    bool IsGroundedDown();
    void knockback(const vk::Vec3& direction, float force);
    void resetRigidbody();
    void moveBackwards();
    void moveOppositeDirection(const vk::Vec3& pos);
    void cloneAngles(GravityObject& otherObject, bool cloneAll);
    void lookAtPlanet();
    void objectHasLanded();
    void dispose(bool hideGraphics);

    // The body a collider belongs to: the one on its parent (a body's ball
    // sits below the body), else the one on its own object.
    static GravityObject* bodyOfCollider(vk::Collider* c);

private:
    // The turn about Y to an angle that keeps a local rotation's X and Z
    // angles, for the last rotation and angle asked (bit for bit): a body
    // walking straight or standing asks the same every frame, and reading
    // the angles back is the dear part.
    struct YawTurn {
        vk::Quat from{0.0f, 0.0f, 0.0f, 0.0f};
        float angle = 0.0f;
        vk::Quat to{1.0f, 0.0f, 0.0f, 0.0f};
        bool known = false;
        const vk::Quat& of(const vk::Quat& rotation, float yaw);
    };

    void dodgeSweep();

    YawTurn headingTurn_;
    YawTurn aimTurn_;
};
