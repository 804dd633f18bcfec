// Meshes that templates build once and share with every instance of a kind,
// so that the many objects of one kind draw in one instanced call per mesh.
// Each template family keeps its own names: the same key in two families is
// two meshes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/render/mesh.h"

vk::MeshPtr cachedMesh(std::string_view family, const std::string& key, const std::function<vk::MeshPtr()>& make);
