/*
 * Runs GameManager's advert requests against a service whose answer the test picks, and checks the
 * status text, coins, reward flag and advert count that follow. The fixture loads a record and
 * subscribes a listener that notes each status together with the reward flag at that moment. A
 * test installs its service with use() before showAd(), and the answer arrives inside that call,
 * so the outcome can be read as soon as it returns. The last test takes the house advert instead,
 * which needs ticks or a skip to finish.
 */
#include <stdexcept>
#include <vector>

#include "game_fixture.h"
#include "platform/services/adverts.h"

namespace {

// Reports a chosen result at once, or throws.
class ScriptedAdverts : public vk::AdvertService {
public:
    explicit ScriptedAdverts(int result, bool throws = false) : result_(result), throws_(throws) {}
    void show(Callback cb) override {
        ++requests;
        // Throws before the callback runs, so the caller gets no result at all.
        if (throws_) throw std::runtime_error("no advert service");
        cb(static_cast<vk::AdvertResult>(result_));
    }
    int requests = 0;

private:
    int result_;
    bool throws_;
};

}  // namespace

class AdvertsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameManager::Load();
        token = GameManager::OnUpdateStatus.add([this](const void* sender, const ProgressEventArgs& e) {
            EXPECT_EQ(sender, nullptr);
            statuses.push_back(e.Status);
            // Noted inside the listener, because after showAd() returns nobody could tell whether
            // the flag was cleared before or after the announcement.
            rewardFlagSeen.push_back(GameManager::awaitingReward);
        });
    }
    void TearDown() override {
        vk::setAdverts(nullptr);
        GameFixture::TearDown();
    }
    void use(int result, bool throws = false) { vk::setAdverts(std::make_unique<ScriptedAdverts>(result, throws)); }
    int coins() { return GameManager::playerData->profileData.numCoins; }

    StatusUpdateHandler::Token token{};
    std::vector<std::string> statuses;
    std::vector<bool> rewardFlagSeen;
};

TEST_F(AdvertsTest, ResultsAnnounceTheirStatus) {
    struct Case {
        bool rewarded;
        int result;
        const char* status;
        int coinsGained;
    } cases[] = {
        {true, 2, "COMPLETED_REWARD", 1}, {false, 2, "COMPLETED", 0}, {true, 1, "SKIP", 0},
        {false, 1, "SKIP", 0},            {true, 0, "FAILED", 0},     {false, 7, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        statuses.clear();
        rewardFlagSeen.clear();
        use(c.result);
        // Starts above zero so that the reset to 0 shows in every round. Coins carry over between
        // rounds, hence the fresh reading below.
        GameManager::playerData->adCount = 5;
        int before = coins();
        GameManager::showAd(c.rewarded);
        ASSERT_EQ(statuses.size(), 1u);
        EXPECT_EQ(statuses[0], c.status);
        EXPECT_FALSE(rewardFlagSeen[0]) << "cleared before the listeners run";
        EXPECT_EQ(coins(), before + c.coinsGained);
        EXPECT_EQ(GameManager::playerData->adCount, 0);
    }
}

TEST_F(AdvertsTest, SecondFinishWithoutANewRewardedRequestPaysNothing) {
    use(2);
    int before = coins();
    GameManager::showAd(true);
    // The first finish used up the reward flag, so this one counts as a plain completion: one coin
    // in total, not two.
    GameManager::adEvent(GameManager::AdResult::Finished);
    EXPECT_EQ(statuses, (std::vector<std::string>{"COMPLETED_REWARD", "COMPLETED"}));
    EXPECT_EQ(coins(), before + 1);
}

TEST_F(AdvertsTest, ThrowingServiceIsDroppedQuietly) {
    use(2, true);
    GameManager::playerData->adCount = 4;
    GameManager::showAd(true);
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(GameManager::playerData->adCount, 0);
    EXPECT_TRUE(GameManager::awaitingReward) << "no result arrived for it";
}

TEST_F(AdvertsTest, WithoutListenersOnlyTheFlagAndCoinsChange) {
    GameManager::OnUpdateStatus.remove(token);
    use(2);
    int before = coins();
    GameManager::showAd(true);
    EXPECT_FALSE(GameManager::awaitingReward);
    EXPECT_EQ(coins(), before + 1);
    EXPECT_TRUE(statuses.empty());
}

TEST_F(AdvertsTest, HouseAdvertFinishesAfterItsTimeOrWhenSkipped) {
    vk::setAdverts(nullptr);
    auto* house = dynamic_cast<vk::HouseAdvertService*>(&vk::adverts());
    ASSERT_NE(house, nullptr);
    GameManager::showAd(false);
    house->tick(1.0f);
    EXPECT_TRUE(statuses.empty());
    // 1.0 + 2.5 = 3.5 s in all, so the advert must last more than 1 s and at most 3.5 s.
    house->tick(2.5f);
    EXPECT_EQ(statuses, (std::vector<std::string>{"COMPLETED"}));

    GameManager::showAd(true);
    GameManager::showAd(true);  // one at a time: the second request fails
    house->skip();
    EXPECT_EQ(statuses, (std::vector<std::string>{"COMPLETED", "FAILED", "SKIP"}));
}
