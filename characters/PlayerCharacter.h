// Every fighting unit in a level: the player's soldier, the vehicle the
// player drives, enemy soldiers, vehicles, helicopters and turrets. One class
// serves both sides; isPlayer and characterType choose the branches. The
// character sits on an object with its gravity body, path follower, hitbox,
// ground circle and, by type, a human figure or a machine part.
//
// The class is split by topic over several source files (set-up, frame
// update, attacks, damage, behaviour, auto-aim, powers, engine sound); the
// operations below are grouped the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "combat/HumanProperties.h"
#include "combat/ItemEnums.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "visuals/MaterialSettings.h"

namespace vk {
// Forward declarations are enough here because the class holds these types only through vk::Ref,
// pointers, references or shared pointers. A source file that calls into one of them has to
// include its header.
class AudioClip;
class Camera;
class Collider;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace vk

class AlarmTrigger;
class ArcadeVariables;
class AstarAI;
class Bullet;
class CharacterAudioSources;
class CharacterHitbox;
class CharacterPower;
class CharacterPowerEffects;
class FollowTargetObject;
class GravityHitbox;
class GravityObject;
class GunPart;
class HealthBar;
class Helicopter;
class HumanAnimator;
class HumanWeaponHolder;
class ItemSpawner;
class LevelManager;
class Movement;
class ObstacleHitbox;
class TargetCircle;
class Turret;
class Vehicle;
class Waypoint;
class Weapon;
struct HazardObject;

// Much of the state comes as a flag with a timer and sometimes a target. Starting an action sets
// the flag and zeroes the timer, and a matching reset or delayed method ends it or carries it on.
// Keep such fields together when changing one: a flag raised without zeroing its timer would start
// with time left over from the last use.
class PlayerCharacter : public vk::Component {
public:
    // Player::setupNewCharacter treats every value but HUMAN as a vehicle when it chooses the
    // first template.
    enum class CharacterTypes { HUMAN = 0, VEHICLE = 1, AIR = 2, TURRET = 3, ALL = 4 };
    enum class HumanWeapons {
        NO_WEAPON = 0, MELEE_1 = 1, PISTOL = 2, ASSAULT_RIFLE = 3, GRENADE = 4, RPG = 5, SNIPER = 6, MINI_GUN = 7
    };
    // One enum serves both ability slots. secondaryAttack tests for DODGE and otherwise falls
    // through to the grenade, while extraAttack stops at UNSET and acts on FROST. The sniper's
    // vision is chosen by the arcade type, not by the VISION value.
    enum class SecondaryAttacks { UNSET = 0, DODGE = 1, GRENADE = 2, VISION = 3, FROST = 4 };
    // GRENADE_2 loads the template of that name under "prefabs/grenades/", and any other value
    // falls back to GRENADE_1.
    enum class GrenadeTypes { GRENADE_1 = 0, GRENADE_2 = 1 };
    // The names are the bullet templates under "prefabs/BULLETS/".
    enum class BulletTypes {
        // fireNuke spells the path of BULLET_NUKE out as text, so renaming that value or its
        // template has to reach that string too.
        BULLET_SMALL = 0, BULLET_SHELL_TANK = 1, BULLET_SHELL_TANK2 = 2, BULLET_SHELL_RPG = 3, BULLET_NUKE = 4,
        BULLET_SHELL_FIREBALL = 5
    };

    // The soldier, the level's PlayerStats and a vehicle he boards share one
    // list object, so a weapon picked up on either side is owned by both.
    using WeaponList = std::shared_ptr<std::vector<HumanWeapons>>;

