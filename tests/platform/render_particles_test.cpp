/*
 * Runs particle systems and trails on an engine without a renderer and checks the simulated state.
 * Tests move time on in two ways: seconds() and runFrames() step the whole engine, while
 * simulate() advances a single system by a given time. Most tests get their system from system(),
 * change further fields and then emit or step. Those that need exact particles use a rate of zero
 * and emit by hand, so that nothing else adds to the count.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace {

using vk::Vec3;

class Particles : public ::testing::Test {
protected:
    // A system with its settings in place before it starts playing.
    vk::ParticleSystem& system(float rate, float lifetime, bool looping = true, float duration = 5.0f) {
        vk::GameObject& go = engine.scene().createObject("Fx");
        // Lasts until the function returns, so the component is added and every setting below
        // written before the scope closes.
        vk::Scene::BuildScope scope(engine.scene());
        auto* ps = go.addComponent<vk::ParticleSystem>();
        ps->emission.rateOverTime = rate;
        ps->startLifetime = lifetime;
        ps->looping = looping;
        ps->duration = duration;
        // A fixed seed makes the random part of each run repeatable.
        ps->randomSeed = 7;
        return *ps;
    }
    void seconds(double s) { engine.stepSeconds(s); }

    vk::Engine engine;  // headless: 1/60 s frames, no renderer
};

TEST_F(Particles, EmitAtTheirRateAndDieAtTheEndOfTheirLifetime) {
    vk::ParticleSystem& ps = system(30.0f, 1.0f);
    EXPECT_TRUE(ps.isPlaying());
    seconds(0.5);
    // 30 per second for half a second is 15, give or take one for where the frames fall.
    EXPECT_NEAR(ps.particleCount(), 15, 1);
    seconds(2.0);
    // Steady state: rate x lifetime alive at once.
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    for (const vk::Particle& p : ps.particles()) {
        EXPECT_GT(p.remainingLifetime, 0.0f);
        EXPECT_LE(p.remainingLifetime, 1.0f);
    }
}

TEST_F(Particles, BurstsFireOncePerCycle) {
    vk::ParticleSystem& ps = system(0.0f, 10.0f, true, 1.0f);
    // The system is already playing without bursts by now, so it is stopped, given them, and
    // started again.
    ps.stop();
    ps.emission.bursts = {{0.0f, 5}, {0.5f, 2}};
    ps.maxParticles = 1000;
    ps.play();
    // The burst at time 0 fires within play() itself, before any frame has run.
    EXPECT_EQ(ps.particleCount(), 5);
    seconds(0.55);
    EXPECT_EQ(ps.particleCount(), 7);
    seconds(0.5);
    // Time is now 1.05 s, so the second cycle has begun and its first burst adds 5 to 7. One
    // second later the bursts at 1.5 and 2.0 have added 2 and 5, making 19. Nothing dies, as
    // particles live 10 s.
    EXPECT_EQ(ps.particleCount(), 12);
    seconds(1.0);
    EXPECT_EQ(ps.particleCount(), 19);
}

TEST_F(Particles, NonLoopingSystemStopsEmittingThenStopsPlaying) {
    vk::ParticleSystem& ps = system(20.0f, 0.5f, false, 1.0f);
    seconds(0.9);
    EXPECT_TRUE(ps.isEmitting());
    // At 1.1 s the 1 s duration is over, but particles born in the last half second are still
    // alive, which keeps isPlaying() true.
    seconds(0.2);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    // Reaches 1.7 s; the last particles were born by 1.0 and live 0.5 s, so all are gone.
    seconds(0.6);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isAlive());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, StopKeepsTheLiveParticlesAndClearDropsThem) {
    vk::ParticleSystem& ps = system(20.0f, 2.0f);
    seconds(1.0);
    int n = ps.particleCount();
    ASSERT_GT(n, 10);
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    // A stopped system counts as alive while it still has particles.
    EXPECT_TRUE(ps.isAlive());
    seconds(0.5);
    EXPECT_LE(ps.particleCount(), n);
    EXPECT_GT(ps.particleCount(), 0);
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0);
    ps.play();
    seconds(0.5);
    // Counts up from nothing: 20 per second for half a second.
    EXPECT_NEAR(ps.particleCount(), 10, 1);
    ps.stop(true, vk::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, HugeSimulationSpeedJumpsToTheSettledStateCheaply) {
    struct Case {
        bool looping;
        int expected;  // alive after one frame at speed 3000
    };
    // One frame of 1/60 s at speed 3000 is 50 s. A looping system then holds 20 * 2 = 40
    // particles, while a one-shot finished emitting at 5 s and lost its last particle by 7 s.
    for (const Case& c : {Case{true, 40}, Case{false, 0}}) {
        engine.scene().clearAll();
        vk::ParticleSystem& ps = system(20.0f, 2.0f, c.looping, 5.0f);
        ps.simulationSpeed = 3000.0f;
        engine.runFrames(1);  // 50 s of the system's time
        EXPECT_NEAR(ps.particleCount(), c.expected, 2) << (c.looping ? "looping" : "one-shot");
        EXPECT_EQ(ps.isPlaying(), c.looping);
    }
}

// A long step skips straight to its end only when every particle alive is
// dead by then: particles emitted with a longer life than the system's
// present one (given at the emit, or from before the setting was lowered)
// live through it; those with less die.
TEST_F(Particles, ALongStepKeepsParticlesLivingLongerThanTheSystemsLifetime) {
    struct Case {
        const char* name;
        float emittedLife;
        float step;
        int alive;
    };
    const Case cases[] = {
        {"longer life, short step", 4.0f, 0.02f, 1},
        {"longer life, long step", 4.0f, 2.0f, 1},
        {"longer life, longer step", 4.0f, 5.0f, 0},
        {"shorter life, long step", 0.05f, 2.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().clearAll();
        // Rate 0 leaves the emitted particle as the only one, and a lifetime of 0.1 s is shorter
        // than both long steps. A skip judged by that lifetime alone would lose a particle that
        // has 4 s to live.
        vk::ParticleSystem& ps = system(0.0f, 0.1f);
        vk::ParticleSystem::EmitParams params;
        params.startLifetime = c.emittedLife;
        ps.emit(params, 1);
        ps.simulate(c.step);
        EXPECT_EQ(ps.particleCount(), c.alive);
        if (c.alive == 1) {
            // The whole step must be taken off its life: 4 - 2 leaves 2 s.
            EXPECT_NEAR(ps.particles()[0].remainingLifetime, c.emittedLife - c.step, 1e-3f);
        }
    }
}

TEST_F(Particles, GravityAndSpeedMoveParticlesInWorldSpace) {
    vk::ParticleSystem& ps = system(0.0f, 5.0f);
    ps.simulationSpace = vk::ParticleSimulationSpace::World;
    ps.gravityModifier = 1.0f;
    ps.gravity = {0.0f, -10.0f, 0.0f};
    ps.transform().setPosition({1.0f, 2.0f, 3.0f});
    vk::ParticleSystem::EmitParams params;
    params.velocity = Vec3(2.0f, 0.0f, 0.0f);
    // Given in world space, at the object's own position, so the expected end point can be worked
    // out directly.
    params.position = Vec3(1.0f, 2.0f, 3.0f);
    ps.emit(params, 1);
    ps.simulate(1.0f);
    ASSERT_EQ(ps.particleCount(), 1);
    const vk::Particle& p = ps.particles()[0];
    // 1 + 2 units per second for 1 s; gravity has no x part.
    EXPECT_NEAR(p.position.x, 3.0f, 1e-3f);
    // Stepwise integration lands within a step of the exact -5.
    EXPECT_NEAR(p.position.y, 2.0f - 5.0f, 0.3f);
    EXPECT_NEAR(p.velocity.y, -10.0f, 1e-3f);
}

TEST_F(Particles, LocalSpaceParticlesFollowTheirObject) {
    vk::ParticleSystem& ps = system(0.0f, 5.0f);
    // Without a speed of its own, the particle can only follow the object, which moves after the
    // emit.
    ps.startSpeed = 0.0f;
    ps.emit(1);
    ps.transform().setPosition({0.0f, 10.0f, 0.0f});
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.worldPosition(ps.particles()[0]).y, 10.0f, 1e-4f);
}

TEST_F(Particles, ParticlesTakeTheirObjectsScaleAtBirth) {
    // Size is multiplied by the parent's scale times the object's own: 0.5 * 2 gives 1. Speed is
    // multiplied the same way in world space, but stays 2 in local space because it would
    // otherwise be scaled twice.
    struct Row {
        const char* name;
        float parentScale, ownScale;
        vk::ParticleSimulationSpace space;
        bool follow;
        float size, speed;  // what a particle is born with
    } rows[] = {
        {"unscaled", 1.0f, 1.0f, vk::ParticleSimulationSpace::World, true, 0.5f, 2.0f},
        {"scaled up, world space", 1.0f, 2.0f, vk::ParticleSimulationSpace::World, true, 1.0f, 4.0f},
        {"scaled by its parent", 0.5f, 1.0f, vk::ParticleSimulationSpace::World, true, 0.25f, 1.0f},
        // In local space the object's frame scales the motion when drawn.
        {"scaled up, local space", 1.0f, 2.0f, vk::ParticleSimulationSpace::Local, true, 1.0f, 2.0f},
        {"scaling switched off", 1.0f, 2.0f, vk::ParticleSimulationSpace::World, false, 0.5f, 2.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        vk::GameObject& parent = engine.scene().createObject("Parent");
        parent.transform().setLocalScale(Vec3(r.parentScale));
        vk::ParticleSystem& ps = system(0.0f, 5.0f);
        ps.transform().setParent(&parent.transform(), false);
        ps.transform().setLocalScale(Vec3(r.ownScale));
        ps.simulationSpace = r.space;
        ps.scaleWithTransform = r.follow;
        ps.startSize = 0.5f;
        ps.startSpeed = 2.0f;
        ps.emit(1);
        ASSERT_EQ(ps.particleCount(), 1);
        EXPECT_NEAR(ps.particles()[0].startSize, r.size, 1e-5f);
        EXPECT_NEAR(glm::length(ps.particles()[0].velocity), r.speed, 1e-4f);

        vk::ParticleSystem::EmitParams given;
        given.startSize = 0.3f;
        ps.emit(given, 1);
        EXPECT_FLOAT_EQ(ps.particles()[1].startSize, 0.3f) << "a size given is used as it is";
    }
}

TEST_F(Particles, SizeAndColourOverLifetimeAndTheCap) {
    vk::ParticleSystem& ps = system(0.0f, 2.0f);
    // Fades from full size to nothing, as the next line does for alpha. After 0.5 s of a 2 s life
    // the age is 0.25, so the size is 4 * 0.75 = 3 and alpha is 0.75.
    ps.sizeOverLifetime = {true, 1.0f, 0.0f};
    ps.colorOverLifetime = {true, vk::Color::white(), {1.0f, 1.0f, 1.0f, 0.0f}};
    ps.startSize = 4.0f;
    ps.emit(1);
    ps.simulate(0.5f);
    const vk::Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.normalizedAge(), 0.25f, 1e-4f);
    EXPECT_NEAR(ps.currentSize(p), 3.0f, 1e-4f);
    EXPECT_NEAR(ps.currentColor(p).a, 0.75f, 1e-4f);
    ps.maxParticles = 3;
    // One particle is already alive under a cap of 3, so just two of the ten are added.
    ps.emit(10);
    EXPECT_EQ(ps.particleCount(), 3);
    std::vector<vk::Particle> copy;
    EXPECT_EQ(ps.getParticles(copy), 3);
    copy.resize(1);
    copy[0].startSize = 9.0f;
    // Replaces the live particles instead of adding to them: three become the single edited one.
    ps.setParticles(copy);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_EQ(ps.particles()[0].startSize, 9.0f);
}

TEST_F(Particles, SimulationFollowsTheTimeScale) {
    vk::ParticleSystem& ps = system(30.0f, 10.0f);
    // The time scale is static, not part of the engine, so it is put back to 1 at the end for
    // later tests.
    vk::Time::setTimeScale(0.0f);
    seconds(1.0);
    EXPECT_EQ(ps.particleCount(), 0);
    // The stepped second counts in full now, although the scale is still 0.
    ps.useUnscaledTime = true;
    seconds(1.0);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    vk::Time::setTimeScale(1.0f);
}

TEST(Trails, RecordThePathAndForgetOldPoints) {
    vk::Engine engine;
    vk::GameObject& go = engine.scene().createObject("Mover");
    auto* trail = go.addComponent<vk::TrailRenderer>();
    trail->time = 0.5f;
    // Each move is 1 unit, above this distance, so every frame of the movement can leave a point.
    // Ten frames last about 0.17 s, too short for any to pass the 0.5 s limit.
    trail->minVertexDistance = 0.5f;
    // 1 unit per frame for 10 frames, then still.
    for (int i = 0; i < 10; ++i) {
        go.transform().setPosition({static_cast<float>(i), 0.0f, 0.0f});
        engine.runFrames(1);
    }
    size_t moving = trail->points().size();
    EXPECT_GE(moving, 9u);
    EXPECT_EQ(trail->points().back().position, Vec3(9.0f, 0.0f, 0.0f));
    // Sixty frames are one second, twice the time a point is kept.
    for (int i = 0; i < 60; ++i) engine.runFrames(1);
    // Standing still: only the point riding with the object (and its neighbour) remain.
    EXPECT_LE(trail->points().size(), 2u);
    EXPECT_EQ(trail->points().back().position, Vec3(9.0f, 0.0f, 0.0f));
}

}  // namespace
