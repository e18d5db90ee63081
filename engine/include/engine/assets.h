// Named textures, sound clips and shared materials. The game generates them (at start-up or
// when a scene first needs them); the platform draws and plays them by name.
#pragma once

#include "engine/material.h"
#include "engine/math.h"

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct Texture {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom
  std::uint32_t version = 1;       // bumped when the pixels change
};

// A sound clip whose samples may be made on first use: a host that never plays it (headless)
// never pays for synthesising it, while its length is known from the start.
class AudioClip {
 public:
  using Samples = std::vector<float>;  // mono, -1..1

  AudioClip(std::string name, int sampleRate, Samples samples);
  // make must give exactly `frames` samples; it runs on the thread that first asks for them.
  static AudioClip Later(std::string name, int sampleRate, std::size_t frames, std::function<Samples()> make);

  std::string name;
  int sampleRate = 44100;

  const Samples& samples() const;
  bool made() const { return !make_; }
  std::size_t frames() const { return frames_; }
  float length() const { return sampleRate > 0 ? float(frames_) / float(sampleRate) : 0.0f; }

 private:
  AudioClip(std::string name, int sampleRate, std::size_t frames, std::function<Samples()> make);

  // Mutable: the first const look at the samples makes them.
  mutable Samples samples_;
  mutable std::function<Samples()> make_;
  std::size_t frames_ = 0;
};

class Assets {
 public:
  Assets() = default;
  Assets(Assets&&) noexcept = default;
  Assets& operator=(Assets&&) noexcept;
  ~Assets();

  const Texture* AddTexture(Texture texture);
  // A texture painted when it is first looked up rather than now, so a run that never draws
  // it (headless) never pays for its pixels. paint must be safe to run on another thread
  // (PaintAhead); the texture takes the name given here.
  void AddTextureLater(std::string name, std::function<Texture()> paint);
  // Starts painting every texture still to paint (or only those of `names`, the ones needed
  // first) on a few background threads; a lookup then waits for the one it asks for only.
  // For front ends that will draw them soon; a later call takes on the rest.
  void PaintAhead(const std::vector<std::string>& names = {});
  // Paints a later texture first if need be (on this thread, or waiting for PaintAhead's),
  // and paints again one whose pixels were released.
  const Texture* FindTexture(const std::string& name) const;
  // The version FindTexture would give, without painting anything; 0: no such texture.
  std::uint32_t TextureVersion(const std::string& name) const;
  // The pixels of a texture, for a renderer to upload and keep: moved out of a texture that
  // can be painted again (one added later), whose next FindTexture paints them again;
  // copied from any other, which keeps its own. Empty for an unknown name.
  std::vector<std::uint8_t> TakePixels(const std::string& name) const;
  const AudioClip* AddClip(AudioClip clip);
  const AudioClip* FindClip(const std::string& name) const;
  // Every texture, the later ones painted first.
  const std::map<std::string, std::unique_ptr<Texture>>& textures() const;
  // A material shared by every renderer and component that holds it; adding one under a
  // taken name replaces it for later lookups only.
  std::shared_ptr<Material> AddMaterial(const std::string& name, Material material);
  std::shared_ptr<Material> FindMaterial(const std::string& name) const;
  // Takes every texture, clip and material of other, as if each had been added here in turn
  // (so assets made apart, on other threads, can be gathered in a fixed order).
  void Merge(Assets&& other);

 private:
  struct Later {
    std::function<Texture()> paint;
    std::future<Texture> ahead;  // valid once PaintAhead took it on
    std::uint32_t version = 1;
  };
  const Texture* paintNow(std::map<std::string, Later>::iterator later) const;
  Texture paint(const std::string& name, const std::function<Texture()>& painter, std::uint32_t version) const;
  void joinPainters();

  // Mutable: a const lookup may have to paint. Lookups stay on the owner's thread; the
  // painters only run copies of the paint functions.
  mutable std::map<std::string, std::unique_ptr<Texture>> textures_;
  mutable std::map<std::string, Later> later_;
  mutable std::map<std::string, std::function<Texture()>> painters_;  // of the later ones painted
  std::vector<std::thread> paintThreads_;
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
};

}  // namespace engine
