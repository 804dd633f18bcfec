/*
 * Builds a small scene of two planets with balls and crates on them, a particle fountain, a sign
 * and a button that kicks the loose bodies. registerSandboxScene hands `build` to the
 * SceneManager. The pieces meet through components: planets carry a SandboxPlanet with their
 * radius, loose bodies a SandboxPull, and both the run report and the button ask SandboxPull for
 * the nearest planet. World gravity is zero and each body has useGravity off.
 */
#include "content/scenes/sandbox.h"

#include <cmath>
#include <optional>
#include <vector>
#include <string>

#include <glm/geometric.hpp>

#include "content/sandbox_pull.h"
#include "platform/core/run_report.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/world_text.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using vk::Color;
using vk::Vec2;
using vk::Vec3;

// A cheap, stable value in 0..1 for a direction: gives terrain its patches.
float patch(const Vec3& d) {
    // Each sine lies in -1..1 and so does their product, which the next line maps to 0..1. The
    // direction (1, 0, 0) gives a product of about 0.065, so 0.53. Nothing random goes in, so the
    // patches are the same on every run.
    float v = std::sin(d.x * 5.1f + 1.3f) * std::sin(d.y * 4.3f + 0.7f) * std::sin(d.z * 4.7f + 2.1f);
    return v * 0.5f + 0.5f;
}

// The callers here pass white because their colours are already in the mesh.
vk::MeshRenderer* addMesh(vk::GameObject& go, vk::MeshPtr mesh, const Color& color) {
    auto* r = go.addComponent<vk::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(vk::makeMaterial(go.name, color));
    return r;
}

// One radius feeds the mesh, the collider and the SandboxPlanet; they must agree, or bodies would
// rest above or below the ground that is drawn.
void planet(vk::Scene& scene, const char* name, const Vec3& at, float radius, const Color& low, const Color& high,
            const Color& cap) {
    vk::GameObject& go = scene.createObject(name);
    go.setLayer(9);
    go.transform().setPosition(at);
    vk::MeshPtr mesh = vk::meshkit::icosphere(radius, 3);
    vk::meshkit::paintFaces(*mesh, [&](const vk::meshkit::FaceInfo& f) {
        Vec3 d = glm::normalize(f.centroid);
        // A Y part beyond 0.86 either way means within about 31 degrees of a pole. Elsewhere the
        // patch value picks the colour: above 0.62 `high`, below 0.3 a `low` darkened to 85
        // percent, otherwise plain `low`, as for 0.53.
        if (std::abs(d.y) > 0.86f) return cap;
        float t = patch(d);
        return t > 0.62f ? high : t < 0.3f ? Color{low.r * 0.85f, low.g * 0.85f, low.b * 0.85f, 1.0f} : low;
    });
    addMesh(go, mesh, Color::white());
    go.addComponent<vk::SphereCollider>()->setRadius(radius);
    go.addComponent<SandboxPlanet>()->radius = radius;
}

// The red ball stands in for a player in the run report, so a headless
// report of the sandbox shows a body that the kick button moves.
class SandboxReporter : public vk::Component {
public:
    // The source captures `this`, so the token has to be kept and given back in onDisable; a
    // source left behind could call into a component that is gone.
    void onEnable() override {
        token_ = vk::ReportSources::addPlayerSource([this] { return describe(); });
    }
    void onDisable() override { vk::ReportSources::remove(token_); }

private:
    // Without a planet in the scene, the planet index, radius and distance keep the report's
    // defaults. The index is the nearest planet's position in the scene's search result, not a
    // number the planet holds itself.
    std::optional<vk::PlayerReport> describe() const {
        vk::PlayerReport p;
        p.characterType = "NONE";
        p.isAlive = true;
        p.position = transform().position();
        SandboxPlanet* nearest = SandboxPull::nearestPlanet(gameObject().scene(), p.position);
        std::vector<SandboxPlanet*> planets = gameObject().scene().findObjectsOfType<SandboxPlanet>();
        for (size_t i = 0; i < planets.size(); ++i)
            if (planets[i] == nearest) p.planet = static_cast<int>(i);
        if (nearest) {
            p.planetRadius = nearest->radius;
            p.distanceFromCentre = glm::distance(p.position, nearest->transform().position());
        }
        return p;
    }
    int token_ = 0;
};

