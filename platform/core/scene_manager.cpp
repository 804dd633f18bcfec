/*
 * Keeps one table of scene builders, keyed by a case-insensitive form of the name, with the
 * spelling given at registration stored beside each builder. load() only checks the name and
 * passes the engine a request; build() looks the name up afresh and runs the builder into the
 * scene it is given. A scene unregistered in between therefore makes build() return false.
 */
#include "platform/core/scene_manager.h"

#include <map>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/name_key.h"
#include "platform/core/scene.h"
#include "platform/log.h"

namespace vk {

namespace {

struct Entry {
    std::string name;
    SceneManager::Builder builder;
};

std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> r;
    return r;
}

}  // namespace

void SceneManager::registerScene(std::string name, Builder builder) {
    // The key is taken first, since the next line moves name away.
    std::string key = detail::nameKey(name);
    registry()[key] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::unregisterScene(std::string_view name) { registry().erase(detail::nameKey(name)); }

bool SceneManager::hasScene(std::string_view name) { return registry().count(detail::nameKey(name)) != 0; }

std::string SceneManager::registeredName(std::string_view name) {
    auto it = registry().find(detail::nameKey(name));
    return it == registry().end() ? std::string{} : it->second.name;
}

void SceneManager::load(std::string_view name) {
    if (!hasScene(name)) {
        log::error("SceneManager: no scene named '{}'", name);
        return;
    }
    Engine::instance().requestSceneLoad(registeredName(name));
}

std::string SceneManager::activeScene() {
    Engine* e = Engine::current();
    return e ? e->scene().name() : std::string{};
}

Event<const std::string&>& SceneManager::sceneLoaded() { return Engine::instance().sceneLoaded(); }

bool SceneManager::build(std::string_view name, Scene& scene) {
    auto it = registry().find(detail::nameKey(name));
    if (it == registry().end()) return false;
    Builder builder = it->second.builder;  // the builder may register scenes
    // Declared before the call so that it ends after it, even when the builder throws: guarded
    // logs the exception and build still returns true.
    Scene::BuildScope scope(scene);
    if (builder) guarded("scene builder", [&] { builder(scene); });
    return true;
}

}  // namespace vk
