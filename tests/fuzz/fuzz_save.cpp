// Feeds arbitrary bytes to the whole save-file load: the binary reader and the
// typed mapping onto the player record. Anything but a clean record or one of
// the two documented errors is a fault.
#include "game/PlayerData.h"
#include "game/PlayerDataSerializer.h"
#include "platform/nrbf/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto record = save::deserialize({data, size});
        // A record that loads must save again.
        std::vector<uint8_t> out;
        save::serialize(*record, out, "Fuzz");
    } catch (const vk::nrbf::Error&) {
    } catch (const save::FormatError&) {
    }
    return 0;
}
