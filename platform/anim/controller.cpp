/*
 * Builds the graph an animator plays: parameters, layers, and each layer's states, motions and
 * transitions. Names are resolved to vector indices as each call is made, so a parameter or state
 * has to be added before anything that refers to it. When a state or transition is refused, the
 * error is logged and the builder handed back carries index -1, on which its setters do nothing,
 * so a chained declaration simply runs on. Changes raise version_, by which a figure already
 * playing the controller can tell that what it bound is out of date.
 */
#include "platform/anim/controller.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace vk {

const char* parameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    // A value that none of the cases names still yields a printable string, never null, as the log
    // calls format the result directly.
    return "?";
}

namespace {

// Int takes every mode but If and IfNot, Float just the two orderings. A trigger takes If alone,
// so no transition can be made to wait for a trigger being unset.
bool conditionFits(AnimatorParameterType type, AnimatorCondition mode) {
    switch (type) {
        case AnimatorParameterType::Float: return mode == AnimatorCondition::Greater || mode == AnimatorCondition::Less;
        case AnimatorParameterType::Int:
            return mode != AnimatorCondition::If && mode != AnimatorCondition::IfNot;
        case AnimatorParameterType::Bool: return mode == AnimatorCondition::If || mode == AnimatorCondition::IfNot;
        case AnimatorParameterType::Trigger: return mode == AnimatorCondition::If;
    }
    return false;
}

}  // namespace

// A listed joint lets its whole subtree through. The '/' test stops a match in the middle of a
// name: with "Hips/Spine" listed, "Hips/Spine/Head" passes, but "Hips/Spine2" does not, its
// character at index 10 being '2'. An empty list masks nothing out.
bool AvatarMask::contains(std::string_view jointPath) const {
    if (joints.empty()) return true;
    for (const std::string& j : joints) {
        if (jointPath == j) return true;
        if (jointPath.size() > j.size() && jointPath.substr(0, j.size()) == j && jointPath[j.size()] == '/')
            return true;
    }
    return false;
}

// Layer 0 exists from the start, so states can be added to it without a call to addLayer, whose
// first layer gets index 1.
AnimatorController::AnimatorController() {
    Layer& base = layers_.emplace_back();
    base.name = "Base Layer";
}

// The first declaration wins. A repeated name and a different name with a colliding id are both
// refused, because parameterIndex searches by id alone and could not tell the two apart.
void AnimatorController::addParameter(std::string_view name, AnimatorParameterType type, float f, int i, bool b) {
    AnimatorId id = animatorId(name);
    // parameterIds_ is sorted by (id, index). Indices start at 0, so the pair with -1 sorts just
    // before a stored entry of the same id, and the search lands on that entry or on the place
    // where a new one belongs.
    auto it = std::lower_bound(parameterIds_.begin(), parameterIds_.end(), std::make_pair(id.value, -1));
    if (it != parameterIds_.end() && it->first == id.value) {
        const Parameter& old = parameters_[static_cast<size_t>(it->second)];
        if (old.name == name)
            log::warn("AnimatorController: parameter '{}' is already declared (as {})", name, parameterTypeName(old.type));
        else
            log::error("AnimatorController: parameter '{}' has the same id as '{}'; rename one", name, old.name);
        return;
    }
    Parameter p;
    p.name = std::string(name);
    p.id = id;
    p.type = type;
    p.defaultFloat = f;
    p.defaultInt = i;
    p.defaultBool = b;
    // Inserting at the found place keeps the list sorted for later searches. The size is read
    // before the push_back below, so it is the new parameter's own index.
    parameterIds_.insert(it, {id.value, static_cast<int>(parameters_.size())});
    parameters_.push_back(std::move(p));
    ++version_;
}

