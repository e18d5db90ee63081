// Named textures, sound clips and shared materials. The game generates them (at start-up or
// when a scene first needs them); the platform draws and plays them by name.
#pragma once

#include "engine/material.h"
#include "engine/math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom
  std::uint32_t version = 1;       // bumped when the pixels change
};

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  float length() const { return samples.empty() ? 0.0f : float(samples.size()) / float(sampleRate); }
};

class Assets {
 public:
  const Texture* AddTexture(Texture texture);
  const Texture* FindTexture(const std::string& name) const;
  const AudioClip* AddClip(AudioClip clip);
  const AudioClip* FindClip(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<Texture>>& textures() const { return textures_; }
  // A material shared by every renderer and component that holds it; adding one under a
  // taken name replaces it for later lookups only.
  std::shared_ptr<Material> AddMaterial(const std::string& name, Material material);
  std::shared_ptr<Material> FindMaterial(const std::string& name) const;
  // Takes every texture, clip and material of other, as if each had been added here in turn
  // (so assets made apart, on other threads, can be gathered in a fixed order).
  void Merge(Assets&& other);

 private:
  std::map<std::string, std::unique_ptr<Texture>> textures_;
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
};

}  // namespace engine
