/*
 * Turns resource paths into object hierarchies and file paths. Builders sit in one process-wide
 * map under lower-cased keys; both instantiate overloads run theirs through build() inside a
 * BuildScope, so component callbacks wait until the hierarchy is complete. File lookups join the
 * assets folder with the path and, if that exact name does not exist, walk down one folder at a
 * time ignoring case.
 */
#include "platform/core/resources.h"

#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/name_key.h"
#include "platform/core/platform_backend.h"
#include "platform/core/scene.h"
#include "platform/log.h"

namespace vk {

namespace {

struct State {
    std::map<std::string, Resources::Builder> templates;
    std::set<std::string> reportedMissing;
    std::filesystem::path assetsOverride;
};

// Constructed on first use, so templates can be registered from static initialisers in other
// source files.
State& state() {
    static State s;
    return s;
}

// Finds `name` in `dir`, exactly or else differing only in case.
std::filesystem::path matchEntry(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    std::filesystem::path exact = dir / name;
    if (std::filesystem::exists(exact, ec)) return exact;
    std::string key = detail::nameKey(name);
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (detail::nameKey(entry.path().filename().string()) == key) return entry.path();
    }
    return {};
}

GameObject* build(std::string_view path, Scene& scene) {
    State& s = state();
    std::string key = detail::nameKey(path);
    auto it = s.templates.find(key);
    if (it == s.templates.end()) {
        if (s.reportedMissing.insert(key).second) log::error("Resources: no template at path '{}'", path);
        return nullptr;
    }
    // A copy, because a builder that registers or unregisters its own path while running would
    // otherwise destroy the function being executed.
    Resources::Builder builder = it->second;
    GameObject* root = nullptr;
    guarded("template builder", [&] { root = builder ? builder(scene) : nullptr; });
    if (!root) log::error("Resources: template '{}' built nothing", path);
    return root;
}

}  // namespace

void Resources::registerTemplate(std::string path, Builder builder) {
    std::string key = detail::nameKey(path);
    state().templates[key] = std::move(builder);
    // Forgetting the earlier report means the path is logged again if it is unregistered and then
    // asked for.
    state().reportedMissing.erase(key);
}

void Resources::unregisterTemplate(std::string_view path) { state().templates.erase(detail::nameKey(path)); }

bool Resources::hasTemplate(std::string_view path) { return state().templates.count(detail::nameKey(path)) != 0; }

Ref<GameObject> Resources::instantiate(std::string_view path) {
    Scene& scene = Engine::instance().scene();
    Scene::BuildScope scope(scene);
    return Ref<GameObject>(build(path, scene));
}

Ref<GameObject> Resources::instantiate(std::string_view path, const Vec3& position, const Quat& rotation,
                                       Transform* parent) {
    Scene& scene = Engine::instance().scene();
    Ref<GameObject> result;
    {
        // Placed before the scope ends, so awake already sees where it is.
        Scene::BuildScope scope(scene);
        GameObject* root = build(path, scene);
        if (!root) return {};
        if (parent) root->transform().setParent(parent, false);
        root->transform().setPositionAndRotation(position, rotation);
        result = Ref<GameObject>(root);
    }
    // A Ref rather than the pointer: awake and onEnable have run by now and may have destroyed the
    // root.
    return result;
}

std::filesystem::path Resources::assetsFolder() {
    const State& s = state();
    if (!s.assetsOverride.empty()) return s.assetsOverride;
    if (Engine* e = Engine::current()) return e->backend().assetsFolder();
    return "assets";
}

void Resources::setAssetsFolder(std::filesystem::path folder) { state().assetsOverride = std::move(folder); }

std::filesystem::path Resources::assetPath(std::string_view path, std::string_view extension) {
    std::filesystem::path root = assetsFolder();
    std::filesystem::path exact = root / (std::string(path) + std::string(extension));
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) return exact;

    std::filesystem::path at = root;
    // Dropping any leading slash keeps the walk under the assets folder. "Sound/2D/Tap.wav" is
    // matched as Sound, then 2D, then Tap.wav, each inside the folder found before it.
    std::filesystem::path rel = std::filesystem::path(std::string(path) + std::string(extension)).relative_path();
    for (const auto& part : rel) {
        at = matchEntry(at, part.string());
        // The path as asked for, although nothing is there, so the result is never empty because
        // of a missing file.
        if (at.empty()) return exact;
    }
    return at;
}

}  // namespace vk
