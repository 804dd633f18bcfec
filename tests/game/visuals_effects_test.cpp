// Effects, flashes, tread marks and the look settings on a bare engine: an
// effect plays all its systems and lives as long as the longest, its flash
// light goes off by itself, a light flash is short, marks grow behind a
// moving wheel and not under a standing one, the ring of marks wraps, and
// camouflage and circle colours land on each object, not on what others share.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <map>
#include <memory>
#include <string>

#include "characters/PlayerCharacter.h"
#include "content/scenes/test_treads.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "visuals/ColorSettings.h"
#include "visuals/Effect.h"
#include "visuals/ExplosionLight.h"
#include "visuals/MaterialSettings.h"
#include "visuals/TrailMark.h"
#include "visuals/TrailSystem.h"

namespace {

using vk::Vec3;
constexpr float kFrame = 1.0f / 60.0f;

class VisualsWorld : public ::testing::Test {
protected:
    vk::Scene& scene() { return engine.scene(); }
    // Time passes in whole frames: s is rounded to the nearest count, so 0.05 s is 3 frames and
    // 2.3 s is 138. The added half matters because a float quotient just under a whole number
    // would otherwise be cut down to one frame too few.
    void stepSeconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) engine.frame(kFrame);
    }

    // An effect with a flash light and one burst system per duration.
    Effect& makeEffect(std::initializer_list<float> durations, bool autoDestroy, bool tempLight = true) {
        // As a template builds it: the effect wakes with its fields preset.
        vk::Scene::BuildScope building(scene());
        vk::GameObject& go = scene().createObject("Effect");
        auto* light = go.addComponent<vk::Light>();
        light->setEnabled(true);  // as placed: the set-up must switch it off
        int i = 0;
        for (float d : durations) {
            // Each system sits on a child object of its own, System0, System1 and so on, so the
            // effect has to gather them from below itself.
            vk::GameObject& child = scene().createObject("System" + std::to_string(i++), &go.transform());
            auto* ps = child.addComponent<vk::ParticleSystem>();
            ps->duration = d;
            // A system that looped would have no end to measure a lifetime by, and one that played
            // on waking would make the isPlaying checks pass without PlayEffects.
            ps->looping = false;
            ps->playOnAwake = false;
            ps->startLifetime = 0.2f;
        }
        auto* e = go.addComponent<Effect>();
        e->showLight = true;
        e->tempLight = tempLight;
        e->m_AutoDestroy = autoDestroy;
        // The build scope closes on return, so the caller gets an effect that is already set up
        // and hidden, without a frame having run. The scene owns it; the reference is good while
        // its object lives.
        return *e;
    }

    // gtest builds a fresh fixture for each test, so every test starts with an empty scene. Rows
    // looped over within one test share the engine, and what earlier rows made stays in it.
    vk::Engine engine;
};

TEST_F(VisualsWorld, SetUpHidesTheEffectAndSwitchesItsLightOff) {
    Effect& e = makeEffect({1.0f}, false);
    EXPECT_TRUE(e.isSetup);
    EXPECT_FALSE(e.gameObject().activeSelf()) << "an effect waits hidden until it is played";
    ASSERT_TRUE(e.light.get());
    EXPECT_FALSE(e.light->enabled());
    EXPECT_EQ(e.systems.size(), 1u);
}

