#include "web/web_audio.h"

#include "engine/assets.h"

#include <emscripten.h>

namespace platform::web {

namespace {

WebAudio* current = nullptr;  // the page has one

// A context and a script node once the user first touches the page. The node asks for
// 1024-frame blocks (about 23 ms at 44.1 kHz): short enough for a hit to feel instant.
EM_JS(void, audio_listen_for_gesture, (), {
  var start = function() {
    if (Module.skystepAudio) {
      if (Module.skystepAudio.state === 'suspended' && !document.hidden) Module.skystepAudio.resume();
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    var ctx = new Context();
    var node = ctx.createScriptProcessor(1024, 0, 2);
    node.onaudioprocess = function(e) {
      var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
      var at = Module._skystep_web_audio_mix(left.length) >> 2;
      for (var i = 0; i < left.length; ++i) {
        left[i] = HEAPF32[at + 2 * i];
        right[i] = HEAPF32[at + 2 * i + 1];
      }
    };
    node.connect(ctx.destination);
    Module.skystepAudio = ctx;
    Module.skystepAudioNode = node;  // kept: a node nothing references may stop
    Module._skystep_web_audio_started(ctx.sampleRate);
    if (ctx.state === 'suspended') ctx.resume();
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function(type) {
    window.addEventListener(type, start, true);
  });
});

EM_JS(void, audio_pause, (int paused), {
  var ctx = Module.skystepAudio;
  if (!ctx) return;
  if (paused) ctx.suspend(); else ctx.resume();
});

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void skystep_web_audio_started(int sampleRate) {
  if (current) current->Started(sampleRate);
}
EMSCRIPTEN_KEEPALIVE float* skystep_web_audio_mix(int frames) { return current ? current->Mix(frames) : nullptr; }
}

WebAudio::WebAudio() {
  current = this;
  audio_listen_for_gesture();
}

WebAudio::~WebAudio() {
  if (current == this) current = nullptr;
}

void WebAudio::Started(int sampleRate) {
  mixer_ = std::make_unique<audio::Mixer>(sampleRate, kChannels);
  mixer_->SetVolume(volume_);
  for (auto& [source, waiting] : waitingLoops_) mixer_->Play(source, std::move(waiting.samples), waiting.rate, true, waiting.pitch);
  waitingLoops_.clear();
}

float* WebAudio::Mix(int frames) {
  block_.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
  if (mixer_) mixer_->Mix(block_.data(), frames);
  return block_.data();
}

void WebAudio::Play(const void* source, const engine::AudioClip& clip, bool loop, float pitch) {
  // A copy of the samples: the engine may replace a clip by name while it still plays.
  auto samples = std::make_shared<const std::vector<float>>(clip.samples());
  if (mixer_) {
    mixer_->Play(source, std::move(samples), clip.sampleRate, loop, pitch);
  } else if (loop) {
    waitingLoops_[source] = Waiting{std::move(samples), clip.sampleRate, pitch};
  } else {
    waitingLoops_.erase(source);  // the source moved on to a short sound
  }
}

void WebAudio::SetListenerVolume(float volume) {
  volume_ = volume;
  if (mixer_) mixer_->SetVolume(volume);
}

void WebAudio::Pause(bool paused) { audio_pause(paused ? 1 : 0); }

}  // namespace platform::web
