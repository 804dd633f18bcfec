// Two engines alive at once (a test inside a test's engine): each has a
// camera, a light, a mesh renderer, a falling ball, a playing speaker, a
// tween and its own input, and each engine's lists, queries and steps see
// only its own; the inner one going leaves the outer one whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio_test_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_submit.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_system.h"

using namespace vk;

namespace {

// Notes whether the A key reads as held in the frames of its own engine.
class KeyReader : public Component {
public:
    bool held = false;
    int frames = 0;
    void update() override {
        held = Input::getKey(KeyCode::A);
        ++frames;
    }
};

// One engine's things, all in its own scene.
struct Things {
    Camera* camera = nullptr;
    Light* light = nullptr;
    MeshRenderer* mesh = nullptr;
    Rigidbody* body = nullptr;
    SphereCollider* ball = nullptr;
    AudioSource* speaker = nullptr;
    GameObject* slider = nullptr;
    KeyReader* reader = nullptr;
    ScriptedInput* keys = nullptr;
    std::unique_ptr<InputSystem> input;
    Tween slide;
};

Things populate(Engine& engine) {
    Things t;
    Scene& s = engine.scene();
    GameObject& cam = s.createObject("Camera");
    cam.transform().setPosition(Vec3(0, 5, -20));
    cam.transform().lookAt(Vec3(0.0f));
    t.camera = cam.addComponent<Camera>();
    t.light = s.createObject("Sun").addComponent<Light>();
    t.light->type = LightType::Directional;
    GameObject& crate = s.createObject("Crate");
    t.mesh = crate.addComponent<MeshRenderer>();
    t.mesh->mesh = meshkit::box();
    GameObject& ball = s.createObject("Ball");
    ball.transform().setPosition(Vec3(0, 10, 0));
    t.ball = ball.addComponent<SphereCollider>();
    t.body = ball.addComponent<Rigidbody>();
    t.speaker = ball.addComponent<AudioSource>();
    t.speaker->clip = audio_test::clipOf(100.0);
    t.speaker->play();
    t.slider = &s.createObject("Slider");
    t.slide = tween::move(t.slider->transform(), Vec3(10, 0, 0), 1.0f);
    t.reader = s.createObject("Reader").addComponent<KeyReader>();
    auto backend = std::make_unique<ScriptedInput>();
    t.keys = backend.get();
    t.input = std::make_unique<InputSystem>(std::move(backend));
    t.input->attach(engine);
    return t;
}

// What one engine sees of what there is, each a number of things.
struct View {
    const char* what;
    std::function<size_t(Engine&)> count;
};

const View kViews[] = {
    {"cameras", [](Engine& e) { return Camera::allCameras(e.scene()).size(); }},
    {"lights", [](Engine& e) { return Light::all(e.scene()).size(); }},
    {"mesh renderers", [](Engine& e) { return MeshRenderer::all(e.scene()).size(); }},
    {"colliders near the origin",
     [](Engine& e) { return PhysicsWorld::find(e.scene())->overlapSphere(Vec3(0.0f), 100.0f).size(); }},
    {"playing sounds", [](Engine& e) { return AudioSystem::find(e.scene())->playingCount(); }},
    {"running tweens", [](Engine& e) { return e.findService<TweenSystem>()->activeCount(); }},
    {"drawn instances",
     [](Engine& e) {
         RenderFrame frame;
         RenderSubmit::build(*Camera::allCameras(e.scene()).front(), e.scene(), frame);
         return frame.instances.size();
     }},
};

void expectOwnThingsOnly(Engine& engine, const Things& own, const char* who) {
    SCOPED_TRACE(who);
    for (const View& v : kViews) EXPECT_EQ(v.count(engine), 1u) << v.what;
    EXPECT_EQ(Camera::allCameras(engine.scene()).front(), own.camera);
    EXPECT_EQ(MeshRenderer::all(engine.scene()).front(), own.mesh);
    EXPECT_EQ(PhysicsWorld::find(engine.scene())->overlapSphere(Vec3(0.0f), 100.0f).front(), own.ball);
    EXPECT_EQ(own.ball->attachedRigidbody(), own.body);
}

TEST(NestedEngines, EachSeesAndStepsOnlyItsOwn) {
    Engine outer;
    Things o = populate(outer);
    outer.runFrames(1);

    auto inner = std::make_unique<Engine>();
    ASSERT_EQ(Engine::current(), inner.get());
    Things i = populate(*inner);
    inner->runFrames(1);

    expectOwnThingsOnly(outer, o, "outer");
    expectOwnThingsOnly(*inner, i, "inner");
    EXPECT_EQ(Camera::main(), i.camera) << "the statics read the current engine";
    EXPECT_EQ(InputSystem::current(), i.input.get());
    EXPECT_NE(PhysicsWorld::find(outer.scene()), PhysicsWorld::find(inner->scene()));
    EXPECT_NE(AudioSystem::find(outer.scene()), AudioSystem::find(inner->scene()));

    // Stepping the inner engine moves only its ball and its tween, and
    // only its input is read there.
    const float outerBallY = o.body->position().y;
    const float outerSliderX = o.slider->transform().position().x;
    const int outerFrames = o.reader->frames;
    i.keys->pressKey(KeyCode::A);
    inner->runFrames(30);
    EXPECT_LT(i.body->position().y, 9.0f);
    EXPECT_GT(i.slider->transform().position().x, 1.0f);
    EXPECT_TRUE(i.reader->held);
    EXPECT_EQ(o.body->position().y, outerBallY);
    EXPECT_EQ(o.slider->transform().position().x, outerSliderX);
    EXPECT_EQ(o.reader->frames, outerFrames);

    // Stepping the outer one while the inner lives: it reads its own keys
    // (none held) and runs on its own clock.
    const float innerBallY = i.body->position().y;
    const double innerTime = Time::clock().time;
    outer.runFrames(10);
    EXPECT_LT(o.body->position().y, outerBallY);
    EXPECT_GT(o.slider->transform().position().x, outerSliderX);
    EXPECT_FALSE(o.reader->held);
    EXPECT_EQ(i.body->position().y, innerBallY);
    EXPECT_EQ(Time::clock().time, innerTime) << "the inner engine's clock stood still";
    EXPECT_EQ(Engine::current(), inner.get());

    i.input.reset();
    inner.reset();

    // The outer engine is whole: every list, query and step is as it was.
    ASSERT_EQ(Engine::current(), &outer);
    expectOwnThingsOnly(outer, o, "outer after the inner engine went");
    EXPECT_EQ(Camera::main(), o.camera);
    EXPECT_EQ(InputSystem::current(), o.input.get());
    const float before = o.body->position().y;
    o.keys->pressKey(KeyCode::A);
    outer.runFrames(60);
    EXPECT_LT(o.body->position().y, before);
    EXPECT_TRUE(o.reader->held);
    EXPECT_FALSE(o.slide.isActive()) << "the outer tween ran to its end";
    EXPECT_FLOAT_EQ(o.slider->transform().position().x, 10.0f);
    EXPECT_TRUE(o.speaker->isPlaying());
    o.input.reset();
}

TEST(NestedEngines, AnInnerEngineWithoutServicesReadsNothingOfTheOuters) {
    Engine outer;
    Things o = populate(outer);
    o.keys->pressKey(KeyCode::A);
    outer.runFrames(1);
    ui::UiSystem outerUi(outer);
    ASSERT_TRUE(Input::getKey(KeyCode::A));
    ASSERT_EQ(ui::UiSystem::current(), &outerUi);
    {
        Engine inner;
        EXPECT_EQ(Camera::main(), nullptr);
        EXPECT_TRUE(Camera::allCameras().empty());
        EXPECT_TRUE(MeshRenderer::all().empty());
        EXPECT_EQ(InputSystem::current(), nullptr);
        EXPECT_FALSE(Input::getKey(KeyCode::A));
        EXPECT_EQ(ui::UiSystem::current(), nullptr);
        EXPECT_EQ(AudioSystem::find(), nullptr);
        EXPECT_EQ(TweenSystem::find(), nullptr);
        EXPECT_EQ(PhysicsWorld::find(inner.scene()), nullptr);
        RaycastHit hit;
        EXPECT_FALSE(PhysicsWorld::current().raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit, 50.0f))
            << "the outer ball is not in the inner world";
    }
    EXPECT_EQ(Camera::main(), o.camera);
    EXPECT_TRUE(Input::getKey(KeyCode::A));
    EXPECT_EQ(ui::UiSystem::current(), &outerUi);
    o.input.reset();
}

// Objects made in the outer engine's scene while the inner one is current
// still join the outer engine's lists, world, audio and tweens.
TEST(NestedEngines, ThingsGoToTheirSceneEnginesNotTheCurrentOne) {
    Engine outer;
    Engine inner;
    ASSERT_EQ(Engine::current(), &inner);
    Things o = populate(outer);
    for (const View& v : kViews) {
        SCOPED_TRACE(v.what);
        EXPECT_EQ(v.count(outer), 1u);
    }
    EXPECT_EQ(inner.findService<PhysicsWorld>(), nullptr);
    EXPECT_EQ(inner.findService<AudioSystem>(), nullptr);
    EXPECT_EQ(inner.findService<TweenSystem>(), nullptr);
    EXPECT_EQ(inner.findService<RenderLists>(), nullptr);
    EXPECT_EQ(inner.findService<InputSystem>(), nullptr);
    o.input.reset();
}

}  // namespace
