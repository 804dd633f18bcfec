// A mine on the planet. A vehicle driving onto its trigger arms it (never a
// soldier on foot), and so does a nearby exploding obstacle; armed, it beeps
// for 0.3 s and explodes, hurting characters and breaking obstacles round it
// and setting off grenades.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace vk {
class GameObject;
class Renderer;
}  // namespace vk

class Effect;
class LevelManager;
class MineAudioSources;

class Mine : public vk::Component {
public:
    // Set on the template.
    vk::Ref<vk::GameObject> m_MineMesh;
    vk::Ref<vk::Renderer> m_MineLight;
    vk::Ref<MineAudioSources> mineAudioSources;
    vk::MaterialPtr m_IdleLightMaterial;
    vk::MaterialPtr m_TriggeredLightMaterial;
    vk::Ref<Effect> explodeParticles;

    // Run time.
    bool m_Triggered = false;
    float triggerTimer = 0.0f;
    bool hasExploded = false;
    vk::Ref<LevelManager> manager;

    void start() override;
    void update() override;

    void setup();
    void resetMine();
    void triggerMine();
    void explodeMine();
};
