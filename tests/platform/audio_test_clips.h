// Clips and files for the audio tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace audio_test {

// A mono clip of exactly `seconds` (1000 frames a second, so lengths are exact).
inline std::shared_ptr<vk::AudioClip> clipOf(double seconds, const std::string& name = "test") {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 1000.0 + 0.5), 1000);
    return vk::AudioClip::fromSamples(name, std::move(samples), 1, 1000);
}

inline void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}

inline void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xffff));
    put16(s, static_cast<uint16_t>(v >> 16));
}

// A canonical 16-bit PCM WAV file, written by hand so the decoder is checked
// against the format rather than against itself.
inline void writeWav(const std::filesystem::path& file, int channels, int rate, int frames) {
    std::string data;
    for (int i = 0; i < frames * channels; ++i) put16(data, static_cast<uint16_t>((i * 37) & 0x7fff));
    std::string s = "RIFF";
    put32(s, static_cast<uint32_t>(36 + data.size()));
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, static_cast<uint16_t>(channels));
    put32(s, static_cast<uint32_t>(rate));
    put32(s, static_cast<uint32_t>(rate * channels * 2));
    put16(s, static_cast<uint16_t>(channels * 2));
    put16(s, 16);
    s += "data";
    put32(s, static_cast<uint32_t>(data.size()));
    s += data;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << s;
}

}  // namespace audio_test
