/*
 * Checks scene switching, template instancing and object lookup by running a real Engine a frame
 * at a time. The fixture registers two scenes and one template through static calls and removes
 * them after each test, since they are not tied to the fixture's engine. Loads and destroy() take
 * effect as a frame ends, so tests make the call, run engine.frame() and only then look. Results
 * are read from journals, event handlers and Ref handles, which turn none once their object is
 * gone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "support/test_support.h"

using namespace vk;

namespace {

class Marker : public Component {
public:
    // Set by the test after addComponent, so it is null until then and onDestroy has to check it.
    std::vector<std::string>* journal = nullptr;
    void onDestroy() override {
        // The owner's name must still be readable while its components are being destroyed.
        if (journal) journal->push_back("destroyed:" + gameObject().name);
    }
};

class CoreScene : public testing::Test {
protected:
    void SetUp() override {
        SceneManager::registerScene("Scenes/ARCADE/ARCADE_RIFLE", [](Scene& s) { s.createObject("Player"); });
        SceneManager::registerScene("ArcadeSelect", [](Scene& s) { s.createObject("Hub"); });
        // The callback returns the root of what it built. That is the object instantiate places
        // and hands back, with "trail" following as its child.
        Resources::registerTemplate("prefabs/BULLETS/BULLET_SMALL", [](Scene& s) {
            GameObject& b = s.createObject("BULLET_SMALL");
            s.createObject("trail", &b.transform());
            return &b;
        });
    }
    void TearDown() override {
        SceneManager::unregisterScene("Scenes/ARCADE/ARCADE_RIFLE");
        SceneManager::unregisterScene("ArcadeSelect");
        Resources::unregisterTemplate("prefabs/BULLETS/BULLET_SMALL");
    }

    // Declared before the engine so that it is destroyed after it: a Marker still alive at
    // teardown can write here while the engine clears its scene.
    std::vector<std::string> journal;
    Engine engine;
    Scene& scene = engine.scene();
};

}  // namespace

// The load is asked for from inside update(), by a component on an object that the switch itself
// removes. Only "AudioManager" is marked to survive, and its child must survive with it.
TEST_F(CoreScene, LoadSwitchesAtEndOfFrameKeepingSurvivors) {
    class Loader : public Component {
    public:
        bool seenAfterLoadCall = false;
        void update() override {
            SceneManager::load("scenes/arcade/arcade_rifle");
            // Nothing changes until the frame ends.
            seenAfterLoadCall = gameObject().scene().find("Player") == nullptr;
        }
    };
    GameObject& audio = scene.createObject("AudioManager");
    dontDestroyOnLoad(audio);
    GameObject& audioChild = scene.createObject("music", &audio.transform());
    GameObject& old = scene.createObject("old");
    old.addComponent<Marker>()->journal = &journal;
    auto* loader = old.addComponent<Loader>();
    // Handles instead of plain pointers, because some of these objects are gone after the frame
    // and a Ref can still be asked about them.
    Ref<GameObject> refOld(old), refAudio(audio), refChild(audioChild);
    Ref<Loader> refLoader(loader);

    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().add([&](const std::string& n) { loaded.push_back(n); });
    engine.frame(0.02);

    EXPECT_TRUE(refLoader.isNone());
    EXPECT_TRUE(refOld.isNone());
    // One entry, since only "old" carries a Marker, and it shows that onDestroy ran exactly once.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed:old"}));
    EXPECT_TRUE(refAudio);
    EXPECT_TRUE(refChild);
    EXPECT_NE(scene.find("Player"), nullptr);
    // The load used lower case, yet the active scene and the sceneLoaded event both report the
    // spelling given at registration.
    EXPECT_EQ(SceneManager::activeScene(), "Scenes/ARCADE/ARCADE_RIFLE");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Scenes/ARCADE/ARCADE_RIFLE"}));

    // "Player" was made by the first scene and never marked to survive, so the second load drops
    // it, while "AudioManager" survives again.
    SceneManager::load("ArcadeSelect");
    engine.frame(0.02);
    EXPECT_EQ(scene.find("Player"), nullptr);
    EXPECT_NE(scene.find("Hub"), nullptr);
    EXPECT_TRUE(refAudio);
}

TEST_F(CoreScene, UnknownSceneIsLoggedAndIgnored) {
    testing_support::LogCapture logs;
    scene.createObject("stays");
    // An unregistered name must not clear the scene first: the object made before the call is
    // still there after the frame that would have switched.
    SceneManager::load("Scenes/NOPE");
    engine.frame(0.02);
    EXPECT_NE(scene.find("stays"), nullptr);
    EXPECT_TRUE(logs.contains("Scenes/NOPE"));
}

TEST_F(CoreScene, NamesAndPathsIgnoreCase) {
    for (const char* n : {"ArcadeSelect", "arcadeselect", "ARCADESELECT"}) EXPECT_TRUE(SceneManager::hasScene(n));
    EXPECT_EQ(SceneManager::registeredName("scenes/ARCADE/arcade_RIFLE"), "Scenes/ARCADE/ARCADE_RIFLE");
    for (const char* p : {"prefabs/BULLETS/BULLET_SMALL", "Prefabs/bullets/bullet_small"}) {
        // A turn of 90 degrees about y takes forward from +z to +x, so forward().x near 1 shows
        // the rotation was applied, as z = 5 does for the position.
        Ref<GameObject> b = Resources::instantiate(p, {0, 0, 5}, math::euler(0, 90, 0));
        ASSERT_TRUE(b) << p;
        EXPECT_EQ(b->name, "BULLET_SMALL");
        EXPECT_NEAR(b->transform().position().z, 5.0f, 1e-5f);
        EXPECT_NEAR(b->transform().forward().x, 1.0f, 1e-5f);
        EXPECT_NE(b->transform().find("trail"), nullptr);
    }
}

// The position passed along with a parent is in world space. With the holder at x = 10 and a
// requested x of 1, the local x becomes 1 - 10 = -9.
TEST_F(CoreScene, InstantiateUnderParentUsesWorldPose) {
    GameObject& holder = scene.createObject("holder");
    holder.transform().setPosition({10, 0, 0});
    Ref<GameObject> b =
        Resources::instantiate("prefabs/BULLETS/BULLET_SMALL", {1, 2, 3}, math::kIdentity, &holder.transform());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->transform().parent(), &holder.transform());
    EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->transform().localPosition().x, -9.0f, 1e-5f);
}

TEST_F(CoreScene, UnknownTemplateIsLoggedOnceAndEmpty) {
    // A new path per run: the once-per-path memory lasts for the process.
    static int run = 0;
    std::string path = "prefabs/NOTHING/HERE" + std::to_string(++run);
    // Carries the same number as path and differs only in case, so both must count as one path for
    // the log.
    std::string otherCase = "Prefabs/nothing/here" + std::to_string(run);
    testing_support::LogCapture logs;
    Ref<GameObject> a = Resources::instantiate(path);
    Ref<GameObject> b = Resources::instantiate(otherCase, {1, 1, 1}, math::kIdentity);
    EXPECT_TRUE(a.isNone());
    EXPECT_TRUE(b.isNone());
    int mentions = 0;
    for (const auto& line : logs.lines())
        mentions += line.find(path) != std::string::npos || line.find(otherCase) != std::string::npos;
    // Two failed calls, one line: the second spelling is recognised as already reported. A line
    // naming both spellings would still count once.
    EXPECT_EQ(mentions, 1);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(CoreScene, AssetPathsResolveUnderAssetsFolder) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Sound" / "2D");
    // The stream is a temporary, closed at the end of the statement, so the file exists before the
    // first lookup.
    std::ofstream(dir.path() / "Sound" / "2D" / "tap.wav") << "x";
    Resources::setAssetsFolder(dir.path());
    EXPECT_EQ(Resources::assetPath("Sound/2D/tap", ".wav"), dir.path() / "Sound" / "2D" / "tap.wav");
    // A different spelling of an existing file finds it.
    EXPECT_EQ(Resources::assetPath("sound/2d/TAP", ".wav"), dir.path() / "Sound" / "2D" / "tap.wav");
    // A missing file gives the exact path, for the caller to report.
    EXPECT_EQ(Resources::assetPath("Sound/2D/none", ".wav"), dir.path() / "Sound/2D/none.wav");
    // The folder is a static setting, so it is put back before the temporary directory goes away
    // and later tests do not look there.
    Resources::setAssetsFolder({});
}

TEST_F(CoreScene, FindByTagAndPath) {
    GameObject& canvas = scene.createObject("Canvas");
    GameObject& hud = scene.createObject("HUD", &canvas.transform());
    GameObject& score = scene.createObject("Score", &hud.transform());
    score.tag = "Label";
    EXPECT_EQ(scene.find("Canvas/HUD/Score"), &score);
    EXPECT_EQ(scene.find("/Canvas/HUD"), &hud);
    EXPECT_EQ(scene.find("HUD/Score"), nullptr);  // paths start at a root
    EXPECT_EQ(scene.findWithTag("Label"), (std::vector<GameObject*>{&score}));
    // Switching off "HUD" hides "Score" from both lookups although its own flag is still on: they
    // go by the whole chain of parents.
    hud.setActive(false);
    EXPECT_EQ(scene.find("Canvas/HUD/Score"), nullptr);
    EXPECT_TRUE(scene.findWithTag("Label").empty());
}

TEST_F(CoreScene, ComponentRegistryReportsAddsAndRemovals) {
    class Renderer : public Component {};
    std::vector<std::string> events;
    scene.componentAdded.add([&](Component& c) {
        // Other component classes may report here too, so only Renderer is noted.
        if (dynamic_cast<Renderer*>(&c)) events.push_back("added:" + c.gameObject().name);
    });
    scene.componentRemoved.add([&](Component& c) {
        if (dynamic_cast<Renderer*>(&c)) events.push_back("removed:" + c.gameObject().name);
    });
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b", &a.transform());
    a.addComponent<Renderer>();
    auto* onB = b.addComponent<Renderer>();
    int count = 0;
    scene.forEachComponent<Renderer>([&](Renderer&) { ++count; });
    EXPECT_EQ(count, 2);

    destroy(*onB);
    // destroy() waits for the end of a frame. A frame after each call fixes the order of the
    // removals, and b, which goes along with its parent a, has no Renderer left to report a second
    // time.
    engine.frame(0.01);
    destroy(a);
    engine.frame(0.01);
    EXPECT_EQ(events, (std::vector<std::string>{"added:a", "added:b", "removed:b", "removed:a"}));
    count = 0;
    scene.forEachComponent<Renderer>([&](Renderer&) { ++count; });
    EXPECT_EQ(count, 0);
}

TEST_F(CoreScene, PackedIdsRoundTrip) {
    GameObject& g = scene.createObject("g");
    ObjectId id = ObjectId::fromPacked(g.id().packed());
    EXPECT_EQ(id, g.id());
    // Unpacking must keep whatever resolve needs: the rebuilt id leads to the same object, not
    // just to an equal id.
    EXPECT_EQ(Object::resolve(id), &g);
}
