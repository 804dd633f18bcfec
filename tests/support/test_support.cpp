/*
 * Gives tests a throwaway folder, a record of the log lines written meanwhile, and a file's
 * contents as a string. The log record and its sink share one locked block, so lines may arrive
 * from other threads.
 */
#include "support/test_support.h"

#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() / ("vantorak-test-" + std::to_string(rd()));
        // False means the folder already exists, so the loop draws another number; other failures
        // throw.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

struct LogCapture::Shared {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : shared_(std::make_shared<Shared>()) {
    // The sink holds its own reference, so the block outlives the capture if the sink does.
    auto s = shared_;
    sink_ = vk::log::addSink([s](vk::log::Level, std::string_view line) {
        std::lock_guard lock(s->mutex);
        s->lines.emplace_back(line);
    });
}

LogCapture::~LogCapture() { vk::log::removeSink(sink_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->lines;
}

bool LogCapture::contains(const std::string& text) const {
    for (const auto& l : lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testing_support