    // Identity and tuning (preset on the template or by a spawner).
    CharacterTypes characterType = CharacterTypes::HUMAN;
    // Player sets this before it calls init. In the abilities it decides the timing as well as the
    // side: the player's dodge and grenade act within the call and update the HUD, while an enemy
    // first goes through a wind-up.
    bool isPlayer = false;
    bool isBoss = false;
    HumanProperties::HumanSkins enemySkin = HumanProperties::HumanSkins::SOLDIER_WHITE;
    MaterialSettings::MATERIAL_TYPES_MILITARY materialMilitary = MaterialSettings::MATERIAL_TYPES_MILITARY::UNSET;
    MaterialSettings::MATERIAL_TYPES_MILITARY materialVehicle = MaterialSettings::MATERIAL_TYPES_MILITARY::UNSET;
    HumanWeapons humanWeapon = HumanWeapons::PISTOL;
    std::vector<HumanWeapons> extraWeapons;
    // For the player, sniper and rifle arcade levels outrank this value with the vision and the
    // nuke. For an enemy, anything but DODGE means a grenade.
    SecondaryAttacks secondaryAttackType = SecondaryAttacks::GRENADE;
    // UNSET switches the extra ability off: extraAttack returns before its cool-down starts.
    SecondaryAttacks extraAttackType = SecondaryAttacks::FROST;
    GrenadeTypes grenadeType = GrenadeTypes::GRENADE_1;
    float secondaryRate = 1.0f;
    // Scales the length of an enemy's dodge. At 2 the boost lasts twice as long as at 1; the
    // player's dodge uses abilityDurationMultiplier instead.
    float secondaryAttackEnemyEffect = 1.0f;
    float secondaryAttackEnemyRate = 1.0f;
    float secondaryAttackRange = -1.0f;  // -1: never
    float turnAimSpeed = 1.0f;
    float turnSpeed = 1.0f;
    float movementSpeed = 1.0f;
    // resetDodge reads a value above 1 on an arcade vehicle as a running speed power and leaves
    // its dodge particles on.
    float speedMultiplier = 1.0f;
    float fireMultiplier = 1.0f;
    // Stretches the player's vision and dodge. A vision duration of 4 with a multiplier of 1.5
    // gives a target of 6.
    float abilityDurationMultiplier = 1.0f;
    float lookDistance = 1.0f;
    float closestDistance = 1.0f;
    float startRotation = -1.0f;  // degrees; -1 keeps the placed rotation
    float customScaling = 1.0f;
    float knockbackMultiplier = 1.0f;
    bool destroyOnKill = true;
    bool hasLight = false;
    bool canRotate = true;
    bool canBeRunOver = true;
    std::vector<vk::Ref<Waypoint>> waypoints;
    bool reverseRoute = false;
    bool randomizeRoute = false;
    bool ignorePlayerFollow = false;
    bool ignoreTargetFollow = true;

    // Components and scene references.
    vk::Ref<GravityObject> gravityObject;
    vk::Ref<AstarAI> ai;
    // May be empty. The abilities check it before playing an effect, so a character without it
    // still dodges or freezes others, only without the visuals.
    vk::Ref<CharacterPowerEffects> powerEffects;
    vk::Ref<CharacterAudioSources> audioSources;
    vk::Ref<TargetCircle> targetCircle;
    vk::Ref<vk::SpriteRenderer> targetCircleImage;
    vk::Ref<vk::Transform> avatarTransform;
    std::vector<vk::Ref<vk::GameObject>> lightSources;
    vk::Ref<vk::GameObject> customCrosshair;
    vk::Ref<vk::Transform> customBulletPoint;
    vk::Ref<vk::GameObject> shield;
    vk::Ref<vk::GameObject> armor;
    vk::Ref<HealthBar> healthBar;
    vk::Ref<vk::Camera> tempCamera;
    // Hidden by secondaryAttack when the ability is used while an arcade tutorial is animating.
    vk::Ref<vk::GameObject> tutorialObject;
    // May be empty. throwGrenadeDelayed then hides the grenade in the holder for half of
    // secondaryTimerTarget.
    vk::Ref<Weapon> weapon;
    vk::Ref<GunPart> weaponGunPart;
    vk::Ref<CharacterHitbox> hitbox;
    vk::Ref<vk::Collider> characterHitbox;
    vk::Ref<GravityHitbox> gravityHitbox;
    vk::Ref<vk::GameObject> loadedAvatar;
    vk::Ref<HumanAnimator> humanAnimator;
    vk::Ref<HumanProperties> humanProperties;
    vk::Ref<HumanWeaponHolder> humanWeapons;
    vk::Ref<Vehicle> vehicle;
    vk::Ref<Turret> turret;
    vk::Ref<Helicopter> helicopter;
    vk::Ref<ItemSpawner> itemSpawner;
    vk::Ref<AlarmTrigger> alarmTrigger;
    vk::Ref<vk::Transform> aimTransform;
    vk::Ref<LevelManager> manager;
    vk::Ref<Movement> movement;
    vk::Ref<ArcadeVariables> arcadeVariables;
    vk::Ref<vk::Transform> originalParent;

