/*
 * Builds a 32 by 32 white dot whose alpha fades towards the rim and registers it under a fixed
 * name. The lookup by that name comes first, so the image is built again only when the store no
 * longer has it.
 */
#include "platform/render/particle_image.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {
constexpr const char* kName = "render/soft-particle";
constexpr int kSize = 32;
}  // namespace

ImageStore::Id softParticleImage() {
    ImageStore& store = ImageStore::global();
    ImageStore::Id id = store.find(kName);
    if (id != static_cast<ImageStore::Id>(-1)) return id;
    Image img;
    img.width = img.height = kSize;
    img.name = kName;
    img.rgba.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Smoothstep flattens the falloff at centre and rim: 0.5 stays 0.5, while 0.25 drops
            // to about 0.156.
            a = a * a * (3.0f - 2.0f * a);
            uint8_t* p = &img.rgba[static_cast<size_t>((y * kSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return store.add(std::move(img));
}

}  // namespace vk
