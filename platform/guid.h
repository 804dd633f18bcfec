// Random GUIDs in the 36-character hyphenated text form (version 4).
#pragma once

#include <string>
#include <string_view>

namespace vk {

std::string newGuid();
bool isGuidText(std::string_view s);

}  // namespace vk
