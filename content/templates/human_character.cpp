#include <cmath>
#include <string>

#include "audio/CharacterAudioSources.h"
#include "audio/TemplateClips.h"
#include "characters/CharacterPowerEffects.h"
#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "content/templates/human_templates.h"
#include "planets/AstarAI.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "planets/RayCaster.h"
#include "platform/audio/audio_clip.h"
#include "platform//audio/audio_source.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "ui/HealthBar.h"
#include "ui/TargetCircle.h"
#include "visuals/Effect.h"

namespace {

using vk::Vec3;

// The ball the soldier rolls on; the figure stands on the planet's surface
// with its feet this far below the ball's centre.
constexpr float kBallRadius = 0.25f;
// The ball is a sphere of radius 0.5 at half scale. The body spins it at its
// speed times 1 / the ball's scale, so the pace over the ground is the speed
// times the unscaled radius: 0.5 gives the soldier about 1.6 units a second.
constexpr float kBallScale = 0.5f;
// Degrees below the horizontal that the level camera looks (90: straight down).
constexpr float kCameraPitch = 66.0f;
// Height of the figure once the character's set-up has scaled it (1.8 x 0.45).
constexpr float kFigureHeight = 0.81f;
// How far behind the soldier the level camera hangs: with the pitch above,
// its middle ray meets him, so he stands at the centre of the screen seen a
// little from behind.
constexpr float kCameraBack = 3.4f;
// The sight probes: points every half unit along the ground ahead, bent
// round a planet of the standard radius at the ball's height (7.5 + 0.25),
// as far as the longest weapon reaches.
constexpr float kProbeHeight = 7.75f;
constexpr float kProbeStep = 0.5f;
constexpr int kProbePoints = 24;

vk::Transform& child(vk::Scene& scene, vk::Transform& parent, const char* name, const Vec3& at = Vec3(0.0f)) {
    vk::Transform& t = scene.createObject(name, &parent).transform();
    t.setLocalPosition(at);
    return t;
}

vk::MeshRenderer* meshOn(vk::GameObject& go, vk::MeshPtr mesh, vk::MaterialPtr material) {
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setSharedMaterial(std::move(material));
    return r;
}

vk::MaterialPtr ringMaterial(const char* name, unsigned rgb) {
    vk::MaterialPtr m = vk::makeMaterial(name, vk::hexColor(rgb, 0.85f));
    m->blend = vk::BlendMode::Transparent;
    m->unlit = true;
    return m;
}

vk::AudioSource* audioSource(vk::Scene& scene, vk::Transform& parent, const char* name, bool loop) {
    auto* s = child(scene, parent, name).gameObject().addComponent<vk::AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->spatialBlend = 1.0f;
    s->maxDistance = 40.0f;
    return s;
}

Effect* effect(vk::Scene& scene, vk::Transform& parent, const char* name) {
    return child(scene, parent, name).gameObject().addComponent<Effect>();
}

vk::GameObject* buildHumanCharacter(vk::Scene& scene) {
    vk::GameObject& root = scene.createObject("HUMAN");
    vk::Transform& r = root.transform();

    vk::GameObject& ball = child(scene, r, "Ball").gameObject();
    ball.transform().setLocalScale(Vec3(kBallScale));
    auto* sphere = ball.addComponent<vk::SphereCollider>();
    sphere->setRadius(kBallRadius / kBallScale);
    auto* rb = ball.addComponent<vk::Rigidbody>();
    rb->useGravity = false;
    rb->setMass(1.0f);
    // Seen only in tools: the body hides the ball's renderer at set-up.
    meshOn(ball, vk::meshkit::icosphere(kBallRadius / kBallScale, 1), vk::makeMaterial("Ball", vk::hexColor(0x808080)));
    auto* gravityHitbox = ball.addComponent<GravityHitbox>();

    vk::Transform& graphics = child(scene, r, "Graphics");
    vk::Transform& rotation = child(scene, graphics, "Rotation");
    vk::Transform& avatar = child(scene, rotation, "Avatar", {0.0f, -kBallRadius, 0.0f});
    vk::Transform& aimParent = child(scene, graphics, "AimParent");
    vk::Transform& aim = child(scene, aimParent, "Aim");
    // The level camera takes this point's place and turn: high above the
    // soldier, a little behind, looking down so that he stands near the
    // middle of the screen and "up" on a stick is up on the screen.
    vk::Transform& upPoint = child(scene, graphics, "UpPoint", {0.0f, 7.75f, -kCameraBack});
    upPoint.setLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
    vk::Transform& cameraRotation = child(scene, graphics, "CameraRotation");

    // The hitbox wraps the standing figure above the ball's centre.
    vk::GameObject& hitboxGo = child(scene, rotation, "Hitbox").gameObject();
    auto* hitCollider = hitboxGo.addComponent<vk::BoxCollider>();
    hitCollider->setSize({0.4f, kFigureHeight, 0.4f});
    hitCollider->setCenter({0.0f, kFigureHeight * 0.5f - kBallRadius, 0.0f});
    hitCollider->setIsTrigger(true);
    auto* hitbox = hitboxGo.addComponent<CharacterHitbox>();

    // Aim marker and muzzle point of the player's weapons; placed by the
    // weapon set-up.
    vk::GameObject& crosshair = child(scene, aim, "CustomCrosshair", {0.0f, 0.4f, 0.8f}).gameObject();
    meshOn(crosshair, vk::meshkit::cylinder(0.06f, 0.01f, 12), ringMaterial("Crosshair", 0xffffff));
    crosshair.setActive(false);
    vk::Transform& bulletPoint = child(scene, aim, "CustomBulletPoint", {0.0f, 0.4f, 0.4f});

    vk::GameObject& shield = child(scene, rotation, "Shield", {0.0f, 0.15f, 0.0f}).gameObject();
    vk::MaterialPtr shieldMaterial = vk::makeMaterial("Shield", vk::hexColor(0x56b4e9, 0.35f));
    shieldMaterial->blend = vk::BlendMode::Transparent;
    meshOn(shield, vk::meshkit::icosphere(0.55f, 2), shieldMaterial);
    shield.setActive(false);
    vk::GameObject& armor = child(scene, rotation, "Armor", {0.0f, 0.3f, 0.0f}).gameObject();
    meshOn(armor, vk::meshkit::box({0.24f, 0.18f, 0.15f}), vk::makeMaterial("Armor", vk::hexColor(0x3b4048)));
    armor.setActive(false);

    // The ring on the ground. Its colours are told apart by people with any
    // common colour blindness: bluish green, vermillion, blue, sky blue and
    // white differ in lightness as well as hue.
    vk::GameObject& ring = child(scene, graphics, "TargetCircle", {0.0f, -kBallRadius + 0.01f, 0.0f}).gameObject();
    vk::MeshRenderer* ringRenderer = meshOn(ring, vk::meshkit::cylinder(0.3f, 0.01f, 20), nullptr);
    ringRenderer->shadowCastingMode = vk::ShadowCastingMode::Off;
    auto* circle = ring.addComponent<TargetCircle>();
    circle->material_green = ringMaterial("CircleGreen", 0x009e73);
    circle->material_default = ringMaterial("CircleDefault", 0xf0f0f0);
    circle->material_red = ringMaterial("CircleRed", 0xd55e00);
    circle->material_blue = ringMaterial("CircleBlue", 0x0072b2);
    circle->material_frozen = ringMaterial("CircleFrozen", 0x56b4e9);
    circle->renderer = ringRenderer;
    ringRenderer->setSharedMaterial(circle->material_default);

    vk::GameObject& bar = child(scene, graphics, "HealthBar", {0.0f, kFigureHeight + 0.12f - kBallRadius, 0.0f}).gameObject();
    auto* healthBar = bar.addComponent<HealthBar>();
    vk::GameObject& barBg = child(scene, bar.transform(), "Background").gameObject();
    meshOn(barBg, vk::meshkit::box({0.5f, 0.06f, 0.01f}), vk::makeMaterial("HealthBarBG", vk::hexColor(0x202020)));
    vk::GameObject& barFill = child(scene, bar.transform(), "Progress", {0.0f, 0.0f, -0.006f}).gameObject();
    meshOn(barFill, vk::meshkit::box({0.5f, 0.045f, 0.01f}), vk::makeMaterial("HealthBarFill", vk::hexColor(0xd55e00)));
    healthBar->healthBarBG = &barBg.transform();
    healthBar->healthBarProgress = &barFill.transform();
    healthBar->maxWidth = 0.5f;
    healthBar->targetScale = 1.0f;
    bar.setActive(false);

    // The forward ray caster: the body turns it to the aim, its points follow.
    vk::Transform& probe = child(scene, graphics, "RayCaster");
    auto* caster = probe.gameObject().addComponent<RayCaster>();
    caster->extraPoint = &child(scene, probe, "ProbeOrigin");
    for (int k = 1; k <= kProbePoints; ++k) {
        const float a = static_cast<float>(k) * kProbeStep / kProbeHeight;
        const Vec3 at{0.0f, kProbeHeight * (std::cos(a) - 1.0f), kProbeHeight * std::sin(a)};
        caster->points.emplace_back(&child(scene, probe, ("Probe" + std::to_string(k)).c_str(), at));
    }

    vk::GameObject& cameraGo = child(scene, graphics, "TempCamera").gameObject();
    auto* tempCamera = cameraGo.addComponent<vk::Camera>();
    tempCamera->setEnabled(false);

    // The sounds sit on a leaf of their own: the character moves them to the
    // ball every physics step, and on the root that would drag the ball (its
    // child) along with them, further each step.
    vk::Transform& audio = child(scene, graphics, "Audio");
    auto* sounds = audio.gameObject().addComponent<CharacterAudioSources>();
    sounds->voiceSound = audioSource(scene, audio, "Voice", false);
    sounds->voice2Sound = audioSource(scene, audio, "Voice2", false);
    sounds->dodgeSound = audioSource(scene, audio, "Dodge", false);
    sounds->weaponSound = audioSource(scene, audio, "Weapon", false);
    sounds->weaponSound2 = audioSource(scene, audio, "Weapon2", false);
    sounds->engineSound = audioSource(scene, audio, "Engine", true);
    sounds->engineIdleSound = audioSource(scene, audio, "EngineIdle", true);
    sounds->arcadePowerSound = audioSource(scene, audio, "ArcadePower", false);
    sounds->noAmmoClip = vk::AudioClip::load(clips::kNoAmmo);
    sounds->changeWeaponClip = vk::AudioClip::load(clips::kChangeWeapon);
    sounds->reloadClip = vk::AudioClip::load(clips::kReload);
    sounds->dodgeClip = vk::AudioClip::load(clips::kDodge);
    sounds->dodgeFireClip = vk::AudioClip::load(clips::kDodgeFire);
    sounds->dodgeFireShortClip = vk::AudioClip::load(clips::kDodgeFireShort);
    sounds->frostNovaClip = vk::AudioClip::load(clips::kFrostNova);

    auto* powers = root.addComponent<CharacterPowerEffects>();
    vk::Transform& fx = child(scene, graphics, "PowerEffects");
    for (auto [slot, name] : {std::pair{&powers->speedEffect, "Speed"}, std::pair{&powers->comboEffect, "Combo"},
                              std::pair{&powers->invincibilityEffect, "Invincibility"}, std::pair{&powers->fireEffect, "Fire"},
                              std::pair{&powers->dodgeEffect, "Dodge"}, std::pair{&powers->bigBulletsEffect, "BigBullets"},
                              std::pair{&powers->goThroughBulletsEffect, "GoThroughBullets"}, std::pair{&powers->aimEffect, "Aim"}}) {
        vk::GameObject& go = child(scene, fx, name).gameObject();
        go.setActive(false);
        *slot = &go;
    }
    powers->enemyAbilityEffect = effect(scene, fx, "EnemyAbility");
    powers->fireDodgeEffect = effect(scene, fx, "FireDodge");
    powers->activatePowerEffect = effect(scene, fx, "ActivatePower");
    powers->dodgeParticles1 = effect(scene, fx, "DodgeParticles1");
    powers->dodgeParticles2 = effect(scene, fx, "DodgeParticles2");
    powers->frostNova = effect(scene, fx, "FrostNova");

    auto* body = root.addComponent<GravityObject>();
    body->objectType = GravityObject::GravityObjectType::PLAYER;
    body->physicsTransform = &ball.transform();
    body->graphicsTransform = &graphics;
    body->avatarGraphics = &graphics.gameObject();
    body->rotationTransform = &rotation;
    body->aimRotationTransform = &aim;
    body->aimRotationParentTransform = &aimParent;
    body->upPointTransform = &upPoint;
    body->cameraRotationTransform = &cameraRotation;
    body->gravityCollider = sphere;
    body->extraColliders = {hitCollider};
    body->rb = rb;
    body->rayCasterFree = caster;
    gravityHitbox->gravityObject = body;

    auto* ai = root.addComponent<AstarAI>();
    ai->gravityObject = body;

    auto* character = root.addComponent<PlayerCharacter>();
    character->characterType = PlayerCharacter::CharacterTypes::HUMAN;
    character->gravityObject = body;
    character->ai = ai;
    character->powerEffects = powers;
    character->audioSources = sounds;
    character->targetCircle = circle;
    character->avatarTransform = &avatar;
    character->customCrosshair = &crosshair;
    character->customBulletPoint = &bulletPoint;
    character->shield = &shield;
    character->armor = &armor;
    character->healthBar = healthBar;
    character->tempCamera = tempCamera;
    ai->playerCharacter = character;
    hitbox->playerCharacter = character;
    return &root;
}

}  // namespace

void registerHumanCharacterTemplate() { vk::Resources::registerTemplate(kHumanCharacterTemplate, buildHumanCharacter); }
