#include "engine/assets.h"

#include <algorithm>
#include <atomic>

namespace engine {

Assets& Assets::operator=(Assets&& other) noexcept {
  if (this == &other) return *this;
  joinPainters();
  textures_ = std::move(other.textures_);
  later_ = std::move(other.later_);
  clips_ = std::move(other.clips_);
  materials_ = std::move(other.materials_);
  painters_ = std::move(other.painters_);
  other.painters_.clear();
  return *this;
}

Assets::~Assets() { joinPainters(); }

void Assets::joinPainters() {
  for (std::thread& t : painters_)
    if (t.joinable()) t.join();
  painters_.clear();
}

const Texture* Assets::AddTexture(Texture texture) {
  later_.erase(texture.name);  // replaced before anyone looked
  auto& slot = textures_[texture.name];
  const std::uint32_t version = slot ? slot->version + 1 : 1;
  slot = std::make_unique<Texture>(std::move(texture));
  slot->version = version;
  return slot.get();
}

void Assets::AddTextureLater(std::string name, std::function<Texture()> paint) {
  const auto painted = textures_.find(name);
  Later later{std::move(paint), {}, painted == textures_.end() ? 1u : painted->second->version + 1};
  if (painted != textures_.end()) textures_.erase(painted);
  later_.insert_or_assign(std::move(name), std::move(later));
}

void Assets::PaintAhead() {
  struct Jobs {
    std::vector<std::packaged_task<Texture()>> tasks;
    std::atomic<std::size_t> next{0};
  };
  auto jobs = std::make_shared<Jobs>();
  for (auto& [name, later] : later_) {
    if (later.ahead.valid()) continue;
    jobs->tasks.emplace_back(later.paint);  // a copy: this thread keeps its own
    later.ahead = jobs->tasks.back().get_future();
  }
  if (jobs->tasks.empty()) return;
  // Two at most: the start-up this serves is busy on its own thread too (the GL driver).
  const std::size_t threads = std::min<std::size_t>(jobs->tasks.size(), std::thread::hardware_concurrency() > 2 ? 2 : 1);
  for (std::size_t i = 0; i < threads; ++i)
    painters_.emplace_back([jobs] {
      for (std::size_t k; (k = jobs->next.fetch_add(1)) < jobs->tasks.size();) jobs->tasks[k]();
    });
}

const Texture* Assets::paintNow(std::map<std::string, Later>::iterator later) const {
  Texture texture = later->second.ahead.valid() ? later->second.ahead.get() : later->second.paint();
  texture.name = later->first;
  texture.version = later->second.version;
  auto& slot = textures_[later->first];
  slot = std::make_unique<Texture>(std::move(texture));
  later_.erase(later);
  return slot.get();
}

const Texture* Assets::FindTexture(const std::string& name) const {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.get();
  auto later = later_.find(name);
  return later == later_.end() ? nullptr : paintNow(later);
}

const std::map<std::string, std::unique_ptr<Texture>>& Assets::textures() const {
  while (!later_.empty()) paintNow(later_.begin());
  return textures_;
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
  for (auto& [name, later] : other.later_) {
    const auto painted = textures_.find(name);
    if (painted != textures_.end()) {
      later.version = painted->second->version + 1;
      textures_.erase(painted);
    }
    later_.insert_or_assign(name, std::move(later));
  }
  for (std::thread& t : other.painters_) painters_.push_back(std::move(t));
  other.painters_.clear();
  for (auto& [name, clip] : other.clips_) AddClip(std::move(*clip));
  for (auto& [name, material] : other.materials_) materials_[name] = std::move(material);
  other = Assets();
}

std::shared_ptr<Material> Assets::FindMaterial(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

}  // namespace engine
