/*
 * Checks when, where and in what order status listeners run. The worker receives replies and
 * leaves their statuses pending; dispatchStatus(), called directly, through the fixture or by an
 * engine frame, hands them to the listeners on the calling thread. The tests hold replies back or
 * remove, throw and re-enter from inside listeners to show that each remaining listener still gets
 * its statuses once and in order.
 */
#include <memory>
#include <thread>

#include "local_server.h"
#include "online_fixture.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"

using online_test::LocalServer;
using online_test::Reply;
using namespace std::chrono_literals;

namespace {

class DispatchTest : public OnlineFixture {
protected:
    LocalServer server;
};

// What a listener saw, on which thread.
struct Heard {
    // The three lists grow together, so entry i of each describes the same call.
    std::vector<std::string> statuses;
    std::vector<std::thread::id> threads;
    std::vector<std::map<std::string, std::string>> results;
};

// The listener keeps a reference to h, so h must outlive any dispatch made while it is registered.
StatusUpdateHandler::Token listen(Heard& h) {
    return DBHandler::OnUpdateStatus.add([&h](const void*, const ProgressEventArgs& e) {
        h.statuses.push_back(e.Status);
        h.threads.push_back(std::this_thread::get_id());
        h.results.push_back(DBHandler::dbResultData());
    });
}

TEST_F(DispatchTest, StatusesWaitForTheDispatchAndRunOnItsThread) {
    useUrl(server.url());
    server.queueReply(Reply{200, "a0=5"});
    server.queueReply(Reply{200, "agold=1"});
    Heard heard;
    listen(heard);
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    DBHandler::getAwards();
    // Waits for the worker without delivering anything. The fixture's own waitIdle() also
    // dispatches, which would hide a listener that ran too early.
    ASSERT_TRUE(DBHandler::waitIdle(10s));
    EXPECT_TRUE(heard.statuses.empty()) << "a listener ran on the worker";
    EXPECT_EQ(DBHandler::pendingStatusCount(), 2u);

    DBHandler::dispatchStatus();
    EXPECT_EQ(heard.statuses, (std::vector<std::string>{"HIGHSCORES_SUCCESS", "GET_AWARDS"}));
    EXPECT_EQ(heard.threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
    // Each listener reads the reply that raised its status, though both
    // replies were in before the dispatch.
    EXPECT_EQ(heard.results, (std::vector<std::map<std::string, std::string>>{{{"a0", "5"}}, {{"agold", "1"}}}));
    // After the dispatch the visible result is that of the last delivered status.
    EXPECT_EQ(DBHandler::dbResultData(), (std::map<std::string, std::string>{{"agold", "1"}}));
    EXPECT_EQ(DBHandler::pendingStatusCount(), 0u);
    DBHandler::dispatchStatus();
    EXPECT_EQ(heard.statuses.size(), 2u) << "a status was delivered twice";
}

// The object behind a listener goes away while its request is in flight (a
// level left before the highscores arrive): its listener must never run.
TEST_F(DispatchTest, AListenerRemovedWhileTheRequestIsInFlightIsNeverCalled) {
    useUrl(server.url());
    Reply slow{200, "a0=5"};
    // The delay keeps the request in flight long enough for the listener to be removed before the
    // reply arrives.
    slow.delayMs = 300;
    server.queueReply(slow);
    struct Owner {
        int calls = 0;
    };
    auto owner = std::make_unique<Owner>();
    auto token = DBHandler::OnUpdateStatus.add([o = owner.get()](const void*, const ProgressEventArgs&) { ++o->calls; });
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    ASSERT_TRUE(server.waitForRequests(1, 5s));
    // Removal has to come before the owner is destroyed, since the listener holds a raw pointer to
    // it.
    DBHandler::OnUpdateStatus.remove(token);
    owner.reset();
    waitIdle();
    EXPECT_EQ(statuses(), (std::vector<std::string>{"HIGHSCORES_SUCCESS"})) << "the other listeners still hear it";
}

// Removal inside the dispatch, as when the first listener's handler destroys
// the object that owns a later one.
TEST_F(DispatchTest, AListenerRemovedByAnEarlierOneInTheSameDispatchIsNotCalled) {
    useUrl(server.url());
    server.setDefault(Reply{200, "a0=5"});
    int victimCalls = 0;
    // Declared ahead of both listeners because the first captures it by reference before the
    // second exists. It reads the real token only when it runs, during the dispatch.
    StatusUpdateHandler::Token victimToken{};
    DBHandler::OnUpdateStatus.add(
        [&](const void*, const ProgressEventArgs&) { DBHandler::OnUpdateStatus.remove(victimToken); });
    victimToken = DBHandler::OnUpdateStatus.add([&](const void*, const ProgressEventArgs&) { ++victimCalls; });
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    // The second status makes the first listener remove the same token again, which must do no
    // harm.
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    waitIdle();
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(statuses().size(), 2u);
}

// A listener that fails or dispatches again does not cost the others their statuses.
TEST_F(DispatchTest, ThrowingAndReentrantListenersLeaveTheOthersTheirOrder) {
    useUrl(server.url());
    server.setDefault(Reply{200, "a0=5"});
    DBHandler::OnUpdateStatus.add([](const void*, const ProgressEventArgs&) {
        // Two requests are made so that a second status is still pending when this nested call
        // runs. It must not be delivered twice or ahead of the first.
        DBHandler::dispatchStatus();
        throw std::runtime_error("listener broke");
    });
    testing_support::LogCapture log;
    DBHandler::getHighscores(LevelManager::ArcadeTypes::TANK);
    DBHandler::getAwards();
    waitIdle();
    EXPECT_EQ(statuses(), (std::vector<std::string>{"HIGHSCORES_SUCCESS", "GET_AWARDS"}));
    EXPECT_TRUE(log.contains("leaderboard status listener failed: listener broke"));
}

// Frames deliver statuses themselves, before the updates that act on them.
class StatusReader : public vk::Component {
public:
    std::vector<std::string>* heard = nullptr;
    std::vector<std::string> seenInUpdate;
    void update() override {
        // Records the newest status known at the moment of the update, so an update that ran
        // before the delivery would leave no entry.
        if (!heard->empty()) seenInUpdate.push_back(heard->back());
    }
};

TEST_F(DispatchTest, AnEngineFrameDeliversStatusesBeforeTheUpdates) {
    useUrl(server.url());
    server.setDefault(Reply{200, "a0=5"});
    vk::Engine engine;
    Heard heard;
    listen(heard);
    auto* reader = engine.scene().createObject("reader").addComponent<StatusReader>();
    reader->heard = &heard.statuses;
    // Nothing has been heard yet, so this frame records nothing and the single entry checked at
    // the end must come from the second frame.
    engine.frame(0.016);
    DBHandler::getTopScores(LevelManager::ArcadeTypes::SNIPER);
    ASSERT_TRUE(DBHandler::waitIdle(10s));
    EXPECT_TRUE(heard.statuses.empty());
    engine.frame(0.016);
    EXPECT_EQ(heard.statuses, (std::vector<std::string>{"TOP_UPDATED"}));
    EXPECT_EQ(heard.threads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    EXPECT_EQ(reader->seenInUpdate, (std::vector<std::string>{"TOP_UPDATED"})) << "the same frame's update acts on it";
}

}  // namespace
