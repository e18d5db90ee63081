#include "engine/assets.h"

namespace engine {

const Texture* Assets::AddTexture(Texture texture) {
  auto& slot = textures_[texture.name];
  const std::uint32_t version = slot ? slot->version + 1 : 1;
  slot = std::make_unique<Texture>(std::move(texture));
  slot->version = version;
  return slot.get();
}

const Texture* Assets::FindTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

const AudioClip* Assets::AddClip(AudioClip clip) {
  auto& slot = clips_[clip.name];
  slot = std::make_unique<AudioClip>(std::move(clip));
  return slot.get();
}

const AudioClip* Assets::FindClip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Material> Assets::AddMaterial(const std::string& name, Material material) {
  auto& slot = materials_[name];
  slot = std::make_shared<Material>(std::move(material));
  return slot;
}

void Assets::Merge(Assets&& other) {
  for (auto& [name, texture] : other.textures_) AddTexture(std::move(*texture));
  for (auto& [name, clip] : other.clips_) AddClip(std::move(*clip));
  for (auto& [name, material] : other.materials_) materials_[name] = std::move(material);
  other = Assets();
}

std::shared_ptr<Material> Assets::FindMaterial(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

}  // namespace engine