TEST_F(VisualsWorld, PlayingLightsTheFlashAndPlaysEverySystem) {
    struct Row {
        const char* name;
        bool tempLight;
        float after;
        bool lightOn;
    };
    // The times lie well to either side of the flash's 0.15 s (9 frames): 0.05 s is 3 frames and
    // 0.2 s is 12, so a frame's rounding cannot decide a row. The lasting light is checked at 0.5
    // s, long after a temporary one would be out.
    const Row rows[] = {
        {"temporary light just played", true, 0.05f, true},
        {"temporary light after its 0.15 s", true, 0.2f, false},
        {"lasting light stays on", false, 0.5f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Effect& e = makeEffect({1.0f, 1.0f}, false, row.tempLight);
        e.PlayEffects();
        EXPECT_TRUE(e.gameObject().activeSelf());
        for (const auto& ps : e.systems) {
            ASSERT_TRUE(ps.get());
            EXPECT_TRUE(ps->isPlaying());
        }
        stepSeconds(row.after);
        EXPECT_EQ(e.light->enabled(), row.lightOn);
        // lightActive must follow the light itself, also when the light goes out by its own timer.
        EXPECT_EQ(e.lightActive, row.lightOn);
        e.StopEffects();
        EXPECT_FALSE(e.light->enabled()) << "stopping switches the light off";
        for (const auto& ps : e.systems) EXPECT_FALSE(ps->isEmitting());
    }
}

TEST_F(VisualsWorld, AnAutoDestroyedEffectLivesForItsLongestSystem) {
    // The longest duration stands in the middle, so an effect that took its lifetime from the
    // first or the last system would be gone by the first check.
    Effect& e = makeEffect({0.5f, 2.5f, 1.0f}, true);
    // The handle reads null once the object is destroyed, whereas e would dangle, so the checks
    // below go through obj.
    vk::Ref<vk::GameObject> obj = e.gameObject();
    e.PlayEffects();
    stepSeconds(2.3f);
    EXPECT_TRUE(obj.get()) << "gone before its longest system (2.5 s) ended";
    // 2.3 s and 0.4 s make 2.7 s in all, 0.2 s past the end of the longest system.
    stepSeconds(0.4f);
    EXPECT_FALSE(obj.get()) << "still there after its longest system ended";
}

TEST_F(VisualsWorld, BlinkTogglesEmissionAndSpeedUpComesBack) {
    Effect& e = makeEffect({1.0f}, false);
    e.PlayEffects();
    vk::ParticleSystem* ps = e.systems.front().get();
    e.mainEffect = ps;
    // 1.5 rather than a plain 1 shows that resetSpeed brings back the speed the system had before
    // speedUp, not a fixed one.
    ps->simulationSpeed = 1.5f;
    e.blinkEffects();
    EXPECT_FALSE(ps->emission.enabled);
    e.blinkEffects();
    EXPECT_TRUE(ps->emission.enabled);
    e.speedUp();
    EXPECT_FLOAT_EQ(ps->simulationSpeed, Effect::kSpeedUpSpeed);
    e.resetSpeed();
    EXPECT_FLOAT_EQ(ps->simulationSpeed, 1.5f);
}

TEST_F(VisualsWorld, ALightFlashGoesOffAfterATenthOfASecond) {
    vk::GameObject& go = scene().createObject("Flash");
    auto* light = go.addComponent<vk::Light>();
    // Off beforehand, so that the light seen burning below was lit by showLight. The light is also
    // added before the flash component, which must have found it by the next check, with no frame
    // in between.
    light->setEnabled(false);
    auto* flash = go.addComponent<ExplosionLight>();
    ASSERT_EQ(flash->lightComponent.get(), light) << "the flash finds its own light";
    flash->showLight();
    EXPECT_TRUE(light->enabled());
    stepSeconds(0.05f);
    EXPECT_TRUE(light->enabled());
    // 0.15 s in all: the two looks, after 3 and 9 frames, stand 0.05 s to either side of the tenth
    // of a second.
    stepSeconds(0.1f);
    EXPECT_FALSE(light->enabled());
    EXPECT_FALSE(flash->lightActive);
}

class TrailWorld : public VisualsWorld {
protected:
    void SetUp() override {
        trails = scene().createObject("Trails").addComponent<TrailSystem>();
        // The trail system gets its first frame here, since the tests add marks to it straight
        // away.
        engine.frame(kFrame);
    }
    TrailSystem* trails = nullptr;
};

// AddTrailMark returns the index to pass in as lastIndex next time: a new section's index, the old
// one when the wheel has hardly moved, or -1 when nothing is laid. The rows run in order on one
// ring, so the indices 1 and 2 also prove that the two refused calls used up no section.
TEST_F(TrailWorld, MarksFollowTheRules) {
    struct Row {
        const char* name;
        Vec3 pos;
        float intensity;
        int lastIndex;
        int expected;
    };
    // Section 0 at the origin starts a strip; the rows continue it.
    const Row rows[] = {
        {"negative intensity adds nothing", Vec3(1.0f, 0.0f, 0.0f), -0.5f, 0, -1},
        {"closer than 0.25 to the last mark keeps it", Vec3(0.2f, 0.0f, 0.0f), 1.0f, 0, 0},
        {"far enough adds the next section", Vec3(0.3f, 0.0f, 0.0f), 1.0f, 0, 1},
        {"a new strip of its own", Vec3(5.0f, 0.0f, 0.0f), 1.0f, -1, 2},
    };
    // A lastIndex of -1 means no section to continue from, so this one begins a strip.
    ASSERT_EQ(trails->AddTrailMark(Vec3(0.0f), vk::math::kUp, 1.0f, -1), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(trails->AddTrailMark(row.pos, vk::math::kUp, row.intensity, row.lastIndex), row.expected);
    }
    // Section 1 was laid by the third row, at x = 0.3 with section 0 before it.
    const TrailSystem::MarkSection& s1 = trails->trailmarks[1];
    EXPECT_NEAR(s1.Pos.y, TrailSystem::GROUND_OFFSET, 1e-6f) << "lifted off the ground along its normal";
    EXPECT_NEAR(glm::distance(s1.Posl, s1.Posr), TrailSystem::MARK_WIDTH, 1e-5f);
    // The strip's first section took the same edges round its own position.
    EXPECT_NEAR(glm::distance(trails->trailmarks[0].Posl, trails->trailmarks[0].Posr), TrailSystem::MARK_WIDTH, 1e-5f);
    // A section owns four vertices and six triangle indices, so section 1 starts at vertex 4 and
    // index 6. Its quad runs from the edges of the section before it (vertex 4 is section 0's left
    // edge) to its own (vertex 7 is its right edge). The order 4, 6, 5 sets the winding, and with
    // it the side the triangle faces.
    const vk::Mesh* mesh = trails->mesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertices[4], trails->trailmarks[0].Posl);
    EXPECT_EQ(mesh->vertices[7], s1.Posr);
    EXPECT_EQ(mesh->triangles[6], 4u);
    EXPECT_EQ(mesh->triangles[7], 6u);
    EXPECT_EQ(mesh->triangles[8], 5u);
}

