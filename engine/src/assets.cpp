#include "engine/assets.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, Samples samples)
    : name(std::move(name)), sampleRate(sampleRate), samples_(std::move(samples)), frames_(samples_.size()) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frames, std::function<Samples()> make)
    : name(std::move(name)), sampleRate(sampleRate), make_(std::move(make)), frames_(frames) {}

AudioClip AudioClip::Later(std::string name, int sampleRate, std::size_t frames, std::function<Samples()> make) {
  if (!make) throw std::logic_error("audio clip " + name + ": no function to make its samples");
  return AudioClip(std::move(name), sampleRate, frames, std::move(make));
}

const AudioClip::Samples& AudioClip::samples() const {
  if (!make_) return samples_;
  Samples made = std::exchange(make_, {})();
  // A length that disagreed with the samples would cut a clip short or hold a silent tail.
  if (made.size() != frames_)
    throw std::logic_error("audio clip " + name + ": made " + std::to_string(made.size()) + " samples, promised " +
                           std::to_string(frames_));
  samples_ = std::move(made);
  return samples_;
}

// Own workers are joined first, since destroying a joinable std::thread terminates the program.
// The incoming ones can keep running across the move because their jobs hold no pointer to either
// Assets.
Assets& Assets::operator=(Assets&& other) noexcept {
  if (this == &other) return *this;
  joinPainters();
  textures_ = std::move(other.textures_);
  later_ = std::move(other.later_);
  painters_ = std::move(other.painters_);
  clips_ = std::move(other.clips_);
  materials_ = std::move(other.materials_);
  paintThreads_ = std::move(other.paintThreads_);
  other.paintThreads_.clear();
  return *this;
}

Assets::~Assets() { joinPainters(); }

void Assets::joinPainters() {
  for (std::thread& t : paintThreads_)
    if (t.joinable()) t.join();
  paintThreads_.clear();
}

const Texture* Assets::AddTexture(Texture texture) {
  later_.erase(texture.name);  // replaced before anyone looked
  // A leftover painter would let TakePixels empty the new texture, and the next lookup would paint
  // the old picture in its place.
  painters_.erase(texture.name);
  auto& slot = textures_[texture.name];
  const std::uint32_t version = slot ? slot->version + 1 : 1;
  slot = std::make_unique<Texture>(std::move(texture));
  slot->version = version;
  return slot.get();
}

void Assets::AddTextureLater(std::string name, std::function<Texture()> paint) {
  const auto painted = textures_.find(name);
  // The version is settled before the painted texture is erased: replacing version 2 promises 3,
  // an unpainted name starts at 1.
  Later later{std::move(paint), {}, painted == textures_.end() ? 1u : painted->second->version + 1};
  if (painted != textures_.end()) textures_.erase(painted);
  painters_.erase(name);
  later_.insert_or_assign(std::move(name), std::move(later));
}

// Empty names selects every pending texture. Painters run off the calling thread and possibly side
// by side, so they must not depend on unguarded shared state.
void Assets::PaintAhead(const std::vector<std::string>& names) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // One thread (the browser page): each texture is painted when first looked up.
  (void)names;
#else
  struct Jobs {
    std::vector<std::packaged_task<Texture()>> tasks;
    std::atomic<std::size_t> next{0};
  };
  auto jobs = std::make_shared<Jobs>();
  for (auto& [name, later] : later_) {
    // A valid future means the texture is already queued, so a repeated call doesn't paint it
    // twice.
    if (later.ahead.valid()) continue;
    if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
    jobs->tasks.emplace_back(later.paint);  // a copy: this thread keeps its own
    later.ahead = jobs->tasks.back().get_future();
  }
  if (jobs->tasks.empty()) return;
  // Two at most: the start-up this serves is busy on its own thread too (the GL driver).
  const std::size_t threads = std::min<std::size_t>(jobs->tasks.size(), std::thread::hardware_concurrency() > 2 ? 2 : 1);
  for (std::size_t i = 0; i < threads; ++i)
    paintThreads_.emplace_back([jobs] {
      // Each fetch_add claims a different index, so no task runs twice. With 3 tasks and two
      // threads, 0, 1 and 2 are painted, then 3 and 4 end the loops.
      for (std::size_t k; (k = jobs->next.fetch_add(1)) < jobs->tasks.size();) jobs->tasks[k]();
    });
#endif
}

Texture Assets::paint(const std::string& name, const std::function<Texture()>& painter, std::uint32_t version) const {
  Texture texture = painter();
  texture.name = name;
  texture.version = version;
  return texture;
}

const Texture* Assets::paintNow(std::map<std::string, Later>::iterator later) const {
  Later& l = later->second;
  // get() blocks until the worker has finished this texture.
  Texture texture = l.ahead.valid() ? l.ahead.get() : l.paint();
  texture.name = later->first;
  texture.version = l.version;
  auto& slot = textures_[later->first];
  slot = std::make_unique<Texture>(std::move(texture));
  painters_[later->first] = std::move(l.paint);
  // Erased last, because l and the name both live inside this entry.
  later_.erase(later);
  return slot.get();
}

const Texture* Assets::FindTexture(const std::string& name) const {
  auto it = textures_.find(name);
  if (it != textures_.end()) {
    Texture& t = *it->second;
    // Empty pixels with a known painter mean TakePixels moved them out. The version stays the
    // same, as the picture does.
    if (t.rgba.empty())
      if (auto painter = painters_.find(name); painter != painters_.end())
        t = paint(name, painter->second, t.version);  // in place: holders of the pointer see it
    return &t;
  }
  auto later = later_.find(name);
  return later == later_.end() ? nullptr : paintNow(later);
}

// Answers without painting; 0 means unknown, since versions start at 1.
std::uint32_t Assets::TextureVersion(const std::string& name) const {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second->version;
  if (auto later = later_.find(name); later != later_.end()) return later->second.version;
  return 0;
}

std::vector<std::uint8_t> Assets::TakePixels(const std::string& name) const {
  if (!FindTexture(name)) return {};  // painted now if need be, and kept in textures_
  std::vector<std::uint8_t>& rgba = textures_.at(name)->rgba;
  // With no painter the pixels could not be recreated, so the caller gets a copy and the texture
  // keeps its own.
  if (!painters_.count(name)) return rgba;
  return std::exchange(rgba, {});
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
  // Holders of the earlier shared_ptr keep the old material.
  slot = std::make_shared<Material>(std::move(material));
  return slot;
}

void Assets::Merge(Assets&& other) {
  for (auto& [name, texture] : other.textures_) AddTexture(std::move(*texture));
  for (auto& [name, later] : other.later_) {
    const auto painted = textures_.find(name);
    if (painted != textures_.end()) {
      // Numbering continues from this object's texture, so version 3 here becomes 4 whatever other
      // had counted.
      later.version = painted->second->version + 1;
      textures_.erase(painted);
    }
    painters_.erase(name);
    later_.insert_or_assign(name, std::move(later));
  }
  // Must follow the AddTexture calls, which erase the painter of each name they store.
  for (auto& [name, painter] : other.painters_) painters_.insert_or_assign(name, std::move(painter));
  // Taken over before other is reset, whose assignment would otherwise wait for them to finish.
  for (std::thread& t : other.paintThreads_) paintThreads_.push_back(std::move(t));
  other.paintThreads_.clear();
  for (auto& [name, clip] : other.clips_) AddClip(std::move(*clip));
  for (auto& [name, material] : other.materials_) materials_[name] = std::move(material);
  other = Assets();
}

std::shared_ptr<Material> Assets::FindMaterial(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

}  // namespace engine
