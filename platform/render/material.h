// Material: how a surface is shaded. A main colour ("_Color"), an emission
// colour ("_EmissionColor") added after lighting, and a main texture
// ("_MainTex") from the ImageStore with offset and scale. Vertex colours are
// multiplied in, which is how the flat-shaded procedural meshes get their
// palette. Materials are shared (std::shared_ptr): changing one changes
// every renderer that uses it, as the game expects of shared materials.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/image/image_store.h"
#include "platform/render/color.h"

namespace vk {

enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    explicit Material(std::string name = "Material", Color color = Color::white());
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    Color color = Color::white();
    Color emissionColor = Color::black();
    ImageStore::Id mainTexture = ImageStore::kWhite;
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    // Draw order among transparent things: higher draws later.
    int renderQueue = 2000;

    // Property access by the shader names the game uses. Unknown names are
    // ignored (getters return white / zero).
    void setColor(std::string_view property, const Color& c);
    Color getColor(std::string_view property) const;
    void setTextureOffset(std::string_view property, const Vec2& offset);
    void setTextureScale(std::string_view property, const Vec2& scale);

    // Stable per instance; batches are keyed by it.
    uint64_t id() const { return id_; }
    bool transparent() const { return blend != BlendMode::Opaque; }

private:
    uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), color);
}

}  // namespace vk
