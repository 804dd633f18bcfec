// Reading leaderboard replies: the "key=value&key=value" body into a result
// dictionary, and the highscore rows and top entries out of such a dictionary.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "online/ScoresData.h"

namespace dbresponse {

using ResultData = std::map<std::string, std::string>;

// Splits at every "&", then each piece at every "="; the first part is the key
// and the second the value, later parts are ignored and nothing is decoded.
// An empty body, a piece without "=" or a repeated key fails with `error` set.
std::optional<ResultData> parse(const std::string& body, std::string* error);

// `text` as the log shows it: whole when it has at most `maxBytes`, else its
// first `maxBytes` (cut back to a whole UTF-8 character) followed by
// "... (N bytes)", so a huge reply cannot flood the log.
std::string logExcerpt(const std::string& text, size_t maxBytes);

// The highscore lists: for the prefixes "a", "m", "w" and "d" every row i in
// 0..19 whose key prefix+i is present, at position i + 1.
ScoresData readHighscores(const ResultData& data);
// The rows of one list prefix ('a', 'm', 'w' or 'd').
std::vector<HighscoresUser> readHighscoreList(const ResultData& data, char prefix);

// The top entries: for each prefix whose bare key is present, the leader
// (position 1) and the player's own entry (position from prefix+"1p").
ScoresData readTopScores(const ResultData& data);

}  // namespace dbresponse
