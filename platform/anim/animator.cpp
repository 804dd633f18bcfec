/*
 * Plays an animator controller on a tree of transforms. Game code sets parameters and asks for
 * states; evaluate() then steps each layer's state machine, works out a pose and writes it to the
 * joints. Layers are worked from 0 upwards over the rest pose, each sampled on top of what those
 * below it left and blended in by mask and weight. Values and layer runs share the controller's
 * indices, so syncToController() must size them before bind() prepares the joints. When no layer's
 * pose key has changed, sampling is skipped and only joints changed elsewhere are set again.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"

namespace vk {

namespace {

using Controller = AnimatorController;

// Has the normalized time passed the exit point between two frames? On a
// looping state an exit time below 1 comes round once per loop.
bool passedExit(float exit, float before, float now, bool loop) {
    // Outside the looping case this stays true on later frames too, so a transition whose
    // conditions come true after the exit point can still be taken.
    if (now < exit) return false;
    // The floor steps up only in the frame that crosses the exit point. With an exit at 0.75,
    // going from 1.7 to 1.8 takes it from 0 to 1, while going from 1.8 to 1.9 leaves it at 1.
    if (loop && exit < 1.0f) return std::floor(now - exit) > std::floor(before - exit);
    return true;
}

// Picks the two motions of a blend around the parameter's value.
void blendPair(const Controller::State& s, float value, size_t& a, size_t& b, float& w) {
    // Thresholds must rise along the list. Values at or outside either end give that end's motion
    // alone, with a equal to b and a weight of 0.
    const size_t n = s.motions.size();
    a = b = 0;
    w = 0.0f;
    if (n < 2 || value <= s.motions.front().threshold) return;
    if (value >= s.motions.back().threshold) {
        a = b = n - 1;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        float lo = s.motions[i].threshold;
        float hi = s.motions[i + 1].threshold;
        if (value < hi) {
            a = i;
            b = i + 1;
            // With thresholds 0, 1 and 3, a value of 1.5 picks motions 1 and 2 with a weight of
            // 0.25. Equal thresholds would divide by zero, hence the test.
            w = hi > lo ? (value - lo) / (hi - lo) : 0.0f;
            return;
        }
    }
}

template <class Values, class T, class V>
void store(Values& values, int index, T V::*field, T value) {
    // slot() answers -1 for a parameter it refuses, so a bad write is dropped here and a bad read
    // in load() gives the type's zero value.
    if (index >= 0) values[static_cast<size_t>(index)].*field = value;
}

template <class Values, class T, class V>
T load(const Values& values, int index, T V::*field) {
    return index >= 0 ? values[static_cast<size_t>(index)].*field : T{};
}

// A state whose clips hold one key per curve (or that has none) shows the
// same pose at any time.
bool stillState(const Controller::State& s) {
    for (const Controller::Motion& m : s.motions) {
        if (!m.clip) continue;
        for (const JointCurves& jc : m.clip->joints())
            if (jc.position.keyCount() > 1 || jc.rotation.keyCount() > 1 || jc.scale.keyCount() > 1) return false;
    }
    return true;
}

bool isBlend(const Controller::State& s) { return s.motions.size() >= 2 && s.blendParameter >= 0; }

// Compares bits rather than values, so a NaN matches itself and does not force a rewrite every
// frame, while 0 and -0 count as different.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool sameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

// `mask`: an override layer's joint weights; its unmasked joints are left alone.
void applyMotion(const Controller::Motion& m, float normalizedTime, bool loop, Pose& out,
                 const std::vector<float>* mask) {
    const AnimationClip* clip = m.clip.get();
    if (!clip) return;
    const float length = clip->length();
    // A looping time wraps and any other is held at its ends: on a 2 second clip, 2.25 gives 0.5
    // seconds when looping and 2 seconds when not.
    const float t = loop ? (normalizedTime - std::floor(normalizedTime)) * length
                         : std::clamp(normalizedTime, 0.0f, 1.0f) * length;
    const auto& curves = clip->joints();
    for (size_t k = 0; k < curves.size(); ++k) {
        // The motion's joint list runs parallel to the clip's curves; a negative entry means that
        // curve has no joint to drive.
        int j = m.joints[k];
        if (j < 0 || (mask && (*mask)[static_cast<size_t>(j)] <= 0.0f)) continue;
        const JointCurves& jc = curves[k];
        JointPose& p = out[static_cast<size_t>(j)];
        // A channel without keys is left as it is in `out`, so the pose already there, from the
        // layers below or from rest, shows through.
        if (!jc.position.empty()) p.position = jc.position.sample(t, length, loop);
        if (!jc.rotation.empty()) p.rotation = jc.rotation.sample(t, length, loop);
        if (!jc.scale.empty()) p.scale = jc.scale.sample(t, length, loop);
    }
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Drops everything tied to the old controller, including parameter values, layer weights and the
// list of names already warned about. Parameters can be set straight away, but joints are not
// looked up until the next evaluate().
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    layers_.clear();
    joints_.clear();
    warned_.clear();
    bound_ = false;
    syncToController();
}

void Animator::syncToController() {
    // Controllers only ever gain parameters, layers and states, so what this
    // animator already holds keeps its index; the new ones start at their
    // defaults and entry states.
    if (!controller_) return;
    const auto& params = controller_->parameters();
    for (size_t i = values_.size(); i < params.size(); ++i) {
        Value v;
        v.f = params[i].defaultFloat;
        v.i = params[i].defaultInt;
        v.b = params[i].defaultBool;
        values_.push_back(v);
    }
    const auto& defs = controller_->layers();
    const size_t had = layers_.size();
    layers_.resize(defs.size());
    for (size_t l = 0; l < defs.size(); ++l) {
        LayerRun& run = layers_[l];
        // Also covers a layer that had no state to enter when it was first seen and has gained one
        // since.
        if (run.state < 0) run.state = defs[l].entry;
        // Only new layers take their weight from the controller; one set through setLayerWeight()
        // survives the sync. Layer 0 is the base and has full weight.
        if (l >= had) run.weight = l == 0 ? 1.0f : defs[l].weight;
    }
    boundVersion_ = controller_->version();
}

// Looks up the joints and builds the per-layer tables that evaluation relies on. Needs a
// controller and layers_ already sized by syncToController().
void Animator::bind() {
    const auto& paths = controller_->jointPaths();
    const auto& channels = controller_->jointChannels();
    const size_t n = paths.size();
    joints_.assign(n, Joint{});
    rest_.assign(n, JointPose{});
    accum_.assign(n, JointPose{});
    handed_.assign(n, JointPose{});
    written_.assign(n, JointPose{});
    // The stored pose keys say nothing about the fresh arrays, so the next evaluate() must sample
    // and write everything.
    poseValid_ = false;
    for (size_t j = 0; j < n; ++j) {
        Transform* t = transform().find(paths[j]);
        // A missing joint keeps its slot, so indices still match the controller's paths;
        // writeJoints() passes over it.
        if (!t) {
            log::warn("Animator on '{}': no joint '{}'; its curves are skipped", gameObject().name, paths[j]);
            continue;
        }
        joints_[j].transform = t;
        joints_[j].channels = channels[j];
        // This is the pose that layer 0 is laid over, so it shows wherever no clip drives a joint.
        rest_[j] = {t->localPosition(), t->localRotation(), t->localScale()};
    }
    const auto& defs = controller_->layers();
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerRun& run = layers_[l];
        run.mask.assign(n, 0.0f);
        run.joints.clear();
        for (size_t j = 0; j < n; ++j) {
            if (!defs[l].mask.contains(paths[j])) continue;
            run.mask[j] = 1.0f;
            run.joints.push_back(static_cast<uint32_t>(j));
        }
        // A layer that covers every joint drops its index list and is handled by the plain
        // whole-pose calls; a partial layer walks only its own joints.
        run.wholeFigure = run.joints.size() == n;
        if (run.wholeFigure) run.joints.clear();
        const auto& states = defs[l].states;
        run.stillStates.assign(states.size(), 0);
        for (size_t s = 0; s < states.size(); ++s) run.stillStates[s] = stillState(states[s]) ? 1 : 0;
        run.anyStateTransitions.clear();
        run.stateTransitions.assign(states.size(), {});
        const auto& transitions = defs[l].transitions;
        // Sorts transitions by the state they leave, so that a step looks only at those that can
        // apply. The controller's order is kept within each list, and it is the priority, since
        // the first match wins. Those without a target state are left out.
        for (size_t t = 0; t < transitions.size(); ++t) {
            const Controller::Transition& tr = transitions[t];
            if (tr.to < 0) continue;
            if (tr.from == Controller::kAnyState)
                run.anyStateTransitions.push_back(static_cast<int>(t));
            else if (tr.from >= 0 && static_cast<size_t>(tr.from) < states.size())
                run.stateTransitions[static_cast<size_t>(tr.from)].push_back(static_cast<int>(t));
        }
        run.source.assign(n, JointPose{});
        run.target.assign(n, JointPose{});
        run.scratch.assign(n, JointPose{});
        run.snapshot.assign(n, JointPose{});
        run.hasOutput = false;
    }
    bound_ = true;
}

int Animator::boundJointCount() const {
    int n = 0;
    for (const Joint& j : joints_)
        if (j.transform) ++n;
    return n;
}

// Turns an id into an index in values_, or -1 with a warning when there is no controller, no such
// parameter, or one of another type. The type must match exactly, so setBool() on a trigger is
// refused. `name` only serves the warning text.
int Animator::slot(AnimatorId id, std::string_view name, AnimatorParameterType type, const char* call) const {
    // Parameters are set every frame; one line per bad name is enough.
    auto first = [&] {
        // Keyed by id alone, so after one warning any other misuse of the same id is silent until
        // a new controller is set.
        if (std::find(warned_.begin(), warned_.end(), id.value) != warned_.end()) return false;
        warned_.push_back(id.value);
        return true;
    };
    const std::string& owner = gameObject().name;
    if (!controller_) {
        if (first()) log::warn("Animator on '{}': {} before a controller was set", owner, call);
        return -1;
    }
    int index = controller_->parameterIndex(id);
    if (index < 0) {
        if (!first()) return -1;
        if (name.empty())
            log::warn("Animator on '{}': {} of an unknown parameter (id {})", owner, call, id.value);
        else
            log::warn("Animator on '{}': {} of an unknown parameter '{}'", owner, call, name);
        return -1;
    }
    const auto& p = controller_->parameters()[static_cast<size_t>(index)];
    if (p.type != type) {
        if (first())
            log::warn("Animator on '{}': {} of '{}', which is a {} parameter", owner, call, p.name, parameterTypeName(p.type));
        return -1;
    }
    return index;
}

void Animator::setFloat(std::string_view name, float value) {
    store(values_, slot(animatorId(name), name, AnimatorParameterType::Float, "setFloat"), &Value::f, value);
}
void Animator::setFloat(AnimatorId id, float value) {
    store(values_, slot(id, {}, AnimatorParameterType::Float, "setFloat"), &Value::f, value);
}
float Animator::getFloat(std::string_view name) const {
    return load(values_, slot(animatorId(name), name, AnimatorParameterType::Float, "getFloat"), &Value::f);
}
float Animator::getFloat(AnimatorId id) const {
    return load(values_, slot(id, {}, AnimatorParameterType::Float, "getFloat"), &Value::f);
}
void Animator::setInteger(std::string_view name, int value) {
    store(values_, slot(animatorId(name), name, AnimatorParameterType::Int, "setInteger"), &Value::i, value);
}
void Animator::setInteger(AnimatorId id, int value) {
    store(values_, slot(id, {}, AnimatorParameterType::Int, "setInteger"), &Value::i, value);
}
int Animator::getInteger(std::string_view name) const {
    return load(values_, slot(animatorId(name), name, AnimatorParameterType::Int, "getInteger"), &Value::i);
}
int Animator::getInteger(AnimatorId id) const {
    return load(values_, slot(id, {}, AnimatorParameterType::Int, "getInteger"), &Value::i);
}
void Animator::setBool(std::string_view name, bool value) {
    store(values_, slot(animatorId(name), name, AnimatorParameterType::Bool, "setBool"), &Value::b, value);
}
void Animator::setBool(AnimatorId id, bool value) {
    store(values_, slot(id, {}, AnimatorParameterType::Bool, "setBool"), &Value::b, value);
}
bool Animator::getBool(std::string_view name) const {
    return load(values_, slot(animatorId(name), name, AnimatorParameterType::Bool, "getBool"), &Value::b);
}
bool Animator::getBool(AnimatorId id) const {
    return load(values_, slot(id, {}, AnimatorParameterType::Bool, "getBool"), &Value::b);
}
void Animator::setTrigger(std::string_view name) {
    // Raises the flag and leaves it up until a transition that tests it is taken or resetTrigger()
    // is called, so a trigger set while nothing can use it is not lost.
    store(values_, slot(animatorId(name), name, AnimatorParameterType::Trigger, "setTrigger"), &Value::b, true);
}
void Animator::setTrigger(AnimatorId id) {
    store(values_, slot(id, {}, AnimatorParameterType::Trigger, "setTrigger"), &Value::b, true);
}
void Animator::resetTrigger(std::string_view name) {
    store(values_, slot(animatorId(name), name, AnimatorParameterType::Trigger, "resetTrigger"), &Value::b, false);
}
void Animator::resetTrigger(AnimatorId id) {
    store(values_, slot(id, {}, AnimatorParameterType::Trigger, "resetTrigger"), &Value::b, false);
}
bool Animator::getTrigger(std::string_view name) const {
    return load(values_, slot(animatorId(name), name, AnimatorParameterType::Trigger, "getTrigger"), &Value::b);
}
bool Animator::getTrigger(AnimatorId id) const {
    return load(values_, slot(id, {}, AnimatorParameterType::Trigger, "getTrigger"), &Value::b);
}

bool Animator::hasParameter(std::string_view name) const {
    // Asks the controller directly rather than through slot(), so probing for a parameter logs
    // nothing.
    return controller_ && controller_->parameterIndex(name) >= 0;
}

int Animator::layerIndex(std::string_view name) const { return controller_ ? controller_->layerIndex(name) : -1; }

float Animator::layerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    // Layer 0 is refused along with indices out of range, because the base layer is always
    // evaluated at full weight.
    if (layer <= 0 || layer >= layerCount()) {
        log::warn("Animator on '{}': no override layer {} to weigh", gameObject().name, layer);
        return;
    }
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

Animator::StateInfo Animator::info(size_t layer, int state, float normalizedTime) const {
    // A negative state, such as `next` when no fade is running, gives an empty StateInfo.
    if (!controller_ || state < 0) return {};
    const auto& s = controller_->layers()[layer].states[static_cast<size_t>(state)];
    StateInfo i;
    i.name = s.name;
    i.id = s.id;
    i.normalizedTime = normalizedTime;
    i.length = stateLength(s);
    i.loop = s.loop;
    return i;
}

Animator::StateInfo Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    // During a fade this is still the state being left; the one being entered is reported by
    // nextState() until the fade ends.
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return info(static_cast<size_t>(layer), run.state, run.time);
}

Animator::StateInfo Animator::nextState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return info(static_cast<size_t>(layer), run.next, run.nextTime);
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::transitionProgress(int layer) const {
    if (!isInTransition(layer)) return 0.0f;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    // startFade() sets `next` only for a duration above zero, so the division holds whenever a
    // transition is running.
    return std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
}

// Only records the wish; stepLayer() carries it out at the next evaluate(). A second request for
// the same layer before then replaces the first. True means the state was found.
bool Animator::request(std::string_view state, int layer, float duration, float normalizedTime, const char* call) {
    if (!controller_) {
        log::warn("Animator on '{}': {} '{}' before a controller was set", gameObject().name, call, state);
        return false;
    }
    int found = -1;
    int l = layer;
    if (layer < 0) {
        // A negative layer means the first layer, from 0 up, that has a state of this name.
        for (l = 0; l < layerCount(); ++l)
            if ((found = controller_->stateIndex(l, state)) >= 0) break;
    } else {
        found = controller_->stateIndex(layer, state);
    }
    if (found < 0) {
        log::warn("Animator on '{}': {} of unknown state '{}'", gameObject().name, call, state);
        return false;
    }
    // A negative duration becomes 0, which startFade() treats as an immediate switch.
    layers_[static_cast<size_t>(l)].request = {found, std::max(0.0f, duration), normalizedTime};
    return true;
}

bool Animator::play(std::string_view state, int layer, float normalizedTime) {
    return request(state, layer, 0.0f, normalizedTime, "play");
}

bool Animator::crossFade(std::string_view state, float durationSeconds, int layer, float normalizedTime) {
    return request(state, layer, durationSeconds, normalizedTime, "crossFade");
}

float Animator::stateLength(const Controller::State& s) const {
    // An empty state runs for a second, so exit times on it still mean something.
    if (s.motions.empty()) return 1.0f;
    if (s.motions.size() == 1 || s.blendParameter < 0)
        return s.motions.front().clip ? s.motions.front().clip->length() : 1.0f;
    size_t a, b;
    float w;
    blendPair(s, values_[static_cast<size_t>(s.blendParameter)].f, a, b, w);
    auto len = [&](size_t i) { return s.motions[i].clip ? s.motions[i].clip->length() : 1.0f; };
    // The length moves with the blend, so that both motions stay in step: clips of 1 and 0.5
    // seconds at a weight of 0.25 run as 0.875 seconds.
    return len(a) + (len(b) - len(a)) * w;
}

float Animator::stateRate(const Controller::State& s) const {
    // A negative product runs the state backwards, and zero holds it still.
    float rate = s.speed;
    if (s.speedParameter >= 0) rate *= values_[static_cast<size_t>(s.speedParameter)].f;
    return rate;
}

// All conditions must hold, and a transition without any passes at once. A condition whose
// parameter has no index fails, which keeps its transition from being taken.
bool Animator::conditionsHold(const Controller::Transition& t) const {
    for (const Controller::Condition& c : t.conditions) {
        if (c.parameter < 0) return false;
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        // Greater and Less compare as floats, with whole numbers converted; Equals and NotEquals
        // use the integer value and the whole threshold.
        const float number = c.onFloat ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Greater: ok = number > c.threshold; break;
            case AnimatorCondition::Less: ok = number < c.threshold; break;
            case AnimatorCondition::Equals: ok = v.i == c.wholeThreshold; break;
            case AnimatorCondition::NotEquals: ok = v.i != c.wholeThreshold; break;
            case AnimatorCondition::If: ok = v.b; break;
            case AnimatorCondition::IfNot: ok = !v.b; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Lowers only the triggers this transition tests, once it has been chosen. Doing so before all
// conditions were checked would lose a trigger to a transition that is then not taken.
void Animator::consumeTriggers(const Controller::Transition& t) {
    for (const Controller::Condition& c : t.conditions)
        if (c.parameter >= 0 &&
            controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)].b = false;
}

void Animator::startFade(LayerRun& run, int to, float duration, float normalizedTime) {
    // Counted so that the pose key changes on each start, even when the same state is restarted at
    // the same time.
    ++run.fades;
    if (duration <= 0.0f) {
        run.state = to;
        run.time = run.previousTime = normalizedTime;
        run.next = -1;
        run.fromSnapshot = false;
        return;
    }
    if (run.next >= 0) {
        // Interrupted: fade on from the pose the figure shows now rather than
        // jumping back to either end of the old fade.
        if (run.hasOutput) {
            // After an evaluation `source` holds the layer's finished blend, which is the pose to
            // freeze. A layer that was skipped for its weight has no such pose, and fades from the
            // state it was entering instead.
            anim::copy(run.snapshot, run.source);
            run.fromSnapshot = true;
        } else {
            run.fromSnapshot = false;
        }
        run.state = run.next;
        run.time = run.previousTime = run.nextTime;
    }
    run.next = to;
    run.nextTime = run.previousNextTime = normalizedTime;
    run.fadeDuration = duration;
    run.fadeElapsed = 0.0f;
}

// Advances one layer in a fixed order: pending request, clocks, end of a fade, then transitions.
// At most one transition starts per step, and its target begins to advance on the next one.
void Animator::stepLayer(size_t layer, float dt) {
    const Controller::Layer& def = controller_->layers()[layer];
    LayerRun& run = layers_[layer];
    if (def.states.empty()) return;
    if (run.state < 0) run.state = def.entry;

    if (run.request.state >= 0) {
        // Cleared before use, so that a request starts its fade only once.
        Request r = run.request;
        run.request.state = -1;
        startFade(run, r.state, r.duration, r.normalizedTime);
    }

    run.previousTime = run.time;
    // While fading from a frozen pose the state being left is not sampled, so its clock stands
    // still.
    if (!run.fromSnapshot) {
        const auto& s = def.states[static_cast<size_t>(run.state)];
        // Time is counted in whole runs of the state: 0.1 seconds at rate 1 on a 2 second state
        // adds 0.05.
        run.time += dt * stateRate(s) / stateLength(s);
    }
    if (run.next >= 0) {
        const auto& s = def.states[static_cast<size_t>(run.next)];
        run.previousNextTime = run.nextTime;
        run.nextTime += dt * stateRate(s) / stateLength(s);
        run.fadeElapsed += std::max(0.0f, dt);
        // Frame times do not add up exactly; a fade one rounding error short is done.
        if (run.fadeElapsed >= run.fadeDuration - 1e-5f) {
            run.state = run.next;
            run.time = run.nextTime;
            // The earlier time is carried over as well, so an exit point crossed in the very frame
            // the fade ends is still noticed below.
            run.previousTime = run.previousNextTime;
            run.next = -1;
            run.fromSnapshot = false;
        }
    }

    // During a fade the state being entered counts as the current one. Without the test against
    // it, an any-state transition whose condition stays true would restart its target every frame.
    const int busy = run.next >= 0 ? run.next : run.state;
    for (int index : run.anyStateTransitions) {
        const Controller::Transition& t = def.transitions[static_cast<size_t>(index)];
        if (!t.canTransitionToSelf && t.to == busy) continue;
        if (!conditionsHold(t)) continue;
        consumeTriggers(t);
        startFade(run, t.to, t.duration, t.offset);
        return;
    }
    // Any-state transitions may interrupt a running fade; those of the state itself wait until it
    // is over.
    if (run.next >= 0) return;
    const bool loop = def.states[static_cast<size_t>(run.state)].loop;
    for (int index : run.stateTransitions[static_cast<size_t>(run.state)]) {
        const Controller::Transition& t = def.transitions[static_cast<size_t>(index)];
        if (t.hasExitTime && !passedExit(t.exitTime, run.previousTime, run.time, loop)) continue;
        if (!conditionsHold(t)) continue;
        consumeTriggers(t);
        startFade(run, t.to, t.duration, t.offset);
        return;
    }
}

// Starts from the pose of the layers below and lays the state's motion over it, so joints and
// channels that no clip drives pass through unchanged.
void Animator::sampleState(const Controller::State& s, float normalizedTime, const Pose& under, Pose& out,
                           Pose& scratch, const LayerRun& run) const {
    const std::vector<float>* mask = run.wholeFigure ? nullptr : &run.mask;
    auto copyUnder = [&](Pose& to) {
        if (mask)
            anim::copy(to, under, run.joints);
        else
            anim::copy(to, under);
    };
    copyUnder(out);
    if (s.motions.empty()) return;
    if (!isBlend(s)) {
        applyMotion(s.motions.front(), normalizedTime, s.loop, out, mask);
        return;
    }
    size_t a, b;
    float w;
    blendPair(s, values_[static_cast<size_t>(s.blendParameter)].f, a, b, w);
    applyMotion(s.motions[a], normalizedTime, s.loop, out, mask);
    if (b != a && w > 0.0f) {
        // The second motion starts from the same base as the first. Started from `out`, it would
        // carry the first motion's values into channels it has no keys for.
        copyUnder(scratch);
        applyMotion(s.motions[b], normalizedTime, s.loop, scratch, mask);
        if (mask)
            anim::blend(out, scratch, w, run.joints);
        else
            anim::blend(out, scratch, w);
    }
}

bool Animator::PoseKey::same(const PoseKey& o) const {
    return state == o.state && next == o.next && sameBits(time, o.time) && sameBits(nextTime, o.nextTime) &&
           sameBits(blend, o.blend) && sameBits(nextBlend, o.nextBlend) && sameBits(fade, o.fade) &&
           sameBits(weight, o.weight) && fades == o.fades && fromSnapshot == o.fromSnapshot;
}

// Gathers what decides a layer's pose. Equal keys on all layers mean the last pose still stands.
Animator::PoseKey Animator::poseKey(size_t layer) const {
    const LayerRun& run = layers_[layer];
    const auto& states = controller_->layers()[layer].states;
    // The time the clips are sampled at, as applyMotion works it out.
    auto clipTime = [&](int state, float normalizedTime) {
        const Controller::State& s = states[static_cast<size_t>(state)];
        if (run.stillStates[static_cast<size_t>(state)]) return 0.0f;
        // Once a clip that does not loop has ended, times 1.2 and 1.4 both give 1, so a finished
        // state stops costing any sampling.
        return s.loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    };
    auto blendValue = [&](int state) {
        const Controller::State& s = states[static_cast<size_t>(state)];
        // The parameter is left out for a state that does not blend, since its changes cannot
        // alter the pose.
        return isBlend(s) ? values_[static_cast<size_t>(s.blendParameter)].f : 0.0f;
    };
    PoseKey k;
    k.state = run.state;
    k.next = run.next;
    k.weight = layer == 0 ? 1.0f : run.weight;
    k.fades = run.fades;
    k.fromSnapshot = run.fromSnapshot;
    if (run.state >= 0) {
        k.time = clipTime(run.state, run.time);
        k.blend = blendValue(run.state);
    }
    if (run.next >= 0) {
        k.nextTime = clipTime(run.next, run.nextTime);
        k.nextBlend = blendValue(run.next);
        k.fade = run.fadeElapsed / run.fadeDuration;
    }
    return k;
}

bool Animator::poseKeysChanged() {
    bool changed = !poseValid_;
    // Does not stop at the first difference, because the new key of each layer has to be stored
    // for the next frame.
    for (size_t l = 0; l < layers_.size(); ++l) {
        PoseKey k = poseKey(l);
        if (!k.same(layers_[l].key)) {
            layers_[l].key = k;
            changed = true;
        }
    }
    poseValid_ = true;
    return changed;
}

void Animator::writeJoints(bool all) {
    // A transform that already holds what it would be given is left alone:
    // setting it again would only make everything under it work out its
    // world place once more, to the same result. `all` right after binding,
    // before anything was handed.
    for (size_t j = 0; j < joints_.size(); ++j) {
        // `handed` is what was last given to the transform and `held` is what it reported right
        // afterwards. Comparing each with its own kind keeps a value the transform stores slightly
        // differently from looking like a change every frame.
        const Joint& joint = joints_[j];
        // Only channels the controller animates are written; the others stay free for other code
        // to move.
        if (!joint.channels) continue;
        Transform* t = joint.transform.get();
        if (!t) continue;
        const JointPose& p = accum_[j];
        JointPose& handed = handed_[j];
        JointPose& held = written_[j];
        if ((joint.channels & kChannelPosition) &&
            (all || !(sameBits(p.position, handed.position) && sameBits(t->localPosition(), held.position)))) {
            t->setLocalPosition(p.position);
            handed.position = p.position;
            held.position = t->localPosition();
        }
        if ((joint.channels & kChannelRotation) &&
            (all || !(sameBits(p.rotation, handed.rotation) && sameBits(t->localRotation(), held.rotation)))) {
            t->setLocalRotation(p.rotation);
            handed.rotation = p.rotation;
            held.rotation = t->localRotation();
        }
        if ((joint.channels & kChannelScale) &&
            (all || !(sameBits(p.scale, handed.scale) && sameBits(t->localScale(), held.scale)))) {
            t->setLocalScale(p.scale);
            handed.scale = p.scale;
            held.scale = t->localScale();
        }
    }
}

void Animator::evaluate(float seconds) {
    if (!controller_) return;
    if (controller_->version() != boundVersion_) {
        // The sync must come before bind(), which builds its tables by walking layers_ alongside
        // the controller's layers.
        syncToController();
        bound_ = false;
    }
    if (!bound_) bind();

    // Read before poseKeysChanged(), which marks the pose as valid.
    const bool fresh = !poseValid_;
    const float dt = seconds * speed;
    // All layers are stepped, even those of zero weight, so their states are up to date when their
    // weight is raised.
    for (size_t l = 0; l < layers_.size(); ++l) stepLayer(l, dt);
    if (!poseKeysChanged()) {
        // The pose is the same, but other code may have moved a joint since; this puts it back.
        writeJoints(false);
        return;
    }

    anim::copy(accum_, rest_);
    const auto& defs = controller_->layers();
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerRun& run = layers_[l];
        const float weight = l == 0 ? 1.0f : run.weight;
        if (run.state < 0 || weight <= 0.0f) {
            // Nothing was drawn this time, so `source` is out of date and must not serve as a
            // snapshot for a later fade.
            run.hasOutput = false;
            continue;
        }
        const auto& states = defs[l].states;
        const bool part = !run.wholeFigure;
        if (run.fromSnapshot) {
            if (part)
                anim::copy(run.source, run.snapshot, run.joints);
            else
                anim::copy(run.source, run.snapshot);
        } else {
            sampleState(states[static_cast<size_t>(run.state)], run.time, accum_, run.source, run.scratch, run);
        }
        if (run.next >= 0) {
            sampleState(states[static_cast<size_t>(run.next)], run.nextTime, accum_, run.target, run.scratch, run);
            const float fade = run.fadeElapsed / run.fadeDuration;
            if (part)
                anim::blend(run.source, run.target, fade, run.joints);
            else
                anim::blend(run.source, run.target, fade);
        }
        // The result goes into accum_, which the next layer is then sampled over, so a higher
        // layer covers the lower ones in proportion to its weight.
        if (part)
            anim::blendMasked(accum_, run.source, run.mask, weight, run.joints);
        else
            anim::blendMasked(accum_, run.source, run.mask, weight);
        run.hasOutput = true;
    }
    writeJoints(fresh);
}

// Runs after the frame's updates, so parameters set there take effect in the same frame.
void Animator::lateUpdate() {
    evaluate(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace vk
