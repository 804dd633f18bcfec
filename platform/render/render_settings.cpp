/*
 * Holds the one process-wide settings object, built on first use.
 */
#include "platform/render/render_settings.h"

namespace vk {

RenderSettings& RenderSettings::current() {
    static RenderSettings s;
    return s;
}

}  // namespace vk