TEST_F(TrailWorld, IntensityAboveOneIsFull) {
    int i = trails->AddTrailMark(Vec3(0.0f), vk::math::kUp, 3.0f, -1);
    // Full intensity is stored as 255; unclamped, 3.0 would come to 765.
    EXPECT_EQ(trails->trailmarks[static_cast<size_t>(i)].Intensity, 255);
}

TEST_F(TrailWorld, TheRingWrapsOverTheOldestMarks) {
    int last = -1;
    // Steps of 0.5 are over the 0.25 minimum, so each call takes a new section and the loop fills
    // the ring exactly once.
    for (int i = 0; i < TrailSystem::MAX_MARKS; ++i)
        last = trails->AddTrailMark(Vec3(0.5f * static_cast<float>(i), 0.0f, 0.0f), vk::math::kUp, 1.0f, last);
    EXPECT_EQ(last, TrailSystem::MAX_MARKS - 1);
    // markIndex is the next section to be written; after the last one it is back at 0.
    EXPECT_EQ(trails->markIndex, 0);
    const Vec3 far(0.0f, 0.0f, 5000.0f);
    EXPECT_EQ(trails->AddTrailMark(far, vk::math::kUp, 1.0f, last), 0) << "the oldest section is written over";
    EXPECT_NEAR(trails->trailmarks[0].Pos.z, 5000.0f, 1e-3f);
    // The link crosses the seam: section 0 now follows the highest index. Code that walks a strip
    // must not take LastIndex to be smaller than the section's own index.
    EXPECT_EQ(trails->trailmarks[0].LastIndex, last);
}

