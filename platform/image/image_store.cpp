/*
 * Keeps images in a vector whose positions are their ids, with one counter stamping a new version
 * on each image stored. Clearing puts the white image back at position 0.
 */
#include "platform/image/image_store.h"

namespace vk {

ImageStore::ImageStore() { clear(); }

ImageStore& ImageStore::global() {
    static ImageStore s;
    return s;
}

void ImageStore::clear() {
    images_.clear();
    Image white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    // The counter is not reset, so the new white image never repeats an earlier version.
    white.version = nextVersion_++;
    white.name = "white";
    images_.push_back(std::move(white));
}

ImageStore::Id ImageStore::add(Image image) {
    image.version = nextVersion_++;
    images_.push_back(std::move(image));
    return static_cast<Id>(images_.size() - 1);
}

void ImageStore::update(Id id, Image image) {
    if (id >= images_.size()) return;
    image.version = nextVersion_++;
    if (image.name.empty()) image.name = images_[id].name;
    images_[id] = std::move(image);
}

// The pointer goes into the vector, so a later add() or clear() may invalidate it.
const Image* ImageStore::get(Id id) const { return id < images_.size() ? &images_[id] : nullptr; }

ImageStore::Id ImageStore::find(const std::string& name) const {
    for (size_t i = 0; i < images_.size(); ++i)
        if (images_[i].name == name) return static_cast<Id>(i);
    return static_cast<Id>(-1);
}

}  // namespace vk
