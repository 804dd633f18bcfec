// A small world for the planet tests: one or two planets (sphere collider of
// radius 7.5 on the planet layer, a Magnet, a PlanetHitbox trigger child) and
// bodies built like a character's (a root with GravityObject and
// PlayerCharacter; a physics ball with rigid body, sphere collider and
// GravityHitbox; graphics with a heading transform and a visible avatar; a
// CharacterHitbox child). The level controller sits on an inactive object so
// that only its fields and queries take part, never its own set-up.
//
// Template values the tests use (the planet and the balls are content, so
// they are chosen here; the scenes use the same):
//
// | value                        | setting   | why |
// |------------------------------|-----------|-----|
// | planet collider radius       | 7.5       | the size surface alignment assumes |
// | Magnet.magnetForce           | 1000      | about 20 units/s² of pull at 0.02 s steps: rolling spin never lifts the ball |
// | Magnet.innerRadius / outer   | 2 / 12    | covers the surface with room for jumps and hand-over gaps |
// | PlanetHitbox trigger radius  | 9.5       | reaches just past the neighbour's gap |
// | ball radius / mass           | 0.25 / 1  | a soldier's ball |
// | ball and planet material     | dynamic friction 0.6, Average, no bounce | enough grip to turn spin into rolling without slip |
// | slippery material            | friction 0, Minimum | enemies held against the player slide off each other |
// | ball angular drag at rest    | 0.05      | the body's own braking (resetRigidbody) takes over once input stops |
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/CharacterHitbox.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "level/LevelManager.h"
#include "planets/GravityHitbox.h"
#include "planets/GravityObject.h"
#include "planets/Magnet.h"
#include "planets/PlanetHitbox.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace planet_world {

inline constexpr float kPlanetRadius = 7.5f;
inline constexpr float kBallRadius = 0.25f;
inline constexpr float kFrame = 1.0f / 60.0f;

inline vk::PhysicMaterial normalMaterial() { return {}; }
inline vk::PhysicMaterial slipperyMaterial() {
    vk::PhysicMaterial m;
    m.dynamicFriction = 0.0f;
    m.staticFriction = 0.0f;
    m.frictionCombine = vk::PhysicMaterialCombine::Minimum;
    return m;
}

struct Planet {
    vk::GameObject* object = nullptr;
    Magnet* magnet = nullptr;
    vk::SphereCollider* trigger = nullptr;
};

struct Body {
    vk::GameObject* root = nullptr;
    GravityObject* gravity = nullptr;
    PlayerCharacter* character = nullptr;  // null for a body without a character
    vk::Rigidbody* rb = nullptr;
    vk::SphereCollider* ball = nullptr;
    GravityHitbox* hitbox = nullptr;
    vk::MeshRenderer* avatar = nullptr;
};

struct BodyPlan {
    bool character = true;
    bool isPlayer = true;
    PlayerCharacter::CharacterTypes type = PlayerCharacter::CharacterTypes::HUMAN;
    vk::Vec3 up{0.0f, 1.0f, 0.0f};  // where on the planet it starts
    float hitpoints = 100.0f;
};

class PlanetWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The templates' sounds come from this tree's assets, wherever the test runs.
        vk::Resources::setAssetsFolder(std::string(VANTORAK_SOURCE_DIR) + "/assets");
        vk::AudioClip::clearCache();
        GameManager::playerData = std::make_shared<PlayerData>();
        world.setGravity(vk::Vec3(0.0f));
        vk::GameObject& levelObject = scene().createObject("Level");
        levelObject.setActive(false);
        level = levelObject.addComponent<LevelManager>();
        level->gravityMaterial = normalMaterial();
        level->slipperyMaterial = slipperyMaterial();
        LevelManager::instance = level;
    }
    void TearDown() override {
        LevelManager::instance.reset();
        GameManager::playerData.reset();
        vk::Resources::setAssetsFolder({});
        vk::AudioClip::clearCache();
    }

    vk::Scene& scene() { return engine.scene(); }

    Planet& addPlanet(const vk::Vec3& centre, float triggerRadius = 9.5f) {
        Planet& p = planets[planetCount++];
        vk::GameObject& g = scene().createObject("Planet" + std::to_string(planetCount));
        g.transform().setPosition(centre);
        g.setLayer(vk::layers::kPlanets);
        auto* surface = g.addComponent<vk::SphereCollider>();
        surface->setRadius(kPlanetRadius);
        surface->setMaterial(normalMaterial());
        p.magnet = g.addComponent<Magnet>();
        p.magnet->magnetForce = 1000.0f;
        p.magnet->innerRadius = 2.0f;
        p.magnet->outerRadius = 12.0f;
        vk::GameObject& zone = scene().createObject("PlanetZone", &g.transform());
        zone.transform().setLocalPosition(vk::Vec3(0.0f));
        zone.setLayer(vk::layers::kIgnoreRaycast);
        p.trigger = zone.addComponent<vk::SphereCollider>();
        p.trigger->setRadius(triggerRadius);
        p.trigger->setIsTrigger(true);
        zone.addComponent<PlanetHitbox>();
        p.object = &g;
        level->magnetsOnLevel.emplace_back(p.magnet);
        if (!level->defaultPlanet) {
            level->defaultPlanet = &g.transform();
            level->defaultPlanetRadius = kPlanetRadius;
        }
        return p;
    }

    // A body standing on `planet`, not yet set up.
    Body makeBody(const std::string& name, const Planet& planet, const BodyPlan& plan = {}) {
        Body b;
        vk::Vec3 up = glm::normalize(plan.up);
        vk::Vec3 at = planet.object->transform().position() + up * (kPlanetRadius + kBallRadius);
        vk::GameObject& root = scene().createObject(name);
        root.transform().setPosition(at);
        root.transform().setRotation(vk::math::fromToRotation(vk::math::kUp, up));
        b.root = &root;

        vk::GameObject& ballObject = scene().createObject(name + "Ball", &root.transform());
        ballObject.transform().setLocalPosition(vk::Vec3(0.0f));
        b.ball = ballObject.addComponent<vk::SphereCollider>();
        b.ball->setRadius(kBallRadius);
        b.ball->setMaterial(normalMaterial());
        b.rb = ballObject.addComponent<vk::Rigidbody>();
        b.rb->useGravity = false;

        vk::GameObject& graphics = scene().createObject(name + "Graphics", &root.transform());
        vk::GameObject& heading = scene().createObject(name + "Heading", &graphics.transform());
        vk::GameObject& avatar = scene().createObject(name + "Avatar", &heading.transform());
        b.avatar = avatar.addComponent<vk::MeshRenderer>();
        vk::GameObject& upPoint = scene().createObject(name + "UpPoint", &graphics.transform());

        b.gravity = root.addComponent<GravityObject>();
        b.gravity->physicsTransform = &ballObject.transform();
        b.gravity->graphicsTransform = &graphics.transform();
        b.gravity->rotationTransform = &heading.transform();
        b.gravity->upPointTransform = &upPoint.transform();
        b.gravity->avatarGraphics = &avatar;
        b.gravity->gravityCollider = b.ball;
        b.gravity->rb = b.rb;

        b.hitbox = ballObject.addComponent<GravityHitbox>();
        b.hitbox->gravityObject = b.gravity;

        if (plan.character) {
            b.character = root.addComponent<PlayerCharacter>();
            b.character->isPlayer = plan.isPlayer;
            b.character->characterType = plan.type;
            b.character->isAlive = true;
            b.character->hitpoints = b.character->hitpointsMax = plan.hitpoints;
            b.character->gravityObject = b.gravity;
            vk::GameObject& hitboxObject = scene().createObject(name + "Hitbox", &root.transform());
            auto* characterHitbox = hitboxObject.addComponent<CharacterHitbox>();
            characterHitbox->playerCharacter = b.character;
            b.character->hitbox = characterHitbox;
            b.character->gravityHitbox = b.hitbox;
        }
        return b;
    }

    Body addBody(const std::string& name, const Planet& planet, const BodyPlan& plan = {}) {
        Body b = makeBody(name, planet, plan);
        b.gravity->setup();
        return b;
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    float distanceFromCentre(const Body& b, const Planet& p) const {
        return glm::distance(b.rb->position(), p.object->transform().position());
    }

    vk::Engine engine;
    vk::PhysicsWorld& world = vk::PhysicsWorld::current();
    LevelManager* level = nullptr;
    Planet planets[2];
    int planetCount = 0;
};

}  // namespace planet_world
