/*
 * Checks what happens when a listener changes an event's list of listeners while the event is
 * being raised. Each listener notes its name and the raised number in a journal, and one of them
 * makes the change during the first raise. A second raise shows what remains, and the journal is
 * compared as a whole.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/event.h"

namespace {

using Journal = std::vector<std::string>;
using E = vk::Event<int>;

// Three listeners "a", "b", "c" in that order; `during` runs inside the first
// raise, from the listener named `from`.
struct RemovalCase {
    const char* name;
    const char* from;
    std::function<void(E&, const std::vector<E::Token>&, Journal&)> during;
    Journal expected;  // what two raises call
};

class EventRemovalTest : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(EventRemovalTest, ChangesDuringARaiseTakeEffectAtOnce) {
    const RemovalCase& c = GetParam();
    E event;
    Journal j;
    std::vector<E::Token> tokens;
    // Lets the change happen once. Otherwise the "adds_one" case would add another listener in the
    // second raise.
    bool done = false;
    for (std::string name : {"a", "b", "c"}) {
        // The name is copied because the loop variable changes; the rest is captured by reference
        // and outlives both raises.
        tokens.push_back(event.add([&, name](int n) {
            j.push_back(name + std::to_string(n));
            if (name == c.from && !done) {
                done = true;
                c.during(event, tokens, j);
            }
        }));
    }
    event.raise(1);
    event.raise(2);
    EXPECT_EQ(j, c.expected);
}

// A removed listener that has not yet had its turn is skipped in the same raise, while an added
// one waits for the next: d2 appears but not d1. A note already made stays, so removing a from c
// still leaves a1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventRemovalTest,
    ::testing::Values(
        RemovalCase{"removes_itself", "b", [](E& e, const auto& t, Journal&) { e.remove(t[1]); },
                    {"a1", "b1", "c1", "a2", "c2"}},
        RemovalCase{"removes_a_later_one", "a", [](E& e, const auto& t, Journal&) { e.remove(t[2]); },
                    {"a1", "b1", "a2", "b2"}},
        RemovalCase{"removes_an_earlier_one", "c", [](E& e, const auto& t, Journal&) { e.remove(t[0]); },
                    {"a1", "b1", "c1", "b2", "c2"}},
        RemovalCase{"clears_all", "a", [](E& e, const auto&, Journal&) { e.clear(); }, {"a1"}},
        RemovalCase{"adds_one", "a",
                    [](E& e, const auto&, Journal& j) { e.add([&j](int n) { j.push_back("d" + std::to_string(n)); }); },
                    {"a1", "b1", "c1", "a2", "b2", "c2", "d2"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
