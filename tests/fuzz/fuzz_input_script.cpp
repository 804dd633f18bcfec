// Feeds arbitrary text to the recorded-input parser; what it accepts must
// write back to text that parses to the same script.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = vk::InputScript::fromText(text);
    if (!script) return 0;
    auto again = vk::InputScript::fromText(script->toText());
    if (!again || !(again->steps == script->steps) || again->frames != script->frames) {
        std::fprintf(stderr, "an accepted script does not survive writing it out\n");
        std::abort();
    }
    return 0;
}
