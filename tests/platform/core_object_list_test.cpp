#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

using namespace vk;

namespace {

using Journal = std::vector<std::string>;

// Notes its update, and its deletion in the destructor (after every callback).
class Member : public Component {
public:
    Journal* journal = nullptr;
    std::function<void()> onDestroyed;
    ~Member() override {
        if (journal) journal->push_back("deleted:" + gameObject().name);
    }
    void update() override { journal->push_back(gameObject().name); }
    void onDestroy() override {
        if (onDestroyed) onDestroyed();
    }
};

// The object list after destructions: objects go as bullets do, a few at a
// time and anywhere in the list, and whatever is left must still be found,
// counted and run in creation order, with newcomers after all of them.
class CoreObjectList : public testing::Test {
protected:
    Member& make(const std::string& name, const char* tag = "") {
        GameObject& g = scene.createObject(name);
        g.tag = tag;
        auto* m = g.addComponent<Member>();
        m->journal = &updates;
        return *m;
    }

    Journal updates;
    Engine engine;
    Scene& scene = engine.scene();
};

}  // namespace

TEST_F(CoreObjectList, SurvivorsKeepCreationOrderThroughDestructions) {
    constexpr int kObjects = 40;
    struct Case {
        const char* name;
        std::function<bool(int)> dies;
        int perFrame;  // destroyed per frame (0: all in one frame)
    } cases[] = {
        {"every other one", [](int i) { return i % 2 == 0; }, 0},
        {"the first half", [](int i) { return i < kObjects / 2; }, 0},
        {"the last one", [](int i) { return i == kObjects - 1; }, 0},
        {"all but the last", [](int i) { return i != kObjects - 1; }, 0},
        {"a few at a time", [](int i) { return i % 5 != 3; }, 3},
        {"one per frame", [](int i) { return i % 3 != 0; }, 1},
    };
    for (const Case& c : cases) {
        Journal j;
        Engine e;
        Scene& s = e.scene();
        std::vector<Ref<GameObject>> all;
        Journal survivors;
        for (int i = 0; i < kObjects; ++i) {
            std::string name = "o" + std::to_string(i);
            GameObject& g = s.createObject(name);
            g.tag = i % 2 ? "odd" : "even";
            g.addComponent<Member>()->journal = &j;
            all.emplace_back(g);
            if (!c.dies(i)) survivors.push_back(name);
        }
        e.frame(0.01);
        int sinceFrame = 0;
        for (int i = 0; i < kObjects; ++i) {
            if (!c.dies(i)) continue;
            destroy(*all[static_cast<size_t>(i)].get());
            if (c.perFrame && ++sinceFrame == c.perFrame) {
                e.frame(0.01);
                sinceFrame = 0;
            }
        }
        e.frame(0.01);
        for (const char* late : {"late0", "late1"}) {
            s.createObject(late).addComponent<Member>()->journal = &j;
            survivors.push_back(late);
        }
        j.clear();
        e.frame(0.01);

        EXPECT_EQ(j, survivors) << c.name;
        EXPECT_EQ(s.objectCount(), survivors.size()) << c.name;
        Journal viaType, viaEach, viaTag;
        for (Member* m : s.findObjectsOfType<Member>()) viaType.push_back(m->gameObject().name);
        s.forEachComponent<Member>([&](Member& m) { viaEach.push_back(m.gameObject().name); });
        for (GameObject* g : s.findWithTag("odd")) viaTag.push_back(g->name);
        Journal odd;
        for (const std::string& name : survivors)
            if (name.starts_with("o") && std::stoi(name.substr(1)) % 2) odd.push_back(name);
        EXPECT_EQ(viaType, survivors) << c.name;
        EXPECT_EQ(viaEach, survivors) << c.name;
        EXPECT_EQ(viaTag, odd) << c.name;
        for (int i = 0; i < kObjects; ++i) {
            std::string name = "o" + std::to_string(i);
            EXPECT_EQ(all[static_cast<size_t>(i)].isNone(), c.dies(i)) << c.name << " " << name;
            GameObject* found = s.find(name);
            EXPECT_EQ(found == nullptr, c.dies(i)) << c.name << " " << name;
        }
    }
}

// Objects destroyed in one frame are deleted oldest first, whatever order
// they were destroyed in, also once earlier deletions left gaps.
TEST_F(CoreObjectList, DeletedOldestFirst) {
    class Mortal : public Component {
    public:
        Journal* journal = nullptr;
        ~Mortal() override { journal->push_back(gameObject().name); }
    };
    struct Case {
        const char* name;
        std::vector<int> earlier;  // destroyed in a frame before
        std::vector<int> destroyed;
        Journal expected;
    } cases[] = {
        {"in reverse", {}, {11, 7, 3, 9, 0}, {"m0", "m3", "m7", "m9", "m11", "m9/child"}},
        {"after gaps", {1, 2, 4, 6, 8}, {10, 5, 3, 0}, {"m0", "m3", "m5", "m10"}},
        {"with children", {}, {9, 2}, {"m2", "m9", "m9/child"}},
    };
    for (const Case& c : cases) {
        Journal deleted;
        Engine e;
        std::vector<Ref<GameObject>> made;
        for (int i = 0; i < 12; ++i) {
            GameObject& g = e.scene().createObject("m" + std::to_string(i));
            g.addComponent<Mortal>()->journal = &deleted;
            made.emplace_back(g);
        }
        GameObject& child = e.scene().createObject("m9/child", &made[9]->transform());
        child.addComponent<Mortal>()->journal = &deleted;
        for (int i : c.earlier) destroy(*made[static_cast<size_t>(i)].get());
        e.frame(0.01);
        deleted.clear();
        for (int i : c.destroyed) destroy(*made[static_cast<size_t>(i)].get());
        e.frame(0.01);
        EXPECT_EQ(deleted, c.expected) << c.name;
        deleted.clear();
    }
}

// Once an object's subtree is gathered for deletion, an object moved or
// created under it (by a later object's onDestroy in the same end of frame)
// is refused and stays, instead of keeping a parent that is deleted.
TEST_F(CoreObjectList, NoNewChildrenForAnObjectAlreadyGathered) {
    Member& first = make("first");
    Member& second = make("second");
    Member& bystander = make("bystander");
    Ref<GameObject> refFirst(first.gameObject());
    Ref<GameObject> refBystander(bystander.gameObject());
    Ref<GameObject> created;
    second.onDestroyed = [&] {
        bystander.transform().setParent(&refFirst->transform());
        created = Ref<GameObject>(createObject("created", &refFirst->transform()));
        // Its own subtree is still open: a child made under it goes along.
        createObject("kid", &second.transform());
    };
    destroy(first.gameObject());
    destroy(second.gameObject());
    engine.frame(0.01);

    EXPECT_TRUE(refFirst.isNone());
    ASSERT_TRUE(refBystander);
    ASSERT_TRUE(created);
    EXPECT_EQ(refBystander->transform().parent(), nullptr);
    EXPECT_EQ(created->transform().parent(), nullptr);
    EXPECT_EQ(scene.find("kid"), nullptr);
    EXPECT_EQ(scene.find("bystander"), refBystander.get());
    EXPECT_EQ(scene.objectCount(), 2u);
    std::vector<Transform*> roots = scene.rootTransforms();
    EXPECT_EQ(roots, (std::vector<Transform*>{&refBystander->transform(), &created->transform()}));
    updates.clear();
    engine.frame(0.01);
    EXPECT_EQ(updates, (Journal{"bystander"}));
}
