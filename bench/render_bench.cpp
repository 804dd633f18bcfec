// The renderer's CPU side for one camera: culling, sorting, batching and
// building the instance buffer for 2,000 objects that share 10 meshes and
// 10 materials, with a shadowed sun (so the shadow casters are batched too).
// No GL context is involved.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_frame.h"
#include "platform/render/render_submit.h"

namespace {

void RenderSubmit(benchmark::State& state) {
    vk::Engine engine;
    vk::Scene& scene = engine.scene();
    std::vector<vk::MeshPtr> meshes;
    std::vector<vk::MaterialPtr> materials;
    for (int i = 0; i < 10; ++i) {
        switch (i % 5) {
        case 0: meshes.push_back(vk::meshkit::box()); break;
        case 1: meshes.push_back(vk::meshkit::icosphere(0.5f, 1)); break;
        case 2: meshes.push_back(vk::meshkit::cylinder(0.4f, 1.0f, 12)); break;
        case 3: meshes.push_back(vk::meshkit::cone(0.5f, 1.0f, 12)); break;
        default: meshes.push_back(vk::meshkit::capsule(0.3f, 1.0f, 10)); break;
        }
        materials.push_back(vk::makeMaterial("M", vk::rgb(0.1f * static_cast<float>(i), 0.5f, 0.5f)));
    }
    vk::GameObject& camGo = scene.createObject("Camera");
    camGo.transform().setPosition({0.0f, 30.0f, -60.0f});
    camGo.transform().lookAt({0.0f, 0.0f, 0.0f});
    vk::Camera* cam = camGo.addComponent<vk::Camera>();
    vk::GameObject& sunGo = scene.createObject("Sun");
    sunGo.transform().setForward({0.4f, -1.0f, 0.3f});
    auto* sun = sunGo.addComponent<vk::Light>();
    sun->type = vk::LightType::Directional;
    sun->shadows = vk::LightShadows::Soft;
    // A 50 x 40 field; the camera sees most of it, the far corners fall outside.
    for (int i = 0; i < 2000; ++i) {
        vk::GameObject& go = scene.createObject("Thing");
        go.transform().setPosition({static_cast<float>(i % 50) * 2.0f - 50.0f, 0.0f, static_cast<float>(i / 50) * 2.0f - 40.0f});
        go.transform().setEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        auto* r = go.addComponent<vk::MeshRenderer>();
        r->mesh = meshes[static_cast<size_t>(i % 10)];
        r->setMaterial(materials[static_cast<size_t>((i / 10) % 10)]);
    }
    vk::RenderFrame frame;
    for (auto _ : state) {
        vk::RenderSubmit::build(*cam, scene, frame);
        benchmark::DoNotOptimize(frame.instances.data());
    }
    state.counters["draw_calls"] = frame.drawCalls();
    state.counters["instances"] = static_cast<double>(frame.instances.size());
}

}  // namespace

BENCHMARK(RenderSubmit)->Name("RenderSubmit")->Unit(benchmark::kMicrosecond);
