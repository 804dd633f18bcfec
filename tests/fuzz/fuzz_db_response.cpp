// Feeds arbitrary reply bodies to the leaderboard reply parser and to the
// readers of highscore rows and top entries built on it.
#include <string>

#include "online/DBResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto result = dbresponse::parse(body, &error)) {
        dbresponse::readHighscores(*result);
        dbresponse::readTopScores(*result);
    }
    return 0;
}