TEST_F(TrailWorld, ADrivingVehicleLeavesMarksAndAStandingOneNone) {
    vk::GameObject& vehicle = scene().createObject("Vehicle");
    auto* driver = vehicle.addComponent<TreadsDriver>();
    vk::GameObject& wheel = scene().createObject("Wheel", &vehicle.transform());
    auto* mark = wheel.addComponent<TrailMark>();
    mark->trailController = trails;
    // The controller is assigned by hand above, and setup is called with null for both arguments.
    mark->setup(nullptr, nullptr);
    stepSeconds(2.0f);
    // The ring starts at 0, so the index counts the marks. 5 units at 0.25 give 20 sections and
    // the first makes 21. The wheel moves about 0.042 a frame, so a mark may come a frame late, at
    // about 0.29, which gives some 18; the lower bound leaves room for that.
    const int afterDrive = trails->markIndex;
    // 2.5 units a second for 2 s, a mark every 0.25 or a little more.
    EXPECT_GE(afterDrive, 15);
    EXPECT_LE(afterDrive, 21);
    EXPECT_GE(mark->lastTrail, 0);
    const TrailSystem::MarkSection& s = trails->trailmarks[static_cast<size_t>(mark->lastTrail)];
    // The wheel may have rolled on by almost a full spacing since its last mark, 0.25 and a
    // frame's travel or about 0.29, hence the wide tolerance.
    EXPECT_NEAR(glm::distance(s.Pos, wheel.transform().position()), TrailSystem::GROUND_OFFSET, 0.3f);
    // This stops the vehicle while the wheel's TrailMark keeps running. At the old speed the next
    // second would add about ten marks.
    driver->setEnabled(false);
    stepSeconds(1.0f);
    EXPECT_EQ(trails->markIndex, afterDrive) << "a wheel at rest keeps adding marks";
}

TEST_F(VisualsWorld, ColourSetUpGivesTheCirclesTheirSeeThrough) {
    auto* c = scene().createObject("Colours").addComponent<ColorSettings>();
    c->COLOR_RED = vk::hexColor(0xff0000);
    c->COLOR_DEFAULT = vk::hexColor(0xeeeeee);
    c->setup();
    EXPECT_FLOAT_EQ(c->COLOR_RED.a, 0.8f);
    EXPECT_FLOAT_EQ(c->COLOR_RED.r, 1.0f) << "the hue is kept";
    // These three were not assigned here: setup sets their alpha whatever colour they hold.
    for (const vk::Color& x : {c->COLOR_GREEN, c->COLOR_BLUE, c->COLOR_FROZEN}) EXPECT_FLOAT_EQ(x.a, 0.8f);
    EXPECT_FLOAT_EQ(c->COLOR_DEFAULT.a, 0.4f);
}

class CamouflageWorld : public VisualsWorld {
protected:
    void SetUp() override {
        settings = scene().createObject("Materials").addComponent<MaterialSettings>();
        const char* names[] = {"GREEN_VEHICLE", "GRAY_VEHICLE", "BROWN_VEHICLE",
                               "GREEN_MILITARY", "GRAY_MILITARY", "BROWN_MILITARY"};
        // Slots and names pair up by index, so both lists must keep the same order.
        vk::MaterialPtr* slots[] = {&settings->GREEN_VEHICLE, &settings->GRAY_VEHICLE, &settings->BROWN_VEHICLE,
                                    &settings->GREEN_MILITARY, &settings->GRAY_MILITARY, &settings->BROWN_MILITARY};
        // The reds run from 0.1 to 0.6, so no scheme has the colour of another or the white of the
        // unpainted parts.
        for (int i = 0; i < 6; ++i) *slots[i] = vk::makeMaterial(names[i], vk::rgb(0.1f * (i + 1), 0.0f, 0.0f));
    }

