// Lower-cased keys for the registries that compare names without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace vk::detail {

inline std::string nameKey(std::string_view name) {
    std::string key(name);
    for (char& ch : key)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return key;
}

}  // namespace vk::detail
