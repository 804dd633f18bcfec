/*
 * Spawns particles from a shape, moves them under gravity and removes them when their life runs
 * out. Each update() passes the frame time to simulate(), which may skip part of a long step and
 * cuts the rest into pieces for step(). A step moves and culls the old particles first, then emits
 * by rate and by burst as time_ runs through the cycle. After emission ends by itself, playing_
 * stays set until the last particle is gone.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/quality.h"
#include "platform/ui/color.h"

namespace vk {

namespace {

// Long steps are cut into pieces no longer than this, so particles curve
// under gravity and bursts land in the right piece.
constexpr float kMaxStep = 0.05f;
// Bounds the work of one call: 200 pieces cover 10 s at full detail, and beyond that the pieces
// grow, to 0.1 s each for 20 s.
constexpr int kMaxSteps = 200;

uint32_t gSeedCounter = 0x9e3779b9u;

}  // namespace

float Particle::normalizedAge() const {
    // A particle without a lifetime counts as being at its end, which also avoids dividing by
    // zero. With a lifetime of 4 and 3 left the age is 0.25.
    if (startLifetime <= 0.0f) return 1.0f;
    return std::clamp(1.0f - remainingLifetime / startLifetime, 0.0f, 1.0f);
}

void ParticleSystem::awake() {
    if (playOnAwake) play(false);
}

void ParticleSystem::update() {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    simulate(dt * std::max(simulationSpeed, 0.0f));
}

float ParticleSystem::random01() {
    // Seeded on first use. 0 marks the unseeded state and can't be a seed either, as xorshift
    // would stay at 0 for good.
    if (rng_ == 0) {
        rng_ = randomSeed != 0 ? randomSeed : (gSeedCounter += 0x6d2b79f5u);
        if (rng_ == 0) rng_ = 1;
    }
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::range(const MinMax& m) { return m.min + (m.max - m.min) * random01(); }

bool ParticleSystem::worldBounds(Bounds& out) const {
    bool first = true;
    for (const Particle& p : particles_) {
        Vec3 c = worldPosition(p);
        Vec3 h(currentSize(p) * 0.5f);
        growBounds(out, first, c - h);
        growBounds(out, first, c + h);
    }
    // `first` is still true when there are no particles, so false is returned and `out` is left
    // alone.
    return !first;
}

void ParticleSystem::play(bool withChildren) {
    if (!playing_) {
        playing_ = true;
        emitting_ = true;
        time_ = 0.0f;
        emitAccumulator_ = 0.0f;
        // Bursts at time 0 fire here, because step() looks only at times after its start.
        emitBursts(-1.0f, 0.0f);
    }
    if (withChildren)
        for (ParticleSystem* c : getComponentsInChildren<ParticleSystem>(true))
            if (c != this) c->play(false);
}

void ParticleSystem::stop(bool withChildren, ParticleStopBehavior behavior) {
    // Remaining particles live on unless cleared: simulate() keeps moving them until the list is
    // empty.
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
    if (withChildren)
        for (ParticleSystem* c : getComponentsInChildren<ParticleSystem>(true))
            if (c != this) c->stop(false, behavior);
}

void ParticleSystem::clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (ParticleSystem* c : getComponentsInChildren<ParticleSystem>(true))
            if (c != this) c->clear(false);
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn(nullptr);
}

void ParticleSystem::emit(const EmitParams& params, int count) {
    for (int i = 0; i < count; ++i) spawn(&params);
}

// At the particle limit nothing is spawned. With a fixed seed, the order of the random draws below
// decides the look, so moving one changes the whole effect.
void ParticleSystem::spawn(const EmitParams* params) {
    if (static_cast<int>(particles_.size()) >= Quality::particleLimit(maxParticles)) return;
    Particle p;
    Vec3 dir(0.0f, 0.0f, 1.0f);
    Vec3 pos(0.0f);
    switch (shape.type) {
    case ParticleShape::Point:
    case ParticleShape::Sphere: {
        // Uniform z with a uniform angle spreads directions evenly over the sphere. The cube root
        // does the same for distances within the volume, which would otherwise crowd the centre.
        float z = random01() * 2.0f - 1.0f;
        float a = random01() * 2.0f * math::kPi;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        if (shape.type == ParticleShape::Sphere) pos = dir * (shape.radius * std::cbrt(random01()));
        break;
    }
    case ParticleShape::Cone: {
        float half = std::clamp(shape.angle, 0.0f, 90.0f) * math::kDeg2Rad;
        float cosMax = std::cos(half);
        // Uniform z between cos(half) and 1 spreads directions evenly over the cap: an angle of 60
        // degrees gives z from 0.5 to 1. Sharing the angle `a` makes particles fly outward from
        // their place on the disc.
        float z = cosMax + (1.0f - cosMax) * random01();
        float a = random01() * 2.0f * math::kPi;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        float d = shape.radius * std::sqrt(random01());
        pos = {d * std::cos(a), d * std::sin(a), 0.0f};
        break;
    }
    }
    // One number for the object's scale: the mean of its world axes.
    float scale = 1.0f;
    if (scaleWithTransform) {
        const Vec3 s = glm::abs(transform().lossyScale());
        scale = (s.x + s.y + s.z) / 3.0f;
    }
    float speedScale = 1.0f;
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        pos = t.transformPoint(pos);
        dir = t.transformDirection(dir);
        // Local-space particles move in the object's scaled frame already.
        speedScale = scale;
    }
    // Values given in params are taken as they are, in the simulation space and without scaling.
    p.position = params && params->position ? *params->position : pos;
    p.velocity = params && params->velocity ? *params->velocity : dir * (range(startSpeed) * speedScale);
    p.startLifetime = params && params->startLifetime ? *params->startLifetime : range(startLifetime);
    p.remainingLifetime = p.startLifetime;
    p.startSize = params && params->startSize ? *params->startSize : range(startSize) * scale;
    p.startColor = params && params->startColor ? *params->startColor : startColor;
    if (p.startLifetime > 0.0f) particles_.push_back(p);
}

// The interval is open at `from` and closed at `to`, so a burst on the border of two steps fires
// once.
void ParticleSystem::emitBursts(float from, float to) {
    if (!emission.enabled) return;
    for (const Burst& b : emission.bursts)
        if (b.time > from && b.time <= to) emit(b.count);
}

void ParticleSystem::simulate(float seconds) {
    // Written this way round so that NaN is turned away too.
    if (!(seconds > 0.0f)) return;
    if (!playing_ && particles_.empty()) return;
    float longest = std::max({startLifetime.min, startLifetime.max, 0.0f});
    // A step no longer than a new particle's life never skips: the walk
    // over the particles for the longest life left is needed only past it.
    if (seconds > longest + kMaxStep)
        for (const Particle& p : particles_) longest = std::max(longest, p.remainingLifetime);
    // With lifetimes up to 2 s, a 10 s step skips 7.95 s and simulates the last 2.05 s.
    if (seconds > longest + kMaxStep) {
        // Everything alive now and everything born before the last lifetime
        // of this step is dead by its end: skip straight there.
        float skip = seconds - longest - kMaxStep;
        particles_.clear();
        if (playing_ && emitting_) {
            if (looping) {
                time_ = std::fmod(time_ + skip, std::max(duration, 1e-3f));
            } else if (time_ + skip >= duration) {
                time_ = duration;
                emitting_ = false;
            } else {
                time_ += skip;
            }
        }
        emitAccumulator_ = 0.0f;
        seconds -= skip;
    }
    int steps = std::clamp(static_cast<int>(std::ceil(seconds / kMaxStep)), 1, kMaxSteps);
    float h = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) step(h);
}

void ParticleSystem::step(float h) {
    Vec3 accel = gravity * gravityModifier;
    for (Particle& p : particles_) {
        p.remainingLifetime -= h;
        p.velocity += accel * h;
        p.position += p.velocity * h;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (!playing_) return;
    if (emitting_) {
        float cycle = std::max(duration, 1e-3f);
        float before = time_;
        float after = time_ + h;
        if (emission.enabled) {
            emitAccumulator_ += std::max(emission.rateOverTime, 0.0f) * h;
            // The fraction carries over: 10 per second at h = 0.05 adds 0.5 a step, so one
            // particle every second step.
            int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(n);
            emit(n);
        }
        if (after < cycle) {
            emitBursts(before, after);
            time_ = after;
        } else {
            // With a cycle of 1, a step of 0.05 from 0.98 fires bursts up to 1 and, when looping,
            // those from 0 to 0.03; the -1 below lets in a burst at exactly 0.
            emitBursts(before, cycle);
            if (looping) {
                time_ = std::fmod(after - cycle, cycle);
                emitBursts(-1.0f, time_);
            } else {
                time_ = cycle;
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::getParticles(std::vector<Particle>& out) const {
    out = particles_;
    return static_cast<int>(out.size());
}

void ParticleSystem::setParticles(const std::vector<Particle>& in) {
    particles_ = in;
    // Extra particles are cut from the end; a negative maximum counts as 0.
    if (static_cast<int>(particles_.size()) > std::max(maxParticles, 0))
        particles_.resize(static_cast<size_t>(std::max(maxParticles, 0)));
}

float ParticleSystem::currentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.startSize;
    // The curve multiplies the starting size: a size of 2 shrinking from 1 to 0 is 1.5 at a
    // quarter of its life.
    return p.startSize * math::lerp(sizeOverLifetime.start, sizeOverLifetime.end, p.normalizedAge());
}

Color ParticleSystem::currentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    return p.startColor * ui::lerp(colorOverLifetime.start, colorOverLifetime.end, p.normalizedAge());
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSimulationSpace::World) return p.position;
    // Local particles follow the object, as its current transform is applied at each call.
    return transform().transformPoint(p.position);
}

}  // namespace vk
