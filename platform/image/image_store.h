// CPU-side images shared between the subsystems that make pixels (the font
// atlas, sprites, procedural textures) and the renderer that uploads them.
// Each image has a stable id and a version that grows whenever its pixels
// change, so the renderer re-uploads only what changed. Id 0 is a 1x1 white
// image (untextured quads).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows bottom to top
    uint64_t version = 0;
    std::string name;
};

class ImageStore {
public:
    static ImageStore& global();

    using Id = uint32_t;
    static constexpr Id kWhite = 0;

    Id add(Image image);
    // Replaces the pixels of an image (bumps its version).
    void update(Id id, Image image);
    // Null for an unknown id.
    const Image* get(Id id) const;
    // The id of the image added under `name`, or -1 as unsigned when none.
    Id find(const std::string& name) const;
    size_t size() const { return images_.size(); }
    void clear();

private:
    ImageStore();
    std::vector<Image> images_;
    uint64_t nextVersion_ = 1;
};

}  // namespace vk
