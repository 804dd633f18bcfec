// AudioSystem: the audio of one engine. It picks the output when it starts
// (a sound device for a windowed engine, the silent backend for a headless
// one or when no device opens; either way one log line says which), keeps
// the playing sources' clocks, and each frame hands the backend every voice's
// loudness and direction as heard from the listener.
//
// It is a service of its engine (Engine::service): made on first use (a
// source that plays, a listener enabled, instance() or start()), run at the
// start of each of that engine's frames (the Input point) and deleted with
// the engine, after the engine's scene has been cleared. Sources and
// listeners use their own engine's audio, whichever engine is current.
// Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_mix.h"
#include "platform/core/object.h"

namespace vk {

class AudioBackend;
class AudioListener;
class AudioSource;
class Engine;
class Scene;

enum class AudioOutput {
    Automatic,  // the device for a windowed engine, silent when headless
    Device,     // the device even when headless (falls back to silent)
    Silent,
};

class AudioSystem {
public:
    // What Engine::service makes: Automatic output.
    explicit AudioSystem(Engine& engine, AudioOutput output = AudioOutput::Automatic);
    // Plays through `backend` (the offline mix); null gives the silent one.
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current engine's audio, started with Automatic output on first use.
    static AudioSystem& instance();
    // The current engine's audio if it was started, else null.
    static AudioSystem* find();
    // Starts the current engine's audio with the given output. Once it has
    // started, the output stays as it is (logged) and this returns it.
    static AudioSystem& start(AudioOutput output);
    // The same with a backend made by the caller (the offline mix). When the
    // audio has already started, `backend` is dropped (logged).
    static AudioSystem& start(std::unique_ptr<AudioBackend> backend);
    // The audio of the engine that runs `scene`: made on first use, or only
    // found.
    static AudioSystem& of(Scene& scene);
    static AudioSystem* find(const Scene& scene);

    bool hasDevice() const;
    std::string_view backendName() const;
    AudioBackend& backend() { return *backend_; }

    // The listener sounds are heard by: null when there is none.
    AudioListener* listener() const;
    // How `source` sounds from the listener right now.
    audio::Mix mixFor(const AudioSource& source) const;

    // Sources with something in play; the frame step keeps their clocks.
    void track(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    // One frame of `seconds` real time; the engine's Input hook calls it.
    void advance(double seconds);
    size_t playingCount() const { return playing_.size(); }

private:
    Engine* engine_;
    std::unique_ptr<AudioBackend> backend_;
    int hook_ = 0;
    std::vector<ObjectId> playing_;
    std::vector<ObjectId> listeners_;
    size_t warnedListeners_ = 1;
};

}  // namespace vk
