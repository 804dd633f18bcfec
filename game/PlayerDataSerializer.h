// The save file's typed mapping: a PlayerData graph to and from MS-NRBF bytes,
// class for class and member for member as the runtime's binary formatter
// writes the record classes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct PlayerData;
namespace vk::nrbf { struct Graph; }

namespace save {

// The stream is valid MS-NRBF but not a PlayerData record as the game knows it
// (wrong root class, a member of the wrong type, a null where a record must be).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Vantorak, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null" unless the
// save.assemblyName setting says otherwise.
std::string assemblyName();

void toGraph(const PlayerData& data, vk::nrbf::Graph& out, std::string_view assembly);
// Appends the serialised record to `out`. A record the reader would refuse
// (a string or list over its limits, text that is not UTF-8) raises
// vk::nrbf::LimitError naming the field, and `out` is left as it was.
void serialize(const PlayerData& data, std::vector<uint8_t>& out, std::string_view assembly);
std::vector<uint8_t> serialize(const PlayerData& data);

// Throws vk::nrbf::Error for a broken stream and save::FormatError for a stream
// that is not a PlayerData record. Any assembly name is accepted. A load holds
// at most vk::nrbf::memoryBound() of the record's size in heap, graph and
// record together.
std::shared_ptr<PlayerData> fromGraph(const vk::nrbf::Graph& graph);
// Same, refusing (FormatError) a record that needs more than `memory` bytes of
// heap on top of the graph.
std::shared_ptr<PlayerData> fromGraph(const vk::nrbf::Graph& graph, size_t memory);
std::shared_ptr<PlayerData> deserialize(std::span<const uint8_t> bytes);

}  // namespace save
