// Leaves a trail of puffs behind fast particles (the smoke behind debris of
// an explosion): every particle of its own system that moved far enough
// since the last frame emits one puff into another system.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/particle_system.h"

class PlumeSpawner : public vk::Component {
public:
    vk::Ref<vk::ParticleSystem> m_PlumeParticles;
    float m_DistanceBetweenParticles = 0.2f;
    float m_PosDeviation = 0.05f;
    vk::Ref<vk::ParticleSystem> m_CachedParticleSystem;
    std::vector<vk::Particle> m_ParticleSpawners;
    std::vector<vk::Vec3> m_PrevPosition;
    vk::ParticleSystem::EmitParams m_EmitParams;
    bool isSetup = false;

    void setup();

    void awake() override;
    void lateUpdate() override;

private:
    // Particles beyond this many were not alive last frame: they have no
    // previous position to compare with yet.
    size_t lastCount_ = 0;
};
