// The run report: its keys are read by tools outside the game, so they are
// pinned here by name and order; the level and player parts come from the
// newest registered source; the recorder counts frames run and the path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/run_report.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/random.h"

namespace {

using nlohmann::json;
using vk::ReportSources;

// Takes the ordered type because plain json sorts its keys, which would hide a change of order.
std::vector<std::string> keysOf(const nlohmann::ordered_json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Unregisters what a test registered, even when an assertion fails first.
struct Sources {
    std::vector<int> tokens;
    // A test may have removed a token itself. Removing it again does no harm, since unknown tokens
    // are ignored.
    ~Sources() {
        for (int t : tokens) ReportSources::remove(t);
    }
    // Keeps a copy of the report and gives the same answer each time it is asked.
    void level(vk::LevelReport r) {
        tokens.push_back(ReportSources::addLevelSource([r] { return std::optional(r); }));
    }
    // Takes a function, since a player's answer can change between calls, be empty or throw.
    void player(std::function<std::optional<vk::PlayerReport>()> f) {
        tokens.push_back(ReportSources::addPlayerSource(std::move(f)));
    }
};

TEST(RunReport, KeysAreExactlyTheOnesToolsRead) {
    vk::RunReport r;
    r.scene = "Scenes/ARCADE/ARCADE_RIFLE";
    // The largest 64-bit value. A double holds 53 bits of precision and would round it up to 2^64.
    r.seed = 18446744073709551615ull;
    r.frames = 1200;
    r.seconds = 20.0;
    // Filled by position, so the values follow the order in which the fields are declared. The
    // numbers differ from one another, so that two swapped fields would show.
    r.level = vk::LevelReport{true, false, 12.5f, 300, 2, 4, 7, 12, 3, 1};
    r.player = vk::PlayerReport{"SOLDIER", 80.0f, 100.0f, true, {1.0f, 7.5f, -2.0f}, 1, 7.5f, 7.85f, 42.0f,
                                "ASSAULT_RIFLE", -1, 3, 250, 2};
    r.frameCost = {1.5, 1.25, 4.0};
    auto j = nlohmann::ordered_json::parse(r.toJson());
    EXPECT_EQ(keysOf(j), (std::vector<std::string>{"scene", "seed", "frames", "seconds", "level", "player", "frameCost"}));
    EXPECT_EQ(keysOf(j["level"]),
              (std::vector<std::string>{"gameStarted", "isGameOver", "timePassed", "score", "currentWaveNumber",
                                        "enemiesAlive", "enemiesKilled", "bulletsAlive", "wavesReached",
                                        "cratesCalled"}));
    EXPECT_EQ(keysOf(j["player"]),
              (std::vector<std::string>{"characterType", "hitpoints", "hitpointsMax", "isAlive", "position", "planet",
                                        "planetRadius", "distanceFromCentre", "pathLength", "weapon", "ammo",
                                        "ammoSpecial", "coins", "powersTaken"}));
    EXPECT_EQ(keysOf(j["frameCost"]), (std::vector<std::string>{"meanMs", "p50Ms", "p99Ms"}));
    EXPECT_EQ(j["scene"], "Scenes/ARCADE/ARCADE_RIFLE");
    EXPECT_EQ(j["seed"].get<uint64_t>(), 18446744073709551615ull) << "the whole seed, not a double's approximation";
    EXPECT_EQ(j["frames"], 1200);
    EXPECT_EQ(j["seconds"], 20.0);
    EXPECT_EQ(j["level"]["gameStarted"], true);
    EXPECT_EQ(j["level"]["score"], 300);
    EXPECT_EQ(j["level"]["currentWaveNumber"], 2);
    EXPECT_EQ(j["player"]["characterType"], "SOLDIER");
    EXPECT_EQ(j["player"]["position"], json::parse("[1.0, 7.5, -2.0]"));
    EXPECT_EQ(j["player"]["planet"], 1);
    EXPECT_EQ(j["player"]["pathLength"], 42.0);
    EXPECT_EQ(j["level"]["enemiesKilled"], 7);
    EXPECT_EQ(j["level"]["bulletsAlive"], 12);
    EXPECT_EQ(j["player"]["weapon"], "ASSAULT_RIFLE");
    EXPECT_EQ(j["player"]["ammo"], -1);
    EXPECT_EQ(j["player"]["ammoSpecial"], 3);
    EXPECT_EQ(j["level"]["wavesReached"], 3);
    EXPECT_EQ(j["level"]["cratesCalled"], 1);
    EXPECT_EQ(j["player"]["coins"], 250);
    EXPECT_EQ(j["player"]["powersTaken"], 2);
    EXPECT_EQ(j["frameCost"]["p99Ms"], 4.0);

    // Passing false leaves the timings out, the key included, and not merely null.
    auto without = nlohmann::ordered_json::parse(r.toJson(false));
    EXPECT_FALSE(without.contains("frameCost"));
    EXPECT_EQ(r.toJson(), r.toJson()) << "the same report is the same text";
}

TEST(RunReport, WithoutSourcesLevelAndPlayerAreNull) {
    vk::RunReport r;
    // The byte ff cannot occur in UTF-8. It is expected back as the replacement character U+FFFD,
    // whose three bytes are EF BF BD.
    r.scene = "bad \xff name";
    auto j = json::parse(r.toJson());
    EXPECT_TRUE(j.contains("level") && j["level"].is_null());
    EXPECT_TRUE(j.contains("player") && j["player"].is_null());
    EXPECT_EQ(j["scene"], "bad \xEF\xBF\xBD name") << "a bad name is mended, not the report lost";
}

TEST(RunReport, TheNewestSourceAnswersUntilItIsRemoved) {
    Sources s;
    s.level({.score = 1});
    s.level({.score = 2});
    EXPECT_EQ(ReportSources::level()->score, 2);
    // Removes the newest, so the one registered before it answers again.
    ReportSources::remove(s.tokens.back());
    EXPECT_EQ(ReportSources::level()->score, 1);
    ReportSources::remove(12345);  // unknown: ignored
    EXPECT_EQ(ReportSources::level()->score, 1);
    s.player([] { return std::optional<vk::PlayerReport>(); });
    EXPECT_FALSE(ReportSources::player()) << "no player yet reads null";
    s.player([]() -> std::optional<vk::PlayerReport> { throw std::runtime_error("broken"); });
    EXPECT_FALSE(ReportSources::player()) << "a throwing source reads null";
}

TEST(RunReport, FrameCostIsTheMeanAndNearestRankPercentiles) {
    // The nearest rank is the percentile times the count, rounded up, in the sorted times. For
    // four times, p50 is rank 2, which is 2 ms, and p99 is 3.96 rounded up to rank 4, which is 4
    // ms. No times at all give zeros.
    struct Case {
        std::vector<double> ms;
        double mean, p50, p99;
    } cases[] = {
        {{}, 0.0, 0.0, 0.0},
        {{3.0}, 3.0, 3.0, 3.0},
        {{4.0, 1.0, 3.0, 2.0}, 2.5, 2.0, 4.0},
        // 100 frames 1..100 ms: the 50th and the 99th.
        {[] {
             std::vector<double> v;
             // Counts down so that the input arrives unsorted and has to be put in order first.
             for (int i = 100; i >= 1; --i) v.push_back(i);
             return v;
         }(),
         50.5, 50.0, 99.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms.size());
        vk::FrameCost f = vk::FrameCost::of(c.ms);
        EXPECT_DOUBLE_EQ(f.meanMs, c.mean);
        EXPECT_DOUBLE_EQ(f.p50Ms, c.p50);
        EXPECT_DOUBLE_EQ(f.p99Ms, c.p99);
    }
}

// Walks along x by `step` every frame.
class Walker : public vk::Component {
public:
    // A half is exact in binary, so the summed path gathers no rounding error.
    float step = 0.5f;
    void update() override { transform().setPosition(transform().position() + vk::Vec3(step, 0.0f, 0.0f)); }
};

TEST(RunRecorder, CountsFramesRunAndThePlayersPath) {
    vk::Random::seed(99);
    vk::Engine engine;
    auto* walker = engine.scene().createObject("player").addComponent<Walker>();
    // Declared after the engine and so destroyed before it: the source, which holds a pointer to
    // the walker, is unregistered while the walker still exists.
    Sources s;
    s.player([walker] {
        vk::PlayerReport p;
        p.characterType = "SOLDIER";
        p.position = walker->transform().position();
        p.pathLength = 999.0f;  // the recorder's own sum replaces it
        return std::optional(p);
    });
    vk::RunRecorder recorder(engine);
    // Slows game time only. The reported seconds must still come to 12 / 60 = 0.2.
    vk::Time::setTimeScale(0.25f);
    // The return value is the number of frames that really ran, not the number asked for.
    EXPECT_EQ(recorder.runFrames(10), 10);
    engine.setFocused(false);
    EXPECT_EQ(recorder.runFrames(10), 0) << "steps while unfocused run no frame";
    engine.setFocused(true);
    EXPECT_EQ(recorder.runFrames(2), 2);
    vk::RunReport r = recorder.report();
    EXPECT_EQ(r.frames, 12);
    EXPECT_DOUBLE_EQ(r.seconds, 12.0 / 60.0) << "frames times the headless frame time, whatever the time scale";
    EXPECT_EQ(r.seed, 99u);
    ASSERT_TRUE(r.player);
    EXPECT_FLOAT_EQ(r.player->position.x, 6.0f);
    // Twelve steps of 0.5. The first one counts too, so the path is measured from where the player
    // stood when the recorder was made.
    EXPECT_FLOAT_EQ(r.player->pathLength, 6.0f);
    // Real timings differ from run to run, so only their order and sign are checked.
    EXPECT_GE(r.frameCost.p99Ms, r.frameCost.p50Ms);
    EXPECT_GE(r.frameCost.meanMs, 0.0);
}

TEST(RunRecorder, ThePathRestartsWhenThePlayerComesBack) {
    vk::Engine engine;
    auto* walker = engine.scene().createObject("player").addComponent<Walker>();
    bool present = true;
    Sources s;
    // Reads present at each call, so flipping the flag makes the player vanish and return without
    // touching the walker.
    s.player([&]() -> std::optional<vk::PlayerReport> {
        if (!present) return std::nullopt;
        vk::PlayerReport p;
        p.position = walker->transform().position();
        return p;
    });
    vk::RunRecorder recorder(engine);
    recorder.runFrames(4);  // 4 steps of 0.5 seen
    present = false;
    recorder.runFrames(4);  // 4 more unseen
    present = true;
    // The first frame back is where the path picks up again, the jump to
    // it no walk; the second adds one step.
    recorder.runFrames(2);
    ASSERT_TRUE(recorder.report().player);
    // Four steps seen give 2.0 and the second frame back adds 0.5. Had the unseen stretch been
    // counted, all ten steps would give 5.0.
    EXPECT_FLOAT_EQ(recorder.report().player->pathLength, 2.5f);
}

}  // namespace

TEST(RunReport, FloatsAreWrittenInTheirShortestForm) {
    vk::RunReport r;
    r.player = vk::PlayerReport{};
    r.player->planetRadius = 3.6f;
    r.player->distanceFromCentre = 8.2f;
    r.player->position = {0.1f, -7.5f, 1e-3f};
    const std::string text = r.toJson(false);
    // The comma proves that the number ends there, so a longer form would not match. The last has
    // none because it closes the position array.
    for (const char* expected : {"3.6,", "8.2,", "0.1,", "-7.5,", "0.001"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    // As a double, 3.6f is about 3.5999999, which is what would appear if the float were widened
    // before writing.
    EXPECT_EQ(text.find("3.599"), std::string::npos) << text;
}