void AnimatorController::addFloat(std::string_view name, float v) { addParameter(name, AnimatorParameterType::Float, v, 0, false); }
void AnimatorController::addInt(std::string_view name, int v) { addParameter(name, AnimatorParameterType::Int, 0.0f, v, false); }
void AnimatorController::addBool(std::string_view name, bool v) { addParameter(name, AnimatorParameterType::Bool, 0.0f, 0, v); }
void AnimatorController::addTrigger(std::string_view name) { addParameter(name, AnimatorParameterType::Trigger, 0.0f, 0, false); }

int AnimatorController::parameterIndex(AnimatorId id) const {
    auto it = std::lower_bound(parameterIds_.begin(), parameterIds_.end(), std::make_pair(id.value, -1));
    return it != parameterIds_.end() && it->first == id.value ? it->second : -1;
}

int AnimatorController::addLayer(std::string_view name, float weight, AvatarMask mask) {
    Layer& l = layers_.emplace_back();
    l.name = std::string(name);
    l.weight = std::clamp(weight, 0.0f, 1.0f);
    l.mask = std::move(mask);
    ++version_;
    return static_cast<int>(layers_.size()) - 1;
}

int AnimatorController::layerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

// A layer out of range reads as "no such state" without a log line, so messages are left to the
// caller.
int AnimatorController::stateIndex(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::validLayer(int layer, std::string_view what) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    log::error("AnimatorController: no layer {} for '{}'", layer, what);
    return false;
}

// Finds or adds the path, so clips that name the same joint share one index across all states and
// layers. jointPaths_ and jointChannels_ run in parallel and must grow together; the channel bits
// start at 0 and addMotion ORs in what each clip animates.
int AnimatorController::jointIndex(std::string_view path) {
    for (size_t i = 0; i < jointPaths_.size(); ++i)
        if (jointPaths_[i] == path) return static_cast<int>(i);
    jointPaths_.emplace_back(path);
    jointChannels_.push_back(0);
    return static_cast<int>(jointPaths_.size()) - 1;
}