    // Health and armour.
    float hitpoints = -1.0f;
    float hitpointsMax = -1.0f;  // -1: not set
    bool hitpointsSet = false;
    bool hasArmor = false;
    // Checked again at the end of a wind-up, because a unit can die between the start of its dodge
    // and the boost. The frost nova passes over characters for which this is false.
    bool isAlive = false;
    bool hasDied = false;

    // Weapons and ammunition.
    bool hasWeapon = false;
    // Starts as a list of its own, so there is something to use before a shared one is assigned.
    // Sharing means assigning the pointer; copying the elements would split the ownership.
    WeaponList weaponsCollected = std::make_shared<std::vector<HumanWeapons>>();
    int32_t numBullets = -1;  // -1: unlimited (an enemy's -1 is filled at set-up)
    int32_t numBulletsSpecial = -1;
    bool useBullets = true;
    int32_t specialWeaponID = 0;
    float bulletLifeTime = -1.0f;
    int32_t sniperCombo = 0;

    // Attack state.
    bool attackPending = false;
    bool attackSecondaryPending = false;
    // Falls together with attackTimer in resetAttackCD, so the next wait starts from zero.
    bool attackCD = false;
    float attackTimer = 0.0f;
    bool attackBurstCD = false;
    int32_t burstCounter = 0;
    float burstTimer = 0.0f;
    bool knockback = false;
    bool isMeleeDelayed = false;
    bool isMeleeCancelled = false;
    float meleeDelayedTimer = 0.0f;
    bool rotateWeaponAim = false;

    // Abilities.
    bool secondaryCD = false;
    // Zeroed when a secondary ability starts and again when a grenade is thrown, so an enemy's
    // grenade cool-down counts from the throw and not from the start of its wind-up.
    float secondaryCDTimer = 0.0f;
    float secondaryTimerTarget = 1.0f;
    // Kept apart from secondaryCD so that the two abilities cool down independently of each other.
    bool extraCD = false;
    float extraCDTimer = 0.0f;
    float extraTimerTarget = 0.0f;
    // One flag, timer and target serve both enemy wind-ups, 0.5 for the grenade and 0.66 for the
    // dodge. Only one can therefore be pending at a time, which is why dodge tests the flag before
    // it starts its own.
    bool abilityDelayPending = false;
    float abilityDelayTimer = 0.0f;
    float abilityDelayTimerTarget = 0.0f;
    // True from the call itself for the player, but for an enemy only from dodgeDelayed on, when
    // the wind-up is over.
    bool isDodging = false;
    // A nominal length, not the real one: secondaryAttack takes 0.175 of it, so the default 1.0
    // with a multiplier of 1 becomes a target of 0.175.
    float dodgeDuration = 1.0f;
    float dodgeTimer = 0.0f;
    // Shared by the dodge and the vision. secondaryAttack writes it before starting either, while
    // a grenade or a nuke leaves the previous value in place.
    float abilityDurationTarget = 0.0f;
    // Emptied at the end of secondaryAttack, so that entries from one use are not carried into the
    // next.
    std::vector<vk::Ref<PlayerCharacter>> abilityCharactersHit;
    // The character's own flag. The level has one of the same name, and resetVision goes by the
    // level's when it decides whether there is a vision to switch off.
    bool visionActive = false;
    float visionTimer = 0.0f;
    float visionDuration = 0.0f;
    bool jumpCD = false;
    bool isFrozen = false;
    float freezeTimer = 0.0f;
    float freezeTimerTarget = 0.0f;
    bool dodgeDamageActive = false;
    float DOTdamage = 0.0f;
    float DOTtimer = 0.0f;
    float DOTtotal = 0.0f;
    bool damagePending = false;
    float damageDelayTimer = 0.0f;
    float damageDelayTarget = 0.0f;