// A point on a planet's surface, lifted by `lift`, in the direction `dir`.
Vec3 onSurface(const Vec3& centre, float radius, const Vec3& dir, float lift) {
    // `dir` may have any length but zero, which cannot be normalised. With radius 3.6 and lift
    // 0.36 the point lies 3.96 from the centre.
    return centre + glm::normalize(dir) * (radius + lift);
}

vk::GameObject& ball(vk::Scene& scene, const std::string& name, const Vec3& pos, const Vec3& velocity,
                     const Color& color) {
    constexpr float kRadius = 0.35f;
    vk::GameObject& go = scene.createObject(name);
    go.transform().setPosition(pos);
    vk::MeshPtr mesh = vk::meshkit::icosphere(kRadius, 1);
    Color dark{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 1.0f};
    // Every other face is darker, which makes the spin of a rolling ball visible.
    vk::meshkit::paintFaces(*mesh, [&](const vk::meshkit::FaceInfo& f) { return f.index % 2 ? color : dark; });
    addMesh(go, mesh, Color::white());
    go.addComponent<vk::SphereCollider>()->setRadius(kRadius);
    auto* rb = go.addComponent<vk::Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0.2f;
    rb->setVelocity(velocity);
    go.addComponent<SandboxPull>();
    return go;
}

void crate(vk::Scene& scene, const std::string& name, const Vec3& centre, float radius, const Vec3& dir) {
    constexpr float kSize = 0.7f;
    vk::GameObject& go = scene.createObject(name);
    go.setLayer(8);
    Vec3 up = glm::normalize(dir);
    // Half the edge puts the bottom face at the surface and 0.02 keeps it from starting in
    // contact: on the planet of radius 3.6 the centre lies 3.6 + 0.35 + 0.02 = 3.97 out.
    go.transform().setPosition(onSurface(centre, radius, up, kSize * 0.5f + 0.02f));
    go.transform().setRotation(vk::math::fromToRotation(vk::math::kUp, up));
    addMesh(go,
            vk::meshkit::box(Vec3(kSize), {vk::hexColor(0xb7823f), vk::hexColor(0x9a6a30), vk::hexColor(0xd29a52),
                                            vk::hexColor(0x7d5426), vk::hexColor(0xc08a45), vk::hexColor(0xa57336)}),
            Color::white());
    go.addComponent<vk::BoxCollider>()->setSize(Vec3(kSize));
    auto* rb = go.addComponent<vk::Rigidbody>();
    rb->useGravity = false;
    rb->setMass(2.0f);
    go.addComponent<SandboxPull>();
}

void sparkles(vk::Scene& scene, const Vec3& at, const Vec3& up) {
    vk::GameObject& go = scene.createObject("Sparkles");
    go.transform().setPosition(at);
    // Points the emitter's forward axis along `up`; the second argument only settles the roll and
    // must not be parallel to it.
    go.transform().setRotation(vk::math::lookRotation(up, vk::math::kForward));
    auto* ps = go.addComponent<vk::ParticleSystem>();
    ps->startLifetime = {0.8f, 1.6f};
    ps->startSpeed = {1.5f, 3.0f};
    ps->startSize = {0.25f, 0.5f};
    ps->startColor = vk::hexColor(0xffb830);
    ps->shape.angle = 20.0f;
    ps->shape.radius = 0.15f;
    // The pull runs against `up`, not down the world's Y axis, so particles fall back to the
    // planet. One leaving straight up at 3 loses 4 a second and turns after 0.75 s, within even
    // the shortest life of 0.8 s.
    ps->gravity = -up * 4.0f;
    ps->gravityModifier = 1.0f;
    // At 70 a second and a life of at most 1.6 s, about 112 particles can be alive at once. The 2
    // s simulated at the end outlasts that life, so the number has settled by then.
    ps->emission.rateOverTime = 70.0f;
    ps->simulationSpace = vk::ParticleSimulationSpace::World;
    ps->colorOverLifetime = {true, Color::white(), {1.0f, 0.35f, 0.15f, 0.0f}};
    ps->sizeOverLifetime = {true, 1.0f, 0.3f};
    auto mat = vk::makeMaterial("Sparkle", Color::white());
    mat->blend = vk::BlendMode::Transparent;
    mat->unlit = true;
    ps->setSharedMaterial(mat);
    // Fill the fountain at once instead of letting it grow on screen.
    ps->simulate(2.0f);
}