    // A character whose avatar has one renderer per first-material name.
    PlayerCharacter& character(MaterialSettings::MATERIAL_TYPES_MILITARY military,
                               MaterialSettings::MATERIAL_TYPES_MILITARY vehicle) {
        vk::GameObject& root = scene().createObject("Character");
        auto* pc = root.addComponent<PlayerCharacter>();
        vk::GameObject& avatar = scene().createObject("Avatar", &root.transform());
        for (const char* name : kParts) {
            auto* r = scene().createObject(name, &avatar.transform()).addComponent<vk::MeshRenderer>();
            r->mesh = vk::meshkit::box();
            // The first character to need a part's material creates it and later ones reuse it, as
            // with real shared assets. Painting in place would therefore show on every other
            // character.
            r->setSharedMaterial(shared[name] ? shared[name] : (shared[name] = vk::makeMaterial(name, vk::Color::white())));
        }
        pc->loadedAvatar = avatar;
        pc->materialMilitary = military;
        pc->materialVehicle = vehicle;
        return *pc;
    }
    const vk::Material* materialOf(PlayerCharacter& pc, const char* part) {
        // Looks parts up by object name, which stays the same when the material is swapped. The
        // result is null if the avatar has no such part.
        for (vk::MeshRenderer* r : pc.loadedAvatar->getComponentsInChildren<vk::MeshRenderer>())
            if (r->gameObject().name == part) return r->sharedMaterial();
        return nullptr;
    }

    // Each entry names both the child object and the material it starts with, so an unpainted part
    // still carries its own name.
    static constexpr const char* kParts[] = {"Vehicle_Hull", "WeaponParts_Gun", "Military_Uniform", "Skin"};
    std::map<std::string, vk::MaterialPtr> shared;
    MaterialSettings* settings = nullptr;
};

TEST_F(CamouflageWorld, EachSchemePaintsItsGroups) {
    using M = MaterialSettings::MATERIAL_TYPES_MILITARY;
    struct Row {
        M military, vehicle;
        const char* hull;      // expected material name, or null: unchanged
        const char* uniform;
    };
    // Either field alone paints both groups: GRAY as the vehicle scheme gives the uniform
    // GRAY_MILITARY too. The row with neither set comes last, so it also shows that the rows
    // before it left the shared originals as they were.
    const Row rows[] = {
        {M::GREEN, M::UNSET, "GREEN_VEHICLE", "GREEN_MILITARY"},
        {M::GRAY, M::UNSET, "GRAY_VEHICLE", "GRAY_MILITARY"},
        {M::BROWN, M::UNSET, "BROWN_VEHICLE", "BROWN_MILITARY"},
        {M::UNSET, M::GRAY, "GRAY_VEHICLE", "GRAY_MILITARY"},
        {M::UNSET, M::UNSET, "Vehicle_Hull", "Military_Uniform"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.hull) + " / " + row.uniform);
        PlayerCharacter& pc = character(row.military, row.vehicle);
        settings->initMaterials(pc);
        EXPECT_EQ(materialOf(pc, "Vehicle_Hull")->name, row.hull);
        EXPECT_EQ(materialOf(pc, "Military_Uniform")->name, row.uniform);
        EXPECT_EQ(materialOf(pc, "WeaponParts_Gun")->name, "WeaponParts_Gun") << "weapon parts keep their metal";
        EXPECT_EQ(materialOf(pc, "Skin")->name, "Skin");
    }
}

TEST_F(CamouflageWorld, EveryCharacterGetsItsOwnCopy) {
    using M = MaterialSettings::MATERIAL_TYPES_MILITARY;
    PlayerCharacter& a = character(M::GREEN, M::UNSET);
    PlayerCharacter& b = character(M::GREEN, M::UNSET);
    settings->initMaterials(a);
    settings->initMaterials(b);
    const vk::Material* ua = materialOf(a, "Military_Uniform");
    const vk::Material* ub = materialOf(b, "Military_Uniform");
    ASSERT_TRUE(ua && ub);
    EXPECT_NE(ua, ub);
    // The soldier must not hold the scheme's material itself either, or a change to him would
    // alter the scheme for whoever is painted next.
    EXPECT_NE(ua, settings->GREEN_MILITARY.get());
    EXPECT_EQ(ua->color, settings->GREEN_MILITARY->color);
    // materialOf hands out a const pointer; the cast lets the test repaint one soldier in place,
    // as a fade would. With a shared material, b would turn white as well instead of keeping the
    // scheme's red of 0.4.
    const_cast<vk::Material*>(ua)->color = vk::Color::white();
    EXPECT_EQ(ub->color, settings->GREEN_MILITARY->color) << "fading one soldier repainted another";
    EXPECT_NE(settings->GREEN_MILITARY->color, vk::Color::white()) << "the scheme itself was changed";
}

}  // namespace
