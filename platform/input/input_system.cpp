/*
 * Turns the backend's stream of device events into the state that the read methods answer from.
 * Once a frame, sample() clears the previous frame's edges, polls the backend, records and applies
 * the events in order, updates the axes and finally passes queued pointer, key and text events to
 * a sink. A pad's button also drives a shared button meaning "on any pad", kept right by a count
 * of holders, so presses and releases must go through press() and release(). attach() hooks the
 * sampling into an engine's frame and detach() undoes it. Recording keeps the same events and
 * opens with a snapshot of what is already held.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input_backend.h"
#include "platform/input/pointer_sink.h"
#include "platform/input/ui_pointer_bridge.h"
#include "platform/log.h"

namespace vk {

namespace {

constexpr int index(KeyCode k) { return static_cast<int>(k); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Device readings arrive from outside the game: anything that is not a
// finite number reads as 0 rather than poisoning every axis built on it.
float sane(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

bool validSlot(int slot) { return slot >= 0 && slot < kMaxPads; }

}  // namespace

// byName_ maps a name to its row numbers, since several rows may share one: rows 0 and 4 named
// alike give {0, 4}. smoothed_ and raw_ run parallel to table_, so its size and order must not
// change afterwards. The body reads the member table_, as the parameter has been moved from.
InputSystem::InputSystem(std::unique_ptr<InputBackend> backend, std::vector<AxisEntry> table)
    : backend_(std::move(backend)), table_(std::move(table)) {
    for (int i = 0; i < static_cast<int>(table_.size()); ++i) byName_[table_[i].name].push_back(i);
    smoothed_.assign(table_.size(), 0.0f);
    raw_.assign(table_.size(), 0.0f);
}

// The frame hook captures `this`, so it has to be removed before the object goes away.
InputSystem::~InputSystem() { detach(); }

// Null when there is no current engine or it has no input system.
InputSystem* InputSystem::current() {
    Engine* e = Engine::current();
    return e ? e->findService<InputSystem>() : nullptr;
}

void InputSystem::attach(Engine& engine) {
    // Leaves the old engine first; otherwise its hook would go on sampling this system as well.
    detach();
    engine_ = &engine;
    inputHook_ = engine.addHook(FrameHook::Input, [this] { sample(Time::unscaledDeltaTime()); });
    // One the engine owns (put in with setService) stays owned.
    engine.attachService(*this);
}

void InputSystem::detach() {
    // Does nothing when unattached, so attach and the destructor may call it at any time. The
    // engine must still exist here if one is attached.
    if (!engine_) return;
    engine_->removeHook(inputHook_);
    engine_->detachService(*this);
    engine_ = nullptr;
}

// Resets what lasts a single frame. Held keys, pad state, held axes and smoothed values carry
// over.
void InputSystem::beginFrame() {
    down_.reset();
    up_.reset();
    mouseBefore_ = mouse_;
    scroll_ = {0.0f, 0.0f};
    text_.clear();
    pointerQueue_.clear();
    // A finger that ended stays listed for the rest of that frame, so the game can see the lift,
    // and is dropped at the start of the next.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        // A finger without an event this frame keeps this phase and a zero delta.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
}

void InputSystem::sample(float unscaledSeconds) {
    // Must come before the events are applied, or it would wipe the edges they set.
    beginFrame();
    events_.clear();
    if (backend_) backend_->poll(events_);
    // Events are stored as they arrived, before apply() clamps them, so a replay takes the same
    // path. Frames count from the start of the recording: begun at 500, an event sampled at 503 is
    // stored at frame 3. This needs frames_ before its increment.
    if (recording_)
        for (const InputEvent& e : events_) recording_->add(static_cast<int>(frames_ - recordStart_), e);
    for (const InputEvent& e : events_) apply(e);
    // Runs after all events, so axes see the keys as they stand at the end of the frame. A key
    // tapped within one frame sets both edges but leaves its axis target at 0. A negative or
    // non-finite time counts as 0.
    updateAxes(std::isfinite(unscaledSeconds) ? std::max(0.0f, unscaledSeconds) : 0.0f);
    ++frames_;
    // Counts quiet frames too: after the first sample of a recording this is 1, even without
    // events.
    if (recording_) recording_->frames = static_cast<int>(frames_ - recordStart_);
    // Comes last so that a sink that reads input sees the finished frame.
    dispatchPointerEvents();
}

void InputSystem::apply(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::KeyDown:
            press(e.key);
            break;
        case Type::KeyUp:
            release(e.key);
            break;
        case Type::MouseMove: {
            Vec2 p{sane(e.position.x, -1e7f, 1e7f), sane(e.position.y, -1e7f, 1e7f)};
            mouse_ = p;
            // The first known position has nothing before it, so both are set alike and the cursor
            // does not seem to jump from the origin.
            if (!mousePresent_) mouseBefore_ = p;
            mousePresent_ = true;
            // The sink hears of mouse moves while the left button is held, so it sees drags but no
            // hovering.
            if (held_[index(KeyCode::Mouse0)]) pointerQueue_.push_back({PointerEvent::Kind::Move, kMousePointerId, p, {}});
            break;
        }
        case Type::Scroll:
            // Adds up, because several wheel events can arrive in one frame.
            scroll_ += Vec2{sane(e.position.x, -1e4f, 1e4f), sane(e.position.y, -1e4f, 1e4f)};
            break;
        case Type::TouchDown:
        case Type::TouchMove:
        case Type::TouchUp:
            touchEvent(e);
            break;
        case Type::PadConnected:
            if (!validSlot(e.id)) {
                log::warn("Input: ignoring a gamepad in slot {}", e.id);
                break;
            }
            // A second connect on an occupied slot replaces the pad; buttons and sticks of the
            // former one must not stay held.
            if (pads_[e.id].connected) releasePad(e.id);
            pads_[e.id].connected = true;
            pads_[e.id].name = e.text;
            log::info("Input: gamepad {} connected: {}", e.id, e.text);
            break;
        case Type::PadDisconnected:
            if (!validSlot(e.id) || !pads_[e.id].connected) break;
            // Must precede the reset below: release() also lowers the shared holder counts and
            // sets the up edges, which clearing the Pad alone would not do.
            releasePad(e.id);
            pads_[e.id] = Pad{};
            log::info("Input: gamepad {} disconnected", e.id);
            break;
        case Type::PadAxisMoved: {
            int a = static_cast<int>(e.axis);
            if (!validSlot(e.id) || !pads_[e.id].connected || a < 0 || a >= kPadAxes) break;
            pads_[e.id].axes[a] = sane(e.value, -1.0f, 1.0f);
            break;
        }
        case Type::Text:
            text_ += e.text;
            // Queued together with keys and pointer events, so the sink receives typing and clicks
            // in the order they happened.
            pointerQueue_.push_back({PointerEvent::Kind::Text, 0, {}, e.text});
            break;
        case Type::HoldAxis: {
            float v = sane(e.value, -1.0f, 1.0f);
            // Zero removes the entry instead of storing it, so an empty heldAxes_ means that
            // nothing is held. The fast getAxis depends on this.
            if (v == 0.0f)
                heldAxes_.erase(e.text);
            else
                heldAxes_[e.text] = v;
            break;
        }
    }
}

// An edge is set only when the state really changes. Edges add up over the frame: a key pressed
// and released between two samples reads true for both getKeyDown and getKeyUp, though getKey is
// false.
void InputSystem::changeHeld(int i, bool down) {
    if (held_[i] == down) return;
    held_[i] = down;
    (down ? down_ : up_)[i] = true;
}

// Handles three kinds of key: a button of one particular pad, which also holds the shared any-pad
// button; the any-pad button pressed by its own event; and ordinary keys and mouse buttons.
void InputSystem::press(KeyCode key) {
    int i = index(key);
    // Index 0 is KeyCode::None. Rejecting it and values past the end keeps the array indexes below
    // in range.
    if (i <= 0 || i >= kKeyCodeCount) return;
    int slot = padSlotOf(key);
    int b = joystickButtonOf(key);
    // Repeats of a held key change nothing; a button of a pad that is not
    // connected cannot be held.
    if (slot >= 0) {
        if (held_[i] || !pads_[slot].connected) return;
        changeHeld(i, true);
        // The shared button goes down with its first holder and up with its last. If two pads hold
        // button 6 the count is 2; letting go on one leaves 1 and the button stays held, and the
        // second release brings it to 0.
        if (anyHolders_[b]++ == 0) changeHeld(index(joystickButton(b)), true);
    } else if (b >= 0) {
        if (directAny_[b]) return;
        // Marks the press that came through the shared button itself. It counts as one more
        // holder, and release() takes back just that one.
        directAny_[b] = true;
        if (anyHolders_[b]++ == 0) changeHeld(i, true);
    } else {
        if (held_[i]) return;
        changeHeld(i, true);
        // Keys that come before Mouse0 in the enum are passed to the sink; mouse buttons are not
        // sent as keys.
        if (key < KeyCode::Mouse0) pointerQueue_.push_back({PointerEvent::Kind::Key, 0, {}, {}, key});
    }
    // The left button acts as the mouse's pointer. Repeats returned earlier, so each press sends
    // one Down, at the position left by the moves applied so far.
    if (key == KeyCode::Mouse0) pointerQueue_.push_back({PointerEvent::Kind::Down, kMousePointerId, mouse_, {}});
}

// Mirrors press() branch by branch. Returning early for a button that is not held keeps the holder
// counts from dropping below zero and lets releasePad call this for every button.
void InputSystem::release(KeyCode key) {
    int i = index(key);
    if (i <= 0 || i >= kKeyCodeCount) return;
    int slot = padSlotOf(key);
    int b = joystickButtonOf(key);
    if (slot >= 0) {
        if (!held_[i]) return;
        changeHeld(i, false);
        if (--anyHolders_[b] == 0) changeHeld(index(joystickButton(b)), false);
    } else if (b >= 0) {
        if (!directAny_[b]) return;
        directAny_[b] = false;
        if (--anyHolders_[b] == 0) changeHeld(i, false);
    } else {
        if (!held_[i]) return;
        changeHeld(i, false);
    }
    if (key == KeyCode::Mouse0) pointerQueue_.push_back({PointerEvent::Kind::Up, kMousePointerId, mouse_, {}});
}

// Goes through release() so that any-pad buttons held by another pad stay down. The slot remains
// marked as connected; the caller decides what becomes of it.
void InputSystem::releasePad(int slot) {
    for (int b = 0; b < kJoystickButtons; ++b) release(padButton(slot, b));
    for (float& a : pads_[slot].axes) a = 0.0f;
}

void InputSystem::touchEvent(const InputEvent& e) {
    using Type = InputEvent::Type;
    Vec2 p{sane(e.position.x, -1e7f, 1e7f), sane(e.position.y, -1e7f, 1e7f)};
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    // An ended finger remains in the list until the next beginFrame, so finding its id does not
    // yet mean it is touching.
    bool live = it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled;
    if (e.type == Type::TouchDown) {
        if (live) {
            // A lost lift: end the old contact for the UI before the new one starts.
            pointerQueue_.push_back({PointerEvent::Kind::Cancel, e.id, it->position, {}});
        }
        // Reuses the finger's entry, so an id is listed once. If a finger lifts and lands again
        // within one frame, the list shows only Began, while the queue still carries both the Up
        // and the new Down.
        if (it == touches_.end()) it = touches_.insert(touches_.end(), Touch{});
        *it = Touch{e.id, p, {0.0f, 0.0f}, TouchPhase::Began};
        pointerQueue_.push_back({PointerEvent::Kind::Down, e.id, p, {}});
        return;
    }
    // Moves and lifts of a finger that is not down are dropped.
    if (!live) return;
    // Sums the movement of the whole frame: x going from 100 to 104 to 110 gives 4 + 6 = 10. The
    // old position is needed here, so it is overwritten afterwards.
    it->deltaPosition += p - it->position;
    it->position = p;
    if (e.type == Type::TouchMove) {
        // A finger that lands and moves in the same frame stays Began, so the game does not miss
        // its start.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        pointerQueue_.push_back({PointerEvent::Kind::Move, e.id, p, {}});
    } else {
        it->phase = TouchPhase::Ended;
        pointerQueue_.push_back({PointerEvent::Kind::Up, e.id, p, {}});
    }
}

void InputSystem::dispatchPointerEvents() {
    static UiPointerBridge toUi;
    // Without a sink of its own, a system uses the one bridge to the UI shared by all of them.
    PointerSink& sink = sink_ ? *sink_ : toUi;
    // Taken into a local first, so that anything queued while the sink runs cannot disturb the
    // loop. The clear gives the moved-from vector a known, empty state.
    std::vector<PointerEvent> queue = std::move(pointerQueue_);
    pointerQueue_.clear();
    for (const PointerEvent& p : queue) {
        switch (p.kind) {
            case PointerEvent::Kind::Down: sink.pointerDown(p.id, p.position); break;
            case PointerEvent::Kind::Move: sink.pointerMove(p.id, p.position); break;
            case PointerEvent::Kind::Up: sink.pointerUp(p.id, p.position); break;
            case PointerEvent::Kind::Cancel: sink.pointerCancel(p.id); break;
            case PointerEvent::Kind::Text: sink.textInput(p.text); break;
            case PointerEvent::Kind::Key: sink.keyPressed(p.key); break;
        }
    }
    // Asked after delivery, because a click handled above may give or take the focus of a text
    // field. The backend is told only when the answer changes.
    int want = sink.wantsText() ? 1 : 0;
    if (want != textActive_ && backend_) backend_->setTextInput(want == 1);
    textActive_ = want;
}

float InputSystem::entryRaw(const AxisEntry& e) const {
    using Source = AxisEntry::Source;
    auto held = [&](KeyCode k) { return k != KeyCode::None && held_[index(k)]; };
    float v = 0.0f;
    switch (e.source) {
        case Source::Keys:
            // Opposite directions cancel out to 1 - 1 = 0, while a main key and its alternative
            // together still count as 1.
            v = (held(e.positive) || held(e.altPositive) ? 1.0f : 0.0f) -
                (held(e.negative) || held(e.altNegative) ? 1.0f : 0.0f);
            break;
        case Source::PadAxis:
            if (validSlot(e.padSlot)) {
                v = padAxis(e.padSlot, e.padAxis);
            } else {
                // A slot outside the valid range means any pad, and the strongest deflection wins:
                // readings of 0.5 and -0.8 give -0.8. On a tie the lower slot wins.
                for (int s = 0; s < kMaxPads; ++s) {
                    float a = padAxis(s, e.padAxis);
                    if (std::fabs(a) > std::fabs(v)) v = a;
                }
            }
            // The dead zone applies to the reading before sensitivity, and the rest is not
            // rescaled: with a dead zone of 0.2, 0.19 gives 0 and 0.21 stays 0.21.
            if (std::fabs(v) < e.dead) v = 0.0f;
            v *= e.sensitivity;
            break;
        case Source::MouseX: v = mouseDelta().x * e.sensitivity; break;
        case Source::MouseY: v = mouseDelta().y * e.sensitivity; break;
        case Source::MouseWheel: v = scroll_.y * e.sensitivity; break;
        case Source::AimX: v = aimDirection().x * e.sensitivity; break;
        case Source::AimY: v = aimDirection().y * e.sensitivity; break;
        case Source::None: break;
    }
    return e.invert ? -v : v;
}

void InputSystem::updateAxes(float seconds) {
    for (size_t i = 0; i < table_.size(); ++i) {
        const AxisEntry& e = table_[i];
        float target = entryRaw(e);
        raw_[i] = target;
        // Only key axes are eased, since keys jump between -1, 0 and 1; the other sources are
        // passed on as read.
        if (e.source != AxisEntry::Source::Keys) {
            smoothed_[i] = target;
            continue;
        }
        float& s = smoothed_[i];
        if (target != 0.0f) {
            // With snap, reversing starts from 0. At 0.6 with target -1 and a step of 0.3, the
            // result is -0.3; without snap it is 0.3.
            if (e.snap && s * target < 0.0f) s = 0.0f;
            // Sensitivity is the change per second while a key is held: 3 over 0.1 seconds moves
            // 0.3. Gravity plays the same part on the way back to 0.
            s = moveTowards(s, target, e.sensitivity * seconds);
        } else {
            s = moveTowards(s, 0.0f, e.gravity * seconds);
        }
    }
}

// Null when the table has no row of that name. A name known only as a held axis is not reported;
// other missing names are logged once, and axes and buttons share that record.
const std::vector<int>* InputSystem::entriesOf(std::string_view name, const char* what) const {
    auto it = byName_.find(name);
    if (it != byName_.end()) return &it->second;
    if (heldAxes_.find(name) != heldAxes_.end()) return nullptr;
    if (warned_.insert(std::string(name)).second) log::warn("Input: no {} named '{}'", what, name);
    return nullptr;
}

std::optional<float> InputSystem::heldAxis(std::string_view name) const {
    auto it = heldAxes_.find(name);
    if (it == heldAxes_.end()) return std::nullopt;
    return it->second;
}

bool InputSystem::hasAxis(std::string_view name) const { return byName_.find(name) != byName_.end(); }

// The value furthest from 0 wins among the held value and all rows of the name: 0.4 and -0.9 give
// -0.9. On a tie the earlier candidate stays, the held one first.
float InputSystem::getAxis(std::string_view name) const {
    float best = heldAxis(name).value_or(0.0f);
    if (const auto* entries = entriesOf(name, "axis"))
        for (int i : *entries)
            if (std::fabs(smoothed_[i]) > std::fabs(best)) best = smoothed_[i];
    return best;
}

// Caches the lookup by the axis's index, misses included, so a name is searched for once. The
// stored pointers lead into byName_, which must therefore stay as the constructor filled it.
const std::vector<int>* InputSystem::entriesOf(const AxisName& axis) const {
    const auto i = static_cast<size_t>(axis.index());
    if (i >= axisLookedUp_.size()) {
        axisLookedUp_.resize(i + 1, false);
        entriesByAxis_.resize(i + 1, nullptr);
    }
    if (!axisLookedUp_[i]) {
        auto it = byName_.find(axis.name());
        entriesByAxis_[i] = it != byName_.end() ? &it->second : nullptr;
        axisLookedUp_[i] = true;
    }
    return entriesByAxis_[i];
}

float InputSystem::getAxis(const AxisName& axis) const {
    // Held axes come and go by name, and names the table lacks are logged
    // there: both take the named read.
    const std::vector<int>* entries = heldAxes_.empty() ? entriesOf(axis) : nullptr;
    if (!entries) return getAxis(axis.name());
    float best = 0.0f;
    for (int i : *entries)
        if (std::fabs(smoothed_[i]) > std::fabs(best)) best = smoothed_[i];
    return best;
}

// Picks the winner as getAxis does, but from the values before easing.
float InputSystem::getAxisRaw(std::string_view name) const {
    float best = heldAxis(name).value_or(0.0f);
    if (const auto* entries = entriesOf(name, "axis"))
        for (int i : *entries)
            if (std::fabs(raw_[i]) > std::fabs(best)) best = raw_[i];
    return best;
}

// Looks at the two positive keys of each row of that name; negative keys and analog sources do not
// make a button.
bool InputSystem::getButton(std::string_view name) const {
    if (const auto* entries = entriesOf(name, "button"))
        for (int i : *entries)
            if (getKey(table_[i].positive) || getKey(table_[i].altPositive)) return true;
    return false;
}

// True for the press of any bound key, even while another key of the same button is already held.
bool InputSystem::getButtonDown(std::string_view name) const {
    if (const auto* entries = entriesOf(name, "button"))
        for (int i : *entries)
            if (getKeyDown(table_[i].positive) || getKeyDown(table_[i].altPositive)) return true;
    return false;
}

bool InputSystem::getButtonUp(std::string_view name) const {
    if (const auto* entries = entriesOf(name, "button"))
        for (int i : *entries)
            if (getKeyUp(table_[i].positive) || getKeyUp(table_[i].altPositive)) return true;
    return false;
}

bool InputSystem::getKey(KeyCode key) const {
    int i = index(key);
    return i > 0 && i < kKeyCodeCount && held_[i];
}

bool InputSystem::getKeyDown(KeyCode key) const {
    int i = index(key);
    return i > 0 && i < kKeyCodeCount && down_[i];
}

bool InputSystem::getKeyUp(KeyCode key) const {
    int i = index(key);
    return i > 0 && i < kKeyCodeCount && up_[i];
}

// An unknown name becomes None, which reads as not pressed. The "key:" prefix keeps these names
// apart from axis and button names in the shared set of warnings.
KeyCode InputSystem::keyNamed(std::string_view name) const {
    KeyCode k = keyCodeFromName(name);
    if (k == KeyCode::None && warned_.insert("key:" + std::string(name)).second)
        log::warn("Input: no key named '{}'", name);
    return k;
}

bool InputSystem::getKey(std::string_view name) const { return getKey(keyNamed(name)); }
bool InputSystem::getKeyDown(std::string_view name) const { return getKeyDown(keyNamed(name)); }
bool InputSystem::getKeyUp(std::string_view name) const { return getKeyUp(keyNamed(name)); }
// Mouse and pad buttons count as well, as they live in the same set as the keys.
bool InputSystem::anyKey() const { return held_.any(); }
bool InputSystem::anyKeyDown() const { return down_.any(); }

bool InputSystem::getMouseButton(int button) const { return getKey(mouseButton(button)); }
bool InputSystem::getMouseButtonDown(int button) const { return getKeyDown(mouseButton(button)); }
bool InputSystem::getMouseButtonUp(int button) const { return getKeyUp(mouseButton(button)); }

Vec2 InputSystem::aimDirection() const {
    if (!mousePresent_) return {0.0f, 0.0f};
    Vec2 d = mouse_ - playerScreen_;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Avoids dividing by zero when the cursor is on the player; written this way round, the test
    // also catches NaN. With the player at (100, 100) and the cursor at (103, 104), the length is
    // 5 and the result (0.6, 0.8).
    if (!(len > 1e-4f)) return {0.0f, 0.0f};
    return d / len;
}

Touch InputSystem::getTouch(int i) const {
    // An index out of range gives an ended touch with finger id -1.
    if (i < 0 || i >= touchCount()) return Touch{-1, {0.0f, 0.0f}, {0.0f, 0.0f}, TouchPhase::Ended};
    return touches_[static_cast<size_t>(i)];
}

// Lists connected pads without gaps, so a position is not a slot: pads in slots 0 and 2 appear at
// 0 and 1.
std::vector<std::string> InputSystem::getJoystickNames() const {
    std::vector<std::string> names;
    for (const Pad& p : pads_)
        if (p.connected) names.push_back(p.name);
    return names;
}

bool InputSystem::padConnected(int slot) const { return validSlot(slot) && pads_[slot].connected; }

float InputSystem::padAxis(int slot, PadAxis axis) const {
    int a = static_cast<int>(axis);
    if (!padConnected(slot) || a < 0 || a >= kPadAxes) return 0.0f;
    return pads_[slot].axes[a];
}


void InputSystem::rumble(int slot, float lowFrequency, float highFrequency, int milliseconds) {
    if (!backend_ || !padConnected(slot) || milliseconds <= 0) return;
    backend_->rumble(slot, sane(lowFrequency, 0.0f, 1.0f), sane(highFrequency, 0.0f, 1.0f), milliseconds);
}

void InputSystem::startRecording() {
    recording_ = InputScript{};
    recordStart_ = frames_;
    // The script opens with what is already true (pads plugged in at start,
    // keys held, fingers down), so that it replays on a fresh system.
    using Type = InputEvent::Type;
    // The snapshot goes into frame 0, ahead of the events of the first sample. Its order matters
    // on replay: the cursor comes before the mouse buttons so that a press lands in the right
    // place, and pads come before their axes and buttons, which apply() and press() ignore for an
    // unconnected pad.
    auto add = [this](InputEvent e) { recording_->add(0, std::move(e)); };
    if (mousePresent_) {
        InputEvent e;
        e.type = Type::MouseMove;
        e.position = mouse_;
        add(e);
    }
    for (int slot = 0; slot < kMaxPads; ++slot) {
        if (!pads_[slot].connected) continue;
        InputEvent e;
        e.type = Type::PadConnected;
        e.id = slot;
        e.text = pads_[slot].name;
        add(e);
        for (int a = 0; a < kPadAxes; ++a) {
            if (pads_[slot].axes[a] == 0.0f) continue;
            InputEvent m;
            m.type = Type::PadAxisMoved;
            m.id = slot;
            m.axis = static_cast<PadAxis>(a);
            m.value = pads_[slot].axes[a];
            add(m);
        }
    }
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto k = static_cast<KeyCode>(i);
        int b = joystickButtonOf(k);
        // "Any pad" buttons held through a pad follow from that pad's own button.
        bool derived = b >= 0 && padSlotOf(k) < 0 && !directAny_[b];
        // Writing a derived button too would count two holders on replay, and the shared button
        // would stay down after the pad's own was released.
        if (!held_[i] || derived) continue;
        InputEvent e;
        e.type = Type::KeyDown;
        e.key = k;
        add(e);
    }
    for (const Touch& t : touches_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        InputEvent e;
        e.type = Type::TouchDown;
        e.id = t.fingerId;
        e.position = t.position;
        add(e);
    }
    for (const auto& [name, value] : heldAxes_) {
        InputEvent e;
        e.type = Type::HoldAxis;
        e.text = name;
        e.value = value;
        add(e);
    }
    // The snapshot's adds raised the count to 1, but no frame has been sampled yet.
    recording_->frames = 0;
}

// Gives an empty script when nothing was being recorded. Controls still held remain so at the end
// of the script; InputScript::endQuietly can add their releases.
InputScript InputSystem::stopRecording() {
    InputScript script = recording_.value_or(InputScript{});
    recording_.reset();
    return script;
}

}  // namespace vk
