// Quality levels: what each allows, how out-of-range levels are taken, and
// that the submit draws the sun's shadows as the current level allows.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_submit.h"
#include "support/test_support.h"

namespace {

using vk::LightShadows;
using vk::Quality;

class QualityTest : public ::testing::Test {
protected:
    // The level is static and shared between tests. Restoring it in the destructor works even when
    // an ASSERT leaves the test body early.
    ~QualityTest() override { Quality::setLevel(before); }
    // Read while the fixture is constructed, before the test body can change the level.
    int before = Quality::level();
};

TEST_F(QualityTest, EachLevelCapsShadowsAndParticles) {
    struct Case {
        int level;
        const char* name;
        LightShadows soft, hard;  // what a soft and a hard light get
        int particlesOf1000, particlesOf1;
        // The shadow map size given for a request of 2048: halved on Low, unchanged on Medium,
        // doubled on High.
        int mapOf2048;
    } cases[] = {
        {0, "Low", LightShadows::None, LightShadows::None, 500, 1, 1024},
        {1, "Medium", LightShadows::Soft, LightShadows::Hard, 1000, 1, 2048},
        {2, "High", LightShadows::Soft, LightShadows::Hard, 1000, 1, 4096},
    };
    ASSERT_EQ(Quality::count(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quality::setLevel(c.level);
        EXPECT_EQ(Quality::level(), c.level);
        EXPECT_EQ(Quality::current().name, c.name);
        // The name must lead back to the same index.
        EXPECT_EQ(Quality::levelNamed(c.name), c.level);
        EXPECT_EQ(Quality::shadowsFor(LightShadows::Soft), c.soft);
        EXPECT_EQ(Quality::shadowsFor(LightShadows::Hard), c.hard);
        // A light that casts no shadows gains none at any level.
        EXPECT_EQ(Quality::shadowsFor(LightShadows::None), LightShadows::None);
        EXPECT_EQ(Quality::particleLimit(1000), c.particlesOf1000);
        // Low keeps half, so 1000 becomes 500, but half of one would round down to nothing; a
        // limit of zero or less gives 0.
        EXPECT_EQ(Quality::particleLimit(1), c.particlesOf1) << "a system of one keeps its particle";
        EXPECT_EQ(Quality::particleLimit(0), 0);
        EXPECT_EQ(Quality::particleLimit(-5), 0);
        EXPECT_EQ(Quality::shadowMapSize(2048), c.mapOf2048);
    }
}

TEST_F(QualityTest, TheDefaultIsMediumAndStrayLevelsAreClampedAndLogged) {
    EXPECT_EQ(before, 1) << "the scenes are made for Medium";
    struct Case {
        // Levels run from 0 to 2: -1 is taken as 0, and 3 and 1000 as 2. Levels in range pass
        // through without a log message.
        int asked, got;
        bool logged;
    } cases[] = {{-1, 0, true}, {3, 2, true}, {1000, 2, true}, {2, 2, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Created anew for each case and before setLevel, so that it catches this case's message
        // and not an earlier one.
        testing_support::LogCapture log;
        Quality::setLevel(c.asked);
        EXPECT_EQ(Quality::level(), c.got);
        EXPECT_EQ(log.contains("no level"), c.logged);
    }
    // The lookup ignores case. An unknown or empty name gives -1, and unlike setLevel it does not
    // fall back to a valid level.
    EXPECT_EQ(Quality::levelNamed("high"), 2);
    EXPECT_EQ(Quality::levelNamed("Ultra"), -1);
    EXPECT_EQ(Quality::levelNamed(""), -1);
}

TEST_F(QualityTest, TheSubmitDrawsTheSunsShadowsAsTheLevelAllows) {
    vk::Engine engine;
    vk::GameObject& camera = engine.scene().createObject("Camera");
    camera.transform().setPosition({0.0f, 0.0f, -20.0f});
    auto* cam = camera.addComponent<vk::Camera>();
    vk::GameObject& sunObject = engine.scene().createObject("Sun");
    sunObject.transform().setForward({0.3f, -1.0f, 0.2f});
    auto* sun = sunObject.addComponent<vk::Light>();
    sun->type = vk::LightType::Directional;
    // The light asks for soft shadows throughout; only the quality level changes between builds.
    sun->shadows = LightShadows::Soft;
    struct Case {
        int level;
        bool shadows, soft;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The scene is not rebuilt, so the submit has to read the level afresh on every build.
        Quality::setLevel(c.level);
        vk::RenderFrame f;
        vk::RenderSubmit::build(*cam, engine.scene(), f);
        // Low takes away the shadows, not the sun itself.
        ASSERT_TRUE(f.hasSun);
        EXPECT_EQ(f.sunShadows, c.shadows);
        EXPECT_EQ(f.softShadows, c.soft);
    }
}

TEST_F(QualityTest, ParticleSystemsKeepTheirShareOfParticles) {
    vk::Engine engine;
    auto* fx = engine.scene().createObject("fx").addComponent<vk::ParticleSystem>();
    // The system's own maximum is what gets cut: 40 becomes 20 on Low and stays 40 on the other
    // two.
    fx->maxParticles = 40;
    struct Case {
        int level, kept;
    } cases[] = {{0, 20}, {1, 40}, {2, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Quality::setLevel(c.level);
        // Empties the system first, or particles from the previous level would take up room under
        // the new limit.
        fx->clear();
        // Asks for more than any level allows, so the count that remains is the limit itself.
        fx->emit(100);
        EXPECT_EQ(fx->particleCount(), c.kept);
    }
}

}  // namespace
