/*
 * Builds a mesh on the first request for its name and keeps it until the program ends; make runs
 * only on a miss.
 */
#include "content/prefabs/mesh_cache.h"

#include <map>
#include <utility>

vk::MeshPtr cachedMesh(std::string_view family, const std::string& key, const std::function<vk::MeshPtr()>& make) {
    static std::map<std::pair<std::string, std::string>, vk::MeshPtr> meshes;
    auto name = std::make_pair(std::string(family), key);
    auto it = meshes.find(name);
    if (it == meshes.end()) it = meshes.emplace(std::move(name), make()).first;
    return it->second;
}
