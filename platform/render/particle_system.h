// ParticleSystem: CPU particles. The simulation runs in the component's
// update (so it runs headless too and game code can read and rewrite the
// particles); the renderer draws each live particle as a camera-facing quad
// with the system's material. Emission comes from a rate over time plus
// bursts at set times of the cycle; a non-looping system stops emitting
// after `duration` and stops playing once its last particle has died.
//
// simulationSpeed scales time. A very large speed (the game uses 3000 to
// jump an effect to its settled state) does not cost more than a few
// lifetimes of simulation: only the last lifetime of a long step can leave
// live particles, so the rest is skipped.
//
// The system is its own renderer: disabling it hides it, and like any
// disabled component it does not advance meanwhile.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace vk {

struct Particle {
    Vec3 position{0.0f};  // in the system's simulation space
    Vec3 velocity{0.0f};
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();

    // 0 at birth, 1 at death.
    float normalizedAge() const;
};

// A value that is constant (min == max) or drawn uniformly between two.
struct MinMax {
    float min = 1.0f;
    float max = 1.0f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Point, Sphere, Cone };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Renderer, public Listed<ParticleSystem> {
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    Color startColor = Color::white();
    // Particles accelerate by gravity x gravityModifier.
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float gravityModifier = 0.0f;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Particles take the object's world scale at birth (size, and in world
    // space also speed), so an effect scaled up or down as a whole keeps its
    // look; sizes given in EmitParams are used as they are.
    bool scaleWithTransform = true;

    struct Burst {
        float time = 0.0f;
        int count = 10;
    };
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    } emission;

    // Where particles start and which way they fly: from the object's
    // position (Point, Sphere: any direction; Cone: around its +Z axis).
    struct Shape {
        ParticleShape type = ParticleShape::Cone;
        float radius = 0.0f;
        float angle = 25.0f;  // cone half-angle, degrees
    } shape;

    // Multipliers on startSize and startColor from birth to death.
    struct SizeOverLifetime {
        bool enabled = false;
        float start = 1.0f;
        float end = 0.0f;
    } sizeOverLifetime;
    struct ColorOverLifetime {
        bool enabled = false;
        Color start = Color::white();
        Color end{1.0f, 1.0f, 1.0f, 0.0f};
    } colorOverLifetime;

    uint32_t randomSeed = 0;  // 0: a different sequence per system

    // Overrides for emit(params, count); unset fields take the usual start values.
    struct EmitParams {
        std::optional<Vec3> position;  // simulation space
        std::optional<Vec3> velocity;
        std::optional<float> startSize;
        std::optional<float> startLifetime;
        std::optional<Color> startColor;
    };

    void play(bool withChildren = true);
    void stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void clear(bool withChildren = true);
    void emit(int count);
    void emit(const EmitParams& params, int count);
    // Advances the simulation by `seconds` of the system's own time (already
    // scaled by simulationSpeed), as update does each frame.
    void simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Playing, or still showing particles after a stop.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    const std::vector<Particle>& particles() const { return particles_; }
    int getParticles(std::vector<Particle>& out) const;
    // Replaces the live particles (extra ones beyond maxParticles are dropped,
    // dead ones removed on the next step).
    void setParticles(const std::vector<Particle>& in);

    float currentSize(const Particle& p) const;
    Color currentColor(const Particle& p) const;
    // A particle's position in world space.
    Vec3 worldPosition(const Particle& p) const;

    // Round the live particles (their sizes included).
    bool worldBounds(Bounds& out) const override;

    void awake() override;
    void onEnable() override { list(); }
    void onDisable() override { unlist(); }
    void update() override;

private:
    void step(float h);
    void spawn(const EmitParams* params);
    void emitBursts(float from, float to);
    float random01();
    float range(const MinMax& m);

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    uint32_t rng_ = 0;
};

}  // namespace vk