// Both anchors on one point make `size` the true size, and a pivot equal to the anchor measures
// `pos` between matching points: anchor (0, 1) with (32, -24) puts the top left corner 32 right of
// and 24 below the parent's.
vk::GameObject& uiRect(vk::Scene& scene, vk::GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    vk::GameObject& go = scene.createObject(name, &parent.transform());
    auto* rt = go.addComponent<vk::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

void overlay(vk::Scene& scene) {
    vk::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<vk::ui::RectTransform>();
    canvas.addComponent<vk::ui::Canvas>();
    auto* scaler = canvas.addComponent<vk::ui::CanvasScaler>();
    scaler->referenceResolution = {1280.0f, 720.0f};
    scaler->matchWidthOrHeight = 0.5f;

    vk::GameObject& title = uiRect(scene, canvas, "Title", {0.0f, 1.0f}, {32.0f, -24.0f}, {700.0f, 60.0f});
    auto* text = title.addComponent<vk::ui::Text>();
    text->text = "Vantorak <color=#ffd24a>sandbox</color>";
    text->fontSize = 40.0f;
    text->bold = true;
    text->color = Color::white();

    vk::GameObject& hint = uiRect(scene, canvas, "Hint", {0.0f, 1.0f}, {34.0f, -80.0f}, {700.0f, 30.0f});
    auto* hintText = hint.addComponent<vk::ui::Text>();
    hintText->text = "Two planets, their pull, and whatever rolls on them";
    hintText->fontSize = 20.0f;
    hintText->color = {1.0f, 1.0f, 1.0f, 0.85f};

    vk::GameObject& button = uiRect(scene, canvas, "KickButton", {0.0f, 0.0f}, {32.0f, 32.0f}, {240.0f, 64.0f});
    auto* bg = button.addComponent<vk::ui::Image>();
    bg->color = {0.12f, 0.16f, 0.22f, 0.85f};
    auto* b = button.addComponent<vk::ui::Button>();
    b->targetGraphic = bg;
    // The handler runs after this function has returned, so it holds a pointer to the scene and
    // looks the bodies up at each click.
    vk::Scene* s = &scene;
    b->onClick.add([s] {
        for (SandboxPull* pull : s->findObjectsOfType<SandboxPull>()) {
            auto* rb = pull->getComponent<vk::Rigidbody>();
            SandboxPlanet* planet = SandboxPull::nearestPlanet(*s, rb ? rb->position() : Vec3(0.0f));
            if (!rb || !planet) continue;
            Vec3 up = vk::math::normalizeSafe(rb->position() - planet->transform().position());
            // The sideways part is at right angles to `up`, so 4 and 3 add a speed of 5. On top of
            // a planet, (0, 1, 0) crossed with +X is -Z and the change is (0, 4, -3).
            // VelocityChange ignores mass, so the crates, which carry a SandboxPull too, get the
            // same kick as the lighter or heavier balls.
            rb->addForce(up * 4.0f + vk::math::normalizeSafe(glm::cross(up, vk::math::kRight)) * 3.0f,
                         vk::ForceMode::VelocityChange);
        }
    });
    vk::GameObject& label = uiRect(scene, button, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 64.0f});
    auto* lt = label.addComponent<vk::ui::Text>();
    lt->text = "Kick the balls";
    lt->fontSize = 26.0f;
    lt->alignment = vk::ui::TextAnchor::MiddleCenter;
    lt->color = Color::white();
}