    // Powers.
    std::vector<vk::Ref<CharacterPower>> activePowers;
    bool POWER_invincible = false;
    bool POWER_rapidGrenades = false;
    bool POWER_bigBullets = false;
    bool POWER_autoAim = false;
    bool POWER_goThroughBullets = false;
    float powerDuration = 0.0f;
    // Arcade powers picked up in this life of the character, for the run report.
    int32_t powersTaken = 0;

    // Enemy behaviour.
    bool attackTarget = false;  // alerted
    bool followingStarted = false;
    vk::Vec3 pathPosition{0.0f};
    bool isAvoidingObstacle = false;
    bool isDetectingHazards = false;
    float detectHazardsTimer = 0.0f;
    vk::Ref<Waypoint> currentWaypoint;
    bool waypointPending = false;
    int32_t waypointIndex = 0;
    bool reverseWaypoints = false;
    bool firstPath = false;
    vk::Vec3 startPosition{0.0f};
    bool isFollowingPath = false;
    bool isFollowingPlayer = false;
    bool isFollowingTarget = false;
    vk::Ref<FollowTargetObject> currentTargetObject;
    vk::Ref<vk::Transform> followTarget;
    bool alertSoundPending = false;
    bool ignoreFollowDistance = false;
    // resetDodge clears this and isIdle for an enemy, so that neither outlasts the boost.
    bool movementPaused = false;
    bool hasReacted = false;
    bool isIdle = false;
    bool waypointPaused = false;
    float waypointTimer = 0.0f;
    float waypointTimerTarget = 0.0f;
    bool isAvoidingHazard = false;
    bool hazardAvoidStarted = false;
    std::shared_ptr<HazardObject> targetHazard;
    bool isFollowDelayed = false;
    float followDelayedTimer = 0.0f;
    bool aimResetPending = false;
    float aimResetTimer = 0.0f;
    // Raised by resetDodge together with the body's own ignoreVelocity, so the body goes on
    // ignoring velocity for a while after the boost.
    bool isIgnoringVelocity = false;
    float ignoreVelocityTimer = 0.0f;
    // Tells that the level was asked to ignore obstacles for this body. End it through
    // resetIgnoreObstacles, or resetDodge for an enemy's boost: clearing the flag alone would
    // leave the level's exemption in force.
    bool isIgnoringObstacles = false;
    float ignoreObstaclesTimer = 0.0f;
    // Written only by the timed form of ignoreObstacles; the form that takes a collider list
    // returns before reaching it.
    float ignoreObstaclesTimerTarget = 0.1f;
    std::vector<vk::Ref<PlayerCharacter>> playerCollidersIgnored;

    // The player.
    bool vehicleCheckCD = false;
    float vehicleCheckCDtimer = 0.0f;
    // Holds back secondaryAttack for as long as it is true.
    bool boostTutorialPending = false;
    float boostTutorialTimer = 0.0f;

    // Auto-aim.
    bool isAutoAiming = false;
    float autoAimTimer = 0.0f;
    bool aimingForEnemy = false;
    vk::Ref<vk::Transform> autoAimTransform;
    vk::Ref<PlayerCharacter> autoAimCharacter;
    vk::Ref<ObstacleHitbox> autoAimBox;

