/*
 * Emits puffs by comparing each particle's world position with the one stored at the same index a
 * frame earlier. Nothing happens until setup has run and both particle systems exist.
 */
#include "visuals/PlumeSpawner.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/transform.h"
#include "platform/random.h"

void PlumeSpawner::awake() {
    if (!m_CachedParticleSystem) m_CachedParticleSystem = getComponent<vk::ParticleSystem>();
}

void PlumeSpawner::setup() {
    m_EmitParams = {};
    lastCount_ = 0;
    isSetup = true;
}

void PlumeSpawner::lateUpdate() {
    if (!isSetup) return;
    vk::ParticleSystem* own = m_CachedParticleSystem.get();
    vk::ParticleSystem* plume = m_PlumeParticles.get();
    if (!own || !plume) return;
    const size_t capacity = static_cast<size_t>(std::max(own->maxParticles, 0));
    if (m_ParticleSpawners.capacity() < capacity) m_ParticleSpawners.reserve(capacity);
    if (m_PrevPosition.size() < capacity) m_PrevPosition.resize(capacity);

    own->getParticles(m_ParticleSpawners);
    const size_t n = std::min(m_ParticleSpawners.size(), m_PrevPosition.size());
    const float minDistance = m_DistanceBetweenParticles;
    for (size_t i = 0; i < n; ++i) {
        const vk::Particle& p = m_ParticleSpawners[i];
        const vk::Vec3 at = own->worldPosition(p);
        // The distance covers one frame only: at the default 0.2, a particle that moved 0.25 emits
        // one puff, and so does one that moved 3.
        if (i < lastCount_ && glm::distance(at, m_PrevPosition[i]) > minDistance) {
            vk::Vec3 puff = at + vk::Random::insideUnitSphere() * m_PosDeviation;
            // A plume simulated in local space takes its positions relative to its own transform,
            // so the world point is converted.
            if (plume->simulationSpace == vk::ParticleSimulationSpace::Local)
                puff = plume->transform().inverseTransformPoint(puff);
            m_EmitParams.position = puff;
            m_EmitParams.startSize = own->currentSize(p);
            plume->emit(m_EmitParams, 1);
        }
        // Stored even when no puff was emitted, so slow movement never adds up to one.
        m_PrevPosition[i] = at;
    }
    lastCount_ = n;
}
