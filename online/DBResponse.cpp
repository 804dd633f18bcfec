/*
 * Turns a leaderboard reply into rows in two stages: parse splits the body into a dictionary, then
 * readHighscores or readTopScores looks up composed keys in it. Both readers share one row builder
 * and one period order, all, month, week, day. A malformed body fails in parse; after that a
 * missing text reads as empty and a missing or unreadable number as 0, with no error reported.
 */
#include "online/DBResponse.h"

#include <charconv>

#include "game/GAMERULES.h"

namespace dbresponse {

namespace {

std::string valueOf(const ResultData& data, const std::string& key) {
    auto it = data.find(key);
    return it == data.end() ? std::string() : it->second;
}

// The service sends whole decimal numbers; anything unreadable counts as 0.
template <class T>
T numberOf(const ResultData& data, const std::string& key) {
    // The number must use up the whole text: "12" gives 12, while "12x", " 12", an empty text or a
    // value out of range gives 0.
    std::string text = valueOf(data, key);
    T out{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || p != text.data() + text.size()) return T{};
    return out;
}

// The field keys grow from the base: for "m3" the score is under "m3", the name under "m3n", then
// "m3ID" and "m3a".
HighscoresUser row(const ResultData& data, const std::string& base, int position) {
    HighscoresUser u;
    u.playerResult = numberOf<float>(data, base);
    u.playerName = valueOf(data, base + "n");
    u.playerGUID = valueOf(data, base + "ID");
    u.playerCharacter = valueOf(data, base + "a");
    u.playerPosition = position;
    return u;
}

// The order must match the cases of listOf, because both are indexed by the same loop counter.
constexpr char kPrefixes[4] = {'a', 'm', 'w', 'd'};

// Keys in error messages are cut to this many bytes.
constexpr size_t kLoggedKeyBytes = 40;

std::vector<HighscoresUser>& listOf(ScoresData& s, int index) {
    switch (index) {
        case 0: return s.resultsAll;
        case 1: return s.resultsMonth;
        case 2: return s.resultsWeek;
        default: return s.resultsDay;
    }
}

}  // namespace

std::string logExcerpt(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[cut] is the first byte left out. A UTF-8 character has at most three continuation
    // bytes, so three steps back reach its first byte.
    size_t cut = maxBytes;
    // Never end inside a character: back off over continuation bytes.
    for (int i = 0; i < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++i) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::optional<ResultData> parse(const std::string& body, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ResultData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (body.empty()) return fail("empty response");
    ResultData out;
    size_t start = 0;
    for (;;) {
        // The last piece runs to the end of the body. A trailing "&" leaves an empty last piece,
        // which fails for want of "=".
        size_t amp = body.find('&', start);
        std::string piece = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t eq = piece.find('=');
        if (eq == std::string::npos) return fail("malformed response: a field has no '='");
        std::string key = piece.substr(0, eq);
        size_t next = piece.find('=', eq + 1);
        std::string value = piece.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
        if (!out.emplace(key, std::move(value)).second)
            return fail("malformed response: repeated key " + logExcerpt(key, kLoggedKeyBytes));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return out;
}

std::vector<HighscoresUser> readHighscoreList(const ResultData& data, char prefix) {
    std::vector<HighscoresUser> rows;
    const int count = static_cast<int>(GAMERULES::NUM_HIGHSCORES);
    for (int i = 0; i < count; ++i) {
        std::string base = std::string(1, prefix) + std::to_string(i);
        // A gap does not shift later rows: with only "a0" and "a2" present, the positions are 1
        // and 3.
        if (data.count(base)) rows.push_back(row(data, base, i + 1));
    }
    return rows;
}

ScoresData readHighscores(const ResultData& data) {
    ScoresData s;
    for (int i = 0; i < 4; ++i) listOf(s, i) = readHighscoreList(data, kPrefixes[i]);
    return s;
}

ScoresData readTopScores(const ResultData& data) {
    ScoresData s;
    for (int i = 0; i < 4; ++i) {
        std::string p(1, kPrefixes[i]);
        if (!data.count(p)) continue;
        auto& list = listOf(s, i);
        list.push_back(row(data, p, 1));
        // The own entry is added without a check of its keys, so it can be blank at position 0.
        list.push_back(row(data, p + "1", numberOf<int>(data, p + "1p")));
    }
    return s;
}

}  // namespace dbresponse