    // Engine sound.
    bool engineMuted = true;
    std::shared_ptr<vk::AudioClip> engineWav;
    std::shared_ptr<vk::AudioClip> engineIdleWav;
    bool engineRevving = false;
    bool engineRevvingSound = false;
    bool engineIdle = false;
    float engineLowRev = 0.6f;
    float randomPitch = 0.0f;
    float characterGasValue = 0.0f;
    int32_t currentGear = 0;
    float targetEngineVolume = 0.0f;
    float targetIdleVolume = 0.0f;
    bool turretSoundFaded = false;

    bool isSetup = false;

    // Engine hooks: the per-frame step, the physics step and the after-frame
    // step of the frame update.
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    // Set-up, weapons and ammunition.
    void init();
    void setupCharacterAvatar(bool firstSetup);
    void initHuman(bool firstSetup);
    void setupHumanWeapon(HumanWeapons newWeapon, bool isPickup, bool forceEquip, bool firstSetup,
                          bool isWeaponChange);
    void setupHumanStats();
    void setupArcadeVariables();
    void checkArcadeTutorial();
    void updateMovementSpeed();
    void updateHitpoints();
    void initGraphicsLayer(int layerID, bool setColor);
    void setCustomScaling(float scaling);
    vk::Vec3 getScalingPosition() const;
    void setRendererState(bool visible);
    void addPlayerToIgnore(PlayerCharacter& otherCharacter);
    void activateArmor();
    void deactivateArmor();
    void increaseBullets(int32_t val);
    void increaseBulletsSpecial(int32_t val);
    void noBullets();
    void noBulletsSpecial();
    HumanWeapons getSpecialWeapon() const;
    HumanWeapons getBulletWeapon() const;
    HumanWeapons getMeleeWeapon() const;
    std::vector<HumanWeapons> getSpecialWeapons() const;

    // Attacks and abilities.
    void primaryAttack();
    // customBullet lets a caller supply a bullet it has already made: fireNuke passes its nuke
    // with forceAttack on and playSound off, having played its own sound.
    void attack(bool resetAttackCD, vk::GameObject* customBullet, bool playSound, bool forceAttack);
    void attackMeleeDelayed(bool playSound);
    void secondaryAttack();
    void extraAttack();
    // Starts the throw but does not make the grenade. throwGrenadeDelayed does that, called
    // directly for the player and left until after the wind-up for an enemy.
    void throwGrenade();
    void throwGrenadeDelayed();
    void dodge();
    void dodgeDelayed();
    // Has to follow each boost, since accelerateBoost leaves the rigidbody without drag and the
    // body under infinite gravity until this puts them back.
    void resetDodge();
    // playSound also picks the colour of the dodge fire: yellow with the sound, blue without it.
    void accelerateBoost(float speedVal, bool playSound);
    // Works in two ways. With a collider list it switches off collisions pair by pair and does not
    // use the timer; with null it asks the level to ignore obstacles for this body and starts the
    // timer.
    void ignoreObstacles(float timer, const std::vector<vk::Ref<vk::Collider>>* colliders);
    void resetIgnoreObstacles();
    void activateVision();
    void resetVision();
    void fireNuke();
    void fireBigBullet();
    void useFrostNova();
    void toggleWeapon();
    // isPowerReset leaves out the vibration and changes nothing else. In an arcade tutorial level
    // the player's ability stays locked even after this call.
    void resetSecondaryCD(bool isPowerReset);
    void resetExtraCD(bool powerReset);
    // With firstSetup the attack and both abilities become ready. Without it only the attack does,
    // and only when a melee weapon is held.
    void resetAllCD(bool firstSetup);
    void resetAbilitesCD();
    void resetAttackCD();
    void jump();
    void resetJump();
    void delayKnockback();

