// Animator: plays an AnimatorController on the joints under its object. Game
// code drives it only through parameters (set in update), playback speed and
// the odd play / crossFade; the animator runs its state machines and writes
// the joints' local transforms in lateUpdate, so parameters set anywhere in
// this frame's update show in this frame's pose.
//
// Joints are found by path under the animator's object the first time it
// evaluates (and again after setController, rebind, or a change to the
// controller); joints that are missing are logged once and skipped. Each
// joint's rest pose is read then, and channels no clip animates are never
// written, so other code may still set them.
//
// Evaluating allocates nothing: the pose buffers are sized when the joints
// are bound. An override layer works on the joints of its mask only, and a
// frame whose layers show what they showed last frame (same states, clip
// times, blend values, fades and weights: a held pose, a stopped animator)
// samples nothing and only puts back joints that other code has moved.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/controller.h"
#include "platform/anim/pose.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vk {

class Transform;

class Animator final : public Component {
public:
    enum class UpdateMode {
        Normal,        // scaled frame time: stops with the game when the time scale is 0
        UnscaledTime,  // real frame time, for figures on a paused screen
    };

    struct StateInfo {
        std::string_view name;  // empty: no state; lives as long as the controller
        AnimatorId id;
        // Whole loops plus the fraction of the current one; a state that does
        // not loop holds its last pose from 1 on.
        float normalizedTime = 0.0f;
        float length = 0.0f;  // seconds of one loop at speed 1
        bool loop = false;
        bool is(std::string_view stateName) const { return name == stateName; }
    };

    // Multiplies every state's rate and the cross-fades.
    float speed = 1.0f;
    UpdateMode updateMode = UpdateMode::Normal;

    Animator();
    ~Animator() override;

    // Resets every parameter to its default and every layer to its entry
    // state; the joints are bound at the next evaluation.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown names and calls of the wrong type are logged once per name and
    // otherwise ignored (getters read 0 / false).
    void setFloat(std::string_view name, float value);
    void setFloat(AnimatorId id, float value);
    float getFloat(std::string_view name) const;
    float getFloat(AnimatorId id) const;
    void setInteger(std::string_view name, int value);
    void setInteger(AnimatorId id, int value);
    int getInteger(std::string_view name) const;
    int getInteger(AnimatorId id) const;
    void setBool(std::string_view name, bool value);
    void setBool(AnimatorId id, bool value);
    bool getBool(std::string_view name) const;
    bool getBool(AnimatorId id) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void setTrigger(std::string_view name);
    void setTrigger(AnimatorId id);
    void resetTrigger(std::string_view name);
    void resetTrigger(AnimatorId id);
    bool getTrigger(std::string_view name) const;
    bool getTrigger(AnimatorId id) const;
    bool hasParameter(std::string_view name) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int layerIndex(std::string_view name) const;
    float layerWeight(int layer) const;
    // Override layers only; the base layer is always at full weight.
    void setLayerWeight(int layer, float weight);

    // During a cross-fade the current state is the one being left and the
    // next state the one being entered.
    StateInfo currentState(int layer = 0) const;
    StateInfo nextState(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    // 0..1 through the cross-fade; 0 outside one.
    float transitionProgress(int layer = 0) const;

    // Switch at the next evaluation, without a fade. `layer` -1: the first
    // layer with a state of that name. False (and logged) for an unknown state.
    bool play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Cross-fade at the next evaluation over `durationSeconds`.
    bool crossFade(std::string_view state, float durationSeconds, int layer = -1, float normalizedTime = 0.0f);

    // Finds the joints again at the next evaluation (after the figure's
    // hierarchy changed); their current local transforms become the rest pose.
    void rebind() { bound_ = false; }
    int boundJointCount() const;

    // Advances the state machines by `seconds` (before `speed`) and writes
    // the pose. lateUpdate calls it with the frame's time; tools and
    // benchmarks may call it directly.
    void evaluate(float seconds);

    void lateUpdate() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    struct Request {
        int state = -1;  // -1: none
        float duration = 0.0f;
        float normalizedTime = 0.0f;
    };

    // What a layer's pose is made from this frame; the same key, bit for
    // bit, makes the same pose.
    struct PoseKey {
        int state = -1;
        int next = -1;
        float time = 0.0f;  // the clips' time: wrapped, held, or 0 for a pose that does not move
        float nextTime = 0.0f;
        float blend = 0.0f;  // the blend parameter's value, for blend states
        float nextBlend = 0.0f;
        float fade = 0.0f;
        float weight = 0.0f;
        uint32_t fades = 0;
        bool fromSnapshot = false;
        bool same(const PoseKey& o) const;
    };

    struct LayerRun {
        int state = -1;
        float time = 0.0f;  // normalized
        float previousTime = 0.0f;
        int next = -1;  // -1: not in a cross-fade
        float nextTime = 0.0f;
        float previousNextTime = 0.0f;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
        // The fade started inside another one: it runs from the pose the
        // interrupted fade had reached, held as it was.
        bool fromSnapshot = false;
        bool hasOutput = false;
        float weight = 1.0f;
        uint32_t fades = 0;  // fades started, so a new one never reads as the old pose
        Request request;
        std::vector<float> mask;
        // The mask's joints; empty with wholeFigure, when it lets every joint through.
        anim::JointList joints;
        bool wholeFigure = true;
        // Per state: its clips have at most one key per curve, so time does not move it.
        std::vector<uint8_t> stillStates;
        // The layer's transitions that can be taken, in the controller's
        // order: from any state, and from each state.
        std::vector<int> anyStateTransitions;
        std::vector<std::vector<int>> stateTransitions;
        PoseKey key;
        Pose source;
        Pose target;
        Pose scratch;
        Pose snapshot;
    };

    struct Joint {
        Ref<Transform> transform;
        uint8_t channels = 0;
    };

    // The parameter's index, or -1 (logged once) when there is none of that type.
    int slot(AnimatorId id, std::string_view name, AnimatorParameterType type, const char* call) const;
    void syncToController();
    void bind();
    bool request(std::string_view state, int layer, float duration, float normalizedTime, const char* call);
    void stepLayer(size_t layer, float dt);
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void consumeTriggers(const AnimatorController::Transition& t);
    void startFade(LayerRun& run, int to, float duration, float normalizedTime);
    float stateLength(const AnimatorController::State& s) const;
    float stateRate(const AnimatorController::State& s) const;
    void sampleState(const AnimatorController::State& s, float normalizedTime, const Pose& under, Pose& out,
                     Pose& scratch, const LayerRun& run) const;
    // Works out this frame's pose keys; false when every layer's is last frame's.
    bool poseKeysChanged();
    PoseKey poseKey(size_t layer) const;
    void writeJoints(bool all);
    StateInfo info(size_t layer, int state, float normalizedTime) const;

    std::shared_ptr<const AnimatorController> controller_;
    uint64_t boundVersion_ = 0;
    bool bound_ = false;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    std::vector<Joint> joints_;
    Pose rest_;
    Pose accum_;
    // Per joint: the pose last handed to its transform, and what the
    // transform then held (rotations come back normalized).
    Pose handed_;
    Pose written_;
    bool poseValid_ = false;  // accum_ and written_ hold the last keys' pose
    mutable std::vector<uint32_t> warned_;
};

}  // namespace vk
