// A soft round dot (white, alpha falling off to the rim) in the ImageStore,
// the default look of particles. Made on first use, and again after the
// store has been cleared.
#pragma once

#include "platform/image/image_store.h"

namespace vk {

ImageStore::Id softParticleImage();

}  // namespace vk
