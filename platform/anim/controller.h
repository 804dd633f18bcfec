// AnimatorController: the shared description of a figure's state machine,
// built in code and played by any number of Animators. It holds the
// parameters (with their defaults), the layers (the base layer and override
// layers with a joint mask and a weight), each layer's states and the
// transitions between them.
//
// A state plays one clip, nothing (an empty state leaves the pose to the
// layers below), or a 1D blend of clips by a float parameter (idle, walk and
// run by speed). A transition leaves a state (or any state) when all of its
// conditions hold and, if it has an exit time, once the state's normalized
// time passes that point; it cross-fades over a duration in seconds.
// Triggers that a transition tests are consumed when it is taken.
//
// Mistakes in building (an unknown parameter or state, a condition that does
// not fit the parameter's type) are logged and leave a transition that is
// never taken, so a typo shows in the log instead of a figure that plays the
// wrong pose at random.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/clip.h"

namespace vk {

// A pre-hashed parameter or state name, for the calls made every frame.
struct AnimatorId {
    uint32_t value = 0;
    constexpr bool operator==(const AnimatorId&) const = default;
};

// 32-bit FNV-1a of the name.
constexpr AnimatorId animatorId(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return {h};
}

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// "float", "int", "bool" or "trigger", for messages.
const char* parameterTypeName(AnimatorParameterType t);

enum class AnimatorCondition {
    Greater,    // float or int
    Less,       // float or int
    Equals,     // int
    NotEquals,  // int
    If,         // bool true, or trigger set
    IfNot,      // bool false
};

// Joints an override layer drives: each path names a joint and everything
// under it ("Hips/Spine" takes the chest, the arms and the head). An empty
// mask takes the whole figure.
struct AvatarMask {
    std::vector<std::string> joints;
    bool contains(std::string_view jointPath) const;
};

// Bits of the joint channels a controller's clips animate.
enum JointChannel : uint8_t { kChannelPosition = 1, kChannelRotation = 2, kChannelScale = 4 };

class AnimatorController;

class AnimatorStateBuilder {
public:
    // Multiplies the state's playback rate (1 by default).
    AnimatorStateBuilder& speed(float multiplier);
    // A float parameter that multiplies the rate as well.
    AnimatorStateBuilder& speedParameter(std::string_view name);
    // Looping follows the (first) clip unless set here.
    AnimatorStateBuilder& loop(bool loops);
    // A motion of a blend state at its threshold of the blend parameter.
    AnimatorStateBuilder& motion(float threshold, std::shared_ptr<const AnimationClip> clip);
    int index() const { return state_; }

private:
    friend class AnimatorController;
    AnimatorStateBuilder(AnimatorController* c, int layer, int state) : c_(c), layer_(layer), state_(state) {}
    AnimatorController* c_;
    int layer_;
    int state_;  // -1: the state could not be made; calls do nothing
};

class AnimatorTransitionBuilder {
public:
    // Adds a condition; all must hold. Bools and triggers take If / IfNot
    // and no threshold.
    AnimatorTransitionBuilder& when(std::string_view parameter, AnimatorCondition mode, float threshold = 0.0f);
    // Only once the source state's normalized time passes `normalizedTime`
    // (below 1 on a looping state: at that point of every loop).
    AnimatorTransitionBuilder& exitTime(float normalizedTime);
    // Where the destination starts, in normalized time.
    AnimatorTransitionBuilder& offset(float normalizedTime);
    // For transitions from any state: may it restart its own destination?
    AnimatorTransitionBuilder& canTransitionToSelf(bool allowed);

private:
    friend class AnimatorController;
    AnimatorTransitionBuilder(AnimatorController* c, int layer, int transition)
        : c_(c), layer_(layer), transition_(transition) {}
    AnimatorController* c_;
    int layer_;
    int transition_;  // -1: the transition could not be made; calls do nothing
};

class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    struct Parameter {
        std::string name;
        AnimatorId id;
        AnimatorParameterType type;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    struct Motion {
        std::shared_ptr<const AnimationClip> clip;
        float threshold = 0.0f;
        std::vector<int> joints;  // controller joint of each of the clip's curves (-1: none)
    };

