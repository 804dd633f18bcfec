// vantorak-save: looks into save files and writes them.
//   vantorak-save show FILE    prints the record as JSON
//   vantorak-save write FILE   reads that JSON on standard input and writes FILE
// A bad file, bad JSON or wrong usage gives a message on stderr and a non-zero
// exit; FILE is only ever replaced whole, never left half-written, and never
// with a record that would not load. FILE must be a regular file (or a link
// to one, which stays a link); a FIFO or a device is neither read nor replaced.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/PlayerData.h"
#include "game/PlayerDataJson.h"
#include "game/PlayerDataSerializer.h"
#include "platform/durable_file.h"
#include "platform/nrbf/nrbf.h"
#include "platform/paths.h"
#include "platform/settings.h"

namespace {

constexpr const char* kUsage =
    "usage: vantorak-save show FILE\n"
    "       vantorak-save write FILE < record.json\n"
    "\n"
    "  show   print the save file's record as JSON\n"
    "  write  read the record as JSON on standard input and write the save file\n"
    "\n"
    "The assembly name recorded in written files is the save.assemblyName setting\n"
    "(settings.json in the config folder, or VANTORAK_SAVE_ASSEMBLYNAME).\n";

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

int usageError(const std::string& message) {
    std::cerr << "vantorak-save: " << message << "\n" << kUsage;
    return kBadUsage;
}

int failure(const std::string& file, const std::string& message) {
    std::cerr << "vantorak-save: " << file << ": " << message << "\n";
    return kFailed;
}

int show(const std::string& file) {
    std::string error;
    const auto bytes = vk::readWholeFile(file, &error);
    if (!bytes) return failure(file, error);
    std::string text;
    try {
        const auto data = save::deserialize(*bytes);
        text = save::toJson(*data).dump(2);
    } catch (const vk::nrbf::Error& e) {
        return failure(file, std::string("not a readable save file: ") + e.what());
    } catch (const save::FormatError& e) {
        return failure(file, std::string("not a player record: ") + e.what());
    } catch (const std::exception& e) {
        return failure(file, e.what());
    }
    text.push_back('\n');
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        return failure("stdout", "write failed");
    }
    return 0;
}

int write(const std::string& file) {
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (std::cin.bad()) return failure("stdin", "read failed");
    PlayerData data;
    try {
        data = save::fromJson(nlohmann::ordered_json::parse(input));
    } catch (const nlohmann::json::parse_error& e) {
        return failure("stdin", std::string("bad JSON: ") + e.what());
    } catch (const std::exception& e) {
        return failure("stdin", e.what());
    }
    std::vector<uint8_t> bytes;
    try {
        save::serialize(data, bytes, save::assemblyName());
    } catch (const std::exception& e) {
        return failure(file, e.what());
    }
    // A record our own reader refuses is never written: parse it back first.
    try {
        save::deserialize(bytes);
    } catch (const std::exception& e) {
        return failure(file, std::string("the record would not load, nothing was written: ") + e.what());
    }
    const vk::WriteResult result = vk::writeFileDurably(file, bytes);
    if (!result) return failure(file, result.error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 3) return usageError(argc < 2 ? "no command given" : "expected a command and a FILE");
    const std::string_view command = argv[1];
    const std::string file = argv[2];
    if (file.empty()) return usageError("FILE is empty");
    vk::Settings::global().loadFile(vk::paths::configDir() / "settings.json");
    if (command == "show") return show(file);
    if (command == "write") return write(file);
    return usageError("unknown command '" + std::string(command) + "'");
}
