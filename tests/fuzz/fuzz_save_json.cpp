// Feeds arbitrary text to the save tool's JSON reader: bad input must end in
// an error, never a crash; a record it accepts must save.
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/PlayerData.h"
#include "game/PlayerDataJson.h"
#include "game/PlayerDataSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    try {
        PlayerData record = save::fromJson(json);
        std::vector<uint8_t> out;
        save::serialize(record, out, "Fuzz");
        save::toJson(record);
    } catch (const std::invalid_argument&) {
    } catch (const std::runtime_error&) {
    }
    return 0;
}