    struct State {
        std::string name;
        AnimatorId id;
        std::vector<Motion> motions;  // none: empty; several: a blend by blendParameter, by threshold
        int blendParameter = -1;
        float speed = 1.0f;
        int speedParameter = -1;
        bool loop = false;
        bool loopSet = false;
    };

    struct Condition {
        int parameter = -1;  // -1: broken, never holds
        AnimatorCondition mode = AnimatorCondition::If;
        float threshold = 0.0f;
        // Worked out once, when the condition is made, rather than at every
        // test: the threshold rounded for Equals / NotEquals, and whether the
        // parameter is a float.
        int wholeThreshold = 0;
        bool onFloat = false;
    };

    struct Transition {
        int from = kAnyState;
        int to = -1;  // -1: broken, never taken
        std::vector<Condition> conditions;
        float duration = 0.0f;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float offset = 0.0f;
        bool canTransitionToSelf = false;
    };

    struct Layer {
        std::string name;
        float weight = 1.0f;
        AvatarMask mask;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int entry = -1;  // the first state added unless set
    };

    // Starts with one layer, "Base Layer", always at full weight.
    AnimatorController();

    void addFloat(std::string_view name, float defaultValue = 0.0f);
    void addInt(std::string_view name, int defaultValue = 0);
    void addBool(std::string_view name, bool defaultValue = false);
    void addTrigger(std::string_view name);

    // An override layer drawn over the layers before it; returns its index.
    int addLayer(std::string_view name, float weight, AvatarMask mask = {});

    // `clip` may be null for an empty state.
    AnimatorStateBuilder addState(std::string_view name, std::shared_ptr<const AnimationClip> clip, int layer = 0);
    // A 1D blend by a float parameter; add its clips with motion().
    AnimatorStateBuilder addBlendState(std::string_view name, std::string_view blendParameter, int layer = 0);
    void setEntryState(std::string_view name, int layer = 0);

    AnimatorTransitionBuilder addTransition(std::string_view from, std::string_view to, float durationSeconds,
                                            int layer = 0);
    // Checked before the current state's own transitions, and also during a
    // cross-fade (which it then interrupts).
    AnimatorTransitionBuilder addAnyStateTransition(std::string_view to, float durationSeconds, int layer = 0);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    int parameterIndex(AnimatorId id) const;
    int parameterIndex(std::string_view name) const { return parameterIndex(animatorId(name)); }

    const std::vector<Layer>& layers() const { return layers_; }
    int layerIndex(std::string_view name) const;
    int stateIndex(int layer, std::string_view name) const;

    // Every joint path some clip animates, and the channels animated on each.
    const std::vector<std::string>& jointPaths() const { return jointPaths_; }
    const std::vector<uint8_t>& jointChannels() const { return jointChannels_; }

    // Goes up with every change, so that animators playing this controller
    // bind again when it was changed after they bound it.
    uint64_t version() const { return version_; }

private:
    friend class AnimatorStateBuilder;
    friend class AnimatorTransitionBuilder;

    void addParameter(std::string_view name, AnimatorParameterType type, float f, int i, bool b);
    bool validLayer(int layer, std::string_view what) const;
    void addMotion(int layer, int state, float threshold, std::shared_ptr<const AnimationClip> clip);
    int jointIndex(std::string_view path);
    AnimatorTransitionBuilder makeTransition(int layer, int from, std::string_view to, float duration);

    std::vector<Parameter> parameters_;
    std::vector<std::pair<uint32_t, int>> parameterIds_;  // sorted by id
    std::vector<Layer> layers_;
    std::vector<std::string> jointPaths_;
    std::vector<uint8_t> jointChannels_;
    uint64_t version_ = 0;
};

}  // namespace vk
