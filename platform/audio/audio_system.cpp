/*
 * Runs an engine's sound from a hook at its Input point. Each run first lets the backend play out
 * the frame that ended, then moves the tracked sources' clocks on and drops those with nothing
 * left to play. Sources come in through track() and listeners through addListener(). Both are kept
 * as ids and resolved at each use, so one that no longer exists is passed over. mixFor() turns a
 * source's settings and its place relative to the listener into a mix.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log.h"

namespace vk {

namespace {

std::unique_ptr<AudioBackend> openBackend(const Engine& engine, AudioOutput output) {
    const bool wantDevice =
        output == AudioOutput::Device || (output == AudioOutput::Automatic && !engine.headless());
    std::unique_ptr<AudioBackend> backend;
    if (wantDevice) {
        std::string whyNot;
        backend = openAudioDevice(whyNot);
        if (backend)
            log::info("Audio: playing through {}", backend->name());
        else
            log::warn("Audio: {}; the game runs without sound", whyNot);
    }
    if (!backend) backend = makeSilentAudioBackend();
    return backend;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, AudioOutput output)
    : engine_(&engine), backend_(openBackend(engine, output)) {
    hook_ = engine.addHook(FrameHook::Input, [this] { advance(Time::clock().unscaledDeltaTime); });
}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(&engine), backend_(backend ? std::move(backend) : makeSilentAudioBackend()) {
    // Logged from backend_, as the parameter has been moved from by now.
    log::info("Audio: playing into the {}", backend_->name());
    hook_ = engine.addHook(FrameHook::Input, [this] { advance(Time::clock().unscaledDeltaTime); });
}

// The hook's callback holds this pointer, so it has to leave the engine before the system is gone.
AudioSystem::~AudioSystem() { engine_->removeHook(hook_); }

// Null without an engine or before the audio has started, whereas instance() aborts without an
// engine and starts the audio if needed.
AudioSystem* AudioSystem::find() {
    Engine* e = Engine::current();
    return e ? e->findService<AudioSystem>() : nullptr;
}

AudioSystem& AudioSystem::instance() { return Engine::instance().service<AudioSystem>(); }

AudioSystem& AudioSystem::of(Scene& scene) { return scene.engine().service<AudioSystem>(); }

AudioSystem* AudioSystem::find(const Scene& scene) { return scene.engine().findService<AudioSystem>(); }

AudioSystem& AudioSystem::start(AudioOutput output) {
    Engine& e = Engine::instance();
    if (AudioSystem* s = e.findService<AudioSystem>()) {
        log::info("Audio: already started with the {} output; keeping it", s->backendName());
        return *s;
    }
    return e.setService(std::make_unique<AudioSystem>(e, output));
}

AudioSystem& AudioSystem::start(std::unique_ptr<AudioBackend> backend) {
    Engine& e = Engine::instance();
    if (AudioSystem* s = e.findService<AudioSystem>()) {
        log::warn("Audio: already started with the {} output; the {} is not used", s->backendName(),
                  backend ? backend->name() : std::string_view("silent"));
        return *s;
    }
    return e.setService(std::make_unique<AudioSystem>(e, std::move(backend)));
}

bool AudioSystem::hasDevice() const { return backend_->hasDevice(); }

std::string_view AudioSystem::backendName() const { return backend_->name(); }

// The earliest added listener that is active and enabled wins; the others stay listed and can take
// over when it is switched off.
AudioListener* AudioSystem::listener() const {
    for (ObjectId id : listeners_)
        if (auto* l = static_cast<AudioListener*>(Object::resolve(id)); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

audio::Mix AudioSystem::mixFor(const AudioSource& source) const {
    Vec3 position{0.0f};
    Quat rotation = math::kIdentity;
    if (const AudioListener* l = listener()) {
        position = l->transform().position();
        rotation = l->transform().rotation();
    }
    // The offset is turned into the listener's own axes. Without a listener the ears are at the
    // origin, unrotated. For an unrotated listener at (1, 0, 0) and a source at (4, 0, 0) it is
    // (3, 0, 0).
    const Vec3 offset = math::inverseRotate(rotation, source.transform().position() - position);
    return audio::mix(source.volume, source.mute, source.spatialBlend, source.minDistance, source.maxDistance,
                      offset);
}

void AudioSystem::track(AudioSource& source) {
    // A source listed twice would have its clock moved twice a frame. advance() clears the flag
    // when the source drops out, so it can be tracked again.
    if (source.tracked_) return;
    source.tracked_ = true;
    playing_.push_back(source.id());
}

void AudioSystem::addListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener.id()) == listeners_.end())
        listeners_.push_back(listener.id());
    size_t enabled = 0;
    for (ObjectId id : listeners_)
        if (auto* l = static_cast<AudioListener*>(Object::resolve(id)); l && l->isActiveAndEnabled()) ++enabled;
    // The mark starts at 1 and is only ever raised: a second enabled listener warns, a third warns
    // again, and going back to two stays quiet.
    if (enabled > warnedListeners_) {
        log::warn("Audio: {} audio listeners are enabled; sounds are heard by the first one ('{}')", enabled,
                  this->listener() ? this->listener()->gameObject().name : std::string());
        warnedListeners_ = enabled;
    }
}

void AudioSystem::removeListener(AudioListener& listener) {
    std::erase(listeners_, listener.id());
    std::erase_if(listeners_, [](ObjectId id) { return !Object::resolve(id); });
}

void AudioSystem::advance(double seconds) {
    // What sounded during the frame that ended, before the clocks move on.
    backend_->advance(seconds);
    // Sources started during this pass are moved on from the next frame.
    const size_t n = playing_.size();
    // Goes by index, since a source tracked during the pass may make the vector reallocate.
    // Finished slots are only blanked here, which keeps the indices valid, and are erased after
    // the loop.
    for (size_t i = 0; i < n; ++i) {
        auto* s = static_cast<AudioSource*>(Object::resolve(playing_[i]));
        if (!s) {
            playing_[i] = {};
            continue;
        }
        if (!s->advance(seconds, *this)) {
            s->tracked_ = false;
            playing_[i] = {};
        }
    }
    std::erase_if(playing_, [](ObjectId id) { return id.isNone(); });
}

}  // namespace vk