// The layer and state are used unchecked, so callers pass indices they have validated. The clip's
// joints and channels are read once, here: a joint added to the clip afterwards would have no
// entry in m.joints, so finish a clip before handing it over. A null clip still makes a motion,
// with no joints.
void AnimatorController::addMotion(int layer, int state, float threshold, std::shared_ptr<const AnimationClip> clip) {
    State& s = layers_[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    Motion m;
    m.threshold = threshold;
    if (clip) {
        for (const JointCurves& jc : clip->joints()) {
            if (jc.path.empty()) {
                // The animated object's own transform belongs to the game code
                // (it turns and places the figure), so clips leave it alone.
                log::warn("AnimationClip '{}': a curve without a joint path is ignored", clip->name());
                // The -1 holds the curve's place, keeping m.joints[i] matched to
                // clip->joints()[i].
                m.joints.push_back(-1);
                continue;
            }
            int j = jointIndex(jc.path);
            uint8_t bits = 0;
            if (!jc.position.empty()) bits |= kChannelPosition;
            if (!jc.rotation.empty()) bits |= kChannelRotation;
            if (!jc.scale.empty()) bits |= kChannelScale;
            jointChannels_[static_cast<size_t>(j)] |= bits;
            m.joints.push_back(j);
        }
        // Only a state's first motion passes its clip's loop flag on, and not once loop() has set
        // one. This has to run before the insert below, while motions can still be empty, and
        // before clip is moved from.
        if (!s.loopSet && s.motions.empty()) s.loop = clip->loop();
    }
    m.clip = std::move(clip);
    // Keeps motions in ascending threshold order, whatever order they are added in: with 0 and 2
    // present, 1 goes between them. upper_bound puts an equal threshold after the ones already
    // there.
    auto at = std::upper_bound(s.motions.begin(), s.motions.end(), threshold,
                               [](float t, const Motion& other) { return t < other.threshold; });
    s.motions.insert(at, std::move(m));
    ++version_;
}

AnimatorStateBuilder AnimatorController::addState(std::string_view name, std::shared_ptr<const AnimationClip> clip,
                                                  int layer) {
    if (!validLayer(layer, name)) return {this, layer, -1};
    if (stateIndex(layer, name) >= 0) {
        log::error("AnimatorController: layer '{}' already has a state '{}'", layers_[static_cast<size_t>(layer)].name,
                   name);
        return {this, layer, -1};
    }
    Layer& l = layers_[static_cast<size_t>(layer)];
    State& s = l.states.emplace_back();
    s.name = std::string(name);
    s.id = animatorId(name);
    int index = static_cast<int>(l.states.size()) - 1;
    // The first state added to a layer becomes its entry until setEntryState picks another.
    if (l.entry < 0) l.entry = index;
    if (clip) addMotion(layer, index, 0.0f, std::move(clip));
    ++version_;
    return {this, layer, index};
}

AnimatorStateBuilder AnimatorController::addBlendState(std::string_view name, std::string_view blendParameter,
                                                       int layer) {
    // The null clip leaves the state without motions, to be filled through the builder's motion().
    // If the blend parameter turns out unsuitable, the state stays and its builder still works;
    // just blendParameter is not set.
    AnimatorStateBuilder b = addState(name, nullptr, layer);
    if (b.state_ < 0) return b;
    int p = parameterIndex(blendParameter);
    if (p < 0 || parameters_[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
        log::error("AnimatorController: blend state '{}' needs a float parameter, '{}' is not one", name,
                   blendParameter);
    else
        layers_[static_cast<size_t>(layer)].states[static_cast<size_t>(b.state_)].blendParameter = p;
    return b;
}

void AnimatorController::setEntryState(std::string_view name, int layer) {
    if (!validLayer(layer, name)) return;
    int s = stateIndex(layer, name);
    if (s < 0) {
        log::error("AnimatorController: no state '{}' to enter layer {} with", name, layer);
        return;
    }
    layers_[static_cast<size_t>(layer)].entry = s;
    ++version_;
}

// Expects a valid layer. An unknown target is logged, yet the transition is kept with `to` at -1
// and the builder stays usable, so its conditions are still checked and logged. A negative
// duration becomes 0.
AnimatorTransitionBuilder AnimatorController::makeTransition(int layer, int from, std::string_view to, float duration) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    Transition& t = l.transitions.emplace_back();
    t.from = from;
    t.to = stateIndex(layer, to);
    t.duration = std::max(0.0f, duration);
    if (t.to < 0) log::error("AnimatorController: transition to unknown state '{}' in layer '{}'", to, l.name);
    ++version_;
    return {this, layer, static_cast<int>(l.transitions.size()) - 1};
}

AnimatorTransitionBuilder AnimatorController::addTransition(std::string_view from, std::string_view to,
                                                            float durationSeconds, int layer) {
    if (!validLayer(layer, to)) return {this, layer, -1};
    int f = stateIndex(layer, from);
    if (f < 0) {
        log::error("AnimatorController: transition from unknown state '{}' in layer {}", from, layer);
        return {this, layer, -1};
    }
    return makeTransition(layer, f, to, durationSeconds);
}

AnimatorTransitionBuilder AnimatorController::addAnyStateTransition(std::string_view to, float durationSeconds,
                                                                    int layer) {
    if (!validLayer(layer, to)) return {this, layer, -1};
    return makeTransition(layer, kAnyState, to, durationSeconds);
}

// The state is looked up by index on each call. A reference kept in the builder would dangle as
// soon as another addState made the vector reallocate.
AnimatorStateBuilder& AnimatorStateBuilder::speed(float multiplier) {
    if (state_ >= 0) {
        c_->layers_[static_cast<size_t>(layer_)].states[static_cast<size_t>(state_)].speed = multiplier;
        ++c_->version_;
    }
    return *this;
}

AnimatorStateBuilder& AnimatorStateBuilder::speedParameter(std::string_view name) {
    if (state_ < 0) return *this;
    int p = c_->parameterIndex(name);
    if (p < 0 || c_->parameters_[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
        log::error("AnimatorController: speed parameter '{}' is not a float parameter", name);
        return *this;
    }
    c_->layers_[static_cast<size_t>(layer_)].states[static_cast<size_t>(state_)].speedParameter = p;
    ++c_->version_;
    return *this;
}

AnimatorStateBuilder& AnimatorStateBuilder::loop(bool loops) {
    if (state_ >= 0) {
        auto& s = c_->layers_[static_cast<size_t>(layer_)].states[static_cast<size_t>(state_)];
        s.loop = loops;
        // Marks the choice as explicit, so that a first motion added later does not replace it:
        // loop(false) followed by motion() with a looping clip stays non-looping.
        s.loopSet = true;
        ++c_->version_;
    }
    return *this;
}

AnimatorStateBuilder& AnimatorStateBuilder::motion(float threshold, std::shared_ptr<const AnimationClip> clip) {
    if (state_ >= 0) c_->addMotion(layer_, state_, threshold, std::move(clip));
    return *this;
}

AnimatorTransitionBuilder& AnimatorTransitionBuilder::when(std::string_view parameter, AnimatorCondition mode,
                                                           float threshold) {
    if (transition_ < 0) return *this;
    auto& t = c_->layers_[static_cast<size_t>(layer_)].transitions[static_cast<size_t>(transition_)];
    AnimatorController::Condition cond;
    cond.mode = mode;
    cond.threshold = threshold;
    // The whole-number form of the threshold, rounded with halves away from zero: 2.5 gives 3 and
    // -2.5 gives -3.
    cond.wholeThreshold = static_cast<int>(std::lround(threshold));
    int p = c_->parameterIndex(parameter);
    if (p < 0) {
        log::error("AnimatorController: condition on unknown parameter '{}'", parameter);
    } else if (!conditionFits(c_->parameters_[static_cast<size_t>(p)].type, mode)) {
        log::error("AnimatorController: condition does not fit the {} parameter '{}'",
                   parameterTypeName(c_->parameters_[static_cast<size_t>(p)].type), parameter);
    } else {
        cond.parameter = p;
        cond.onFloat = c_->parameters_[static_cast<size_t>(p)].type == AnimatorParameterType::Float;
    }
    // A condition that failed the checks is appended too, without its parameter. Dropping it would
    // leave the transition with fewer conditions than were declared.
    t.conditions.push_back(cond);
    ++c_->version_;
    return *this;
}

AnimatorTransitionBuilder& AnimatorTransitionBuilder::exitTime(float normalizedTime) {
    if (transition_ < 0) return *this;
    auto& t = c_->layers_[static_cast<size_t>(layer_)].transitions[static_cast<size_t>(transition_)];
    // Refused before anything is changed, so the transition keeps its other settings and the chain
    // goes on.
    if (t.from == AnimatorController::kAnyState) {
        log::warn("AnimatorController: a transition from any state has no exit time");
        return *this;
    }
    t.hasExitTime = true;
    t.exitTime = std::max(0.0f, normalizedTime);
    ++c_->version_;
    return *this;
}

// Stored as given: unlike exitTime, a negative value is not raised to 0.
AnimatorTransitionBuilder& AnimatorTransitionBuilder::offset(float normalizedTime) {
    if (transition_ >= 0) {
        c_->layers_[static_cast<size_t>(layer_)].transitions[static_cast<size_t>(transition_)].offset = normalizedTime;
        ++c_->version_;
    }
    return *this;
}

AnimatorTransitionBuilder& AnimatorTransitionBuilder::canTransitionToSelf(bool allowed) {
    if (transition_ >= 0) {
        c_->layers_[static_cast<size_t>(layer_)].transitions[static_cast<size_t>(transition_)].canTransitionToSelf =
            allowed;
        ++c_->version_;
    }
    return *this;
}

}  // namespace vk