void build(vk::Scene& scene) {
    if (vk::PhysicsWorld* world = vk::PhysicsWorld::of(scene)) world->setGravity(Vec3(0.0f));
    vk::RenderSettings& rs = vk::RenderSettings::current();
    rs.ambientLight = {0.38f, 0.42f, 0.52f, 1.0f};
    rs.shadowDistance = 45.0f;

    vk::GameObject& camGo = scene.createObject("Main Camera");
    camGo.tag = "MainCamera";
    camGo.transform().setPosition({0.0f, 5.5f, -17.0f});
    camGo.transform().lookAt({0.0f, 0.3f, 0.0f});
    auto* cam = camGo.addComponent<vk::Camera>();
    cam->fieldOfView = 50.0f;
    cam->backgroundColor = vk::hexColor(0x8cc3ec);
    cam->farClipPlane = 200.0f;

    vk::GameObject& sunGo = scene.createObject("Sun");
    sunGo.transform().setForward(glm::normalize(Vec3(0.55f, -0.75f, 0.45f)));
    auto* sun = sunGo.addComponent<vk::Light>();
    sun->type = vk::LightType::Directional;
    sun->color = vk::hexColor(0xfff1d8);
    sun->intensity = 1.05f;
    sun->shadows = vk::LightShadows::Soft;
    sun->shadowStrength = 0.8f;

    // The centres are about 9.5 apart and the radii add up to 6.0, which leaves a gap of about 3.5
    // between the planets.
    const Vec3 greenAt{-4.5f, 0.0f, 0.0f};
    const float greenR = 3.6f;
    const Vec3 sandAt{4.6f, 1.2f, 2.5f};
    const float sandR = 2.4f;
    planet(scene, "Verdant", greenAt, greenR, vk::hexColor(0x4f9a4a), vk::hexColor(0x78b85a), vk::hexColor(0xeef4f6));
    planet(scene, "Dune", sandAt, sandR, vk::hexColor(0xd99a4e), vk::hexColor(0xe8b56a), vk::hexColor(0xb8693a));

    // A lift of 0.36 against a ball radius of 0.35 starts this ball, like the other three, 0.01
    // clear of the ground.
    vk::GameObject& first = ball(scene, "Ball Red", onSurface(greenAt, greenR, {0.3f, 1.0f, -0.4f}, 0.36f),
                                 {2.5f, 0.0f, 1.0f}, vk::hexColor(0xe04a3f));
    first.addComponent<SandboxReporter>();
    auto* trail = first.addComponent<vk::TrailRenderer>();
    trail->time = 1.2f;
    trail->startWidth = 0.3f;
    trail->startColor = {1.0f, 0.9f, 0.8f, 0.8f};
    ball(scene, "Ball Blue", onSurface(greenAt, greenR, {-0.6f, 0.7f, -0.6f}, 0.36f), {0.0f, 0.0f, 2.0f},
         vk::hexColor(0x3f7fe0));
    ball(scene, "Ball Yellow", onSurface(sandAt, sandR, {-0.3f, 1.0f, -0.5f}, 0.36f), {0.0f, 0.5f, 1.8f},
         vk::hexColor(0xf2c641));
    ball(scene, "Ball White", onSurface(greenAt, greenR, {0.8f, 0.3f, -0.6f}, 0.36f), {0.0f, 2.2f, 0.0f},
         vk::hexColor(0xf4f4f4));

    crate(scene, "Crate A", greenAt, greenR, {0.1f, 1.0f, -0.3f});
    crate(scene, "Crate B", greenAt, greenR, {-0.5f, 0.6f, -0.8f});
    crate(scene, "Crate C", sandAt, sandR, {0.5f, 0.8f, -0.6f});

    // Normalised once and used for both place and direction, so the fountain stands at right
    // angles to the ground.
    Vec3 fountainUp = glm::normalize(Vec3(0.2f, 1.0f, -0.2f));
    sparkles(scene, onSurface(sandAt, sandR, fountainUp, 0.0f), fountainUp);

    vk::GameObject& sign = scene.createObject("Sign");
    // Measured from the planet's centre: 3.6 + 1.4 puts the sign 5.0 up, 1.4 above the top.
    sign.transform().setPosition(greenAt + Vec3(0.0f, greenR + 1.4f, 0.0f));
    auto* wt = sign.addComponent<vk::WorldText>();
    wt->text = "VERDANT";
    wt->characterSize = 0.7f;
    wt->bold = true;
    wt->color = vk::hexColor(0xffffff);

    overlay(scene);
}

}  // namespace

void registerSandboxScene() { vk::SceneManager::registerScene(kSandboxScene, build); }