    // Damage and death.
    void damagePlayer(float damage, bool instantKill, bool isExplosion, bool showBlood, float bulletLifeTime,
                      bool playerAttacker, bool showSplat, Bullet* bullet);
    void damagePlayerDelayed(float time);
    void killCharacter(bool playerAttacker);
    // useFrostNova calls this once for each character it reaches, however many colliders that
    // character has.
    void freeze();
    void unFreeze();
    void beginDodgeDOT();
    void doDamageOverTime(float damage);
    void setInvincible(bool value, bool animate);
    void stopPowers();

    // Enemy behaviour.
    void followPlayer(bool playAlertSound, bool instant, bool checkForTarget);
    void followDelayed();
    void beginFollowTarget(vk::GameObject& target);
    void followWaypoint(Waypoint& point, bool firstPath);
    void followNextWaypoint(bool firstPath);
    void followClosestWaypoint();
    Waypoint* getClosestWaypoint() const;
    void checkWaypointIndex();
    void startWaypoint();
    // dodge calls this with both arguments false when an enemy begins its wind-up.
    void stopMovement(bool pauseMovement, bool forceStop);
    void resumeMovement();
    void setAiRotation(const vk::Vec3& targetPosition);
    // throwGrenade probes with a distance and a radius of 0.1 and gives up the throw when this
    // returns true.
    bool obstacleInFront(const vk::Vec3& forwardDirection, float dist, float radius, bool ignoreDestructable);
    bool enemyInFront(bool idleCheck);
    bool checkForHazard();
    void checkPathAngle();
    void resetIgnoreFollowDistance();
    void resetEnemyAim();

    // Auto-aim.
    void detectAutoAim();
    void setAutoAim(float xVal, float yVal, bool isTemp, float angleModifier);
    // The tracking step of the after-frame step: holds or drops the lock,
    // fires, and searches again every 0.1 s while nothing is locked.
    void trackAutoAim();

    // Arcade powers and item effects.
    void activateItem(ItemEnums::ItemType itemType, int32_t itemID);
    void activateArcadePower(ItemEnums::ArcadePowerType powerType);
    void beginArcadePower(ItemEnums::ArcadePowerType powerType, float durationTarget);
    void endArcadePower(CharacterPower& power, bool instant);
    void resetArcadePower(ItemEnums::ArcadePowerType powerType);
    void increaseHealth(float hp);

    // Driving and engine sound.
    void enterVehicle(bool playerEntered);
    void exitVehicle(bool playerExited);
    void revEngine();
    void stopRevEngine(bool resumeIdle);
    void updateRev();
    void resetGear(bool resetGears, float startRev);
    void playIdleSound(bool stopEngine, float duration);
    void stopIdleSound(float duration);
    void playEngineSound(float duration);
    void stopEngineSound(float duration, bool playIdle);
    void stopEngineDelayed();
    void resumeIdleEngine();
    void muteEngine();
    void stopPowerSound(float duration);

private:
    // Pieces of the frame update.
    void findBoardableVehicle(LevelManager& m);
    void wakeTurret(LevelManager& m);
    void releaseIgnoredCharacters(LevelManager& m);
    void steerOnPath(LevelManager& m, GravityObject& body);
    // Blocked by another unit close to the player: step aside, alternating sides.
    void sideStepBlocker(LevelManager& m);
    // Pieces of the attack and the auto-aim.
    void fireBullets(LevelManager& m, Weapon& w, vk::GameObject* customBullet, bool playSound, bool muzzleBlocked,
                     const vk::Vec3& forward, const vk::Vec3& up);
    void closeRangeHit(LevelManager& m, Bullet& bullet, const vk::Vec3& forward, const vk::Vec3& up);
    void spendBullet(LevelManager& m, Weapon& w);
};

// Value names as the game writes them: bullet template names, report and log text.
std::string_view enumName(PlayerCharacter::CharacterTypes t);
std::string_view enumName(PlayerCharacter::HumanWeapons w);
std::string_view enumName(PlayerCharacter::BulletTypes b);
