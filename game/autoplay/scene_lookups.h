// What the bot looks up every frame (objects by path, the ball, the stairs), kept while the
// engine's hierarchy is unchanged: no object created, destroyed, reparented, renamed or
// retagged since. Activation is always read live. A steady frame walks no path and scans no
// object list, and after the first lookup of each path nothing is allocated.
#pragma once

#include <engine/engine.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::autoplay {

class SceneLookups {
 public:
  // A path looked up again and again, holding its own answer: finding it compares no text.
  struct Path {
    std::string path;
    engine::GameObject* object = nullptr;
    std::uint64_t version = 0;  // the hierarchy version object was found in; 0: never
  };
  engine::GameObject* Find(engine::Engine& e, Path& path) {
    refresh(e);
    return resolved(e, path);
  }
  engine::GameObject* Find(engine::Engine& e, std::string_view path) {
    refresh(e);
    for (Path& entry : paths_)
      if (entry.path == path) return resolved(e, entry);
    paths_.push_back(Path{std::string(path)});
    return resolved(e, paths_.back());
  }
  // Root objects named "Ball", in creation order.
  const std::vector<engine::GameObject*>& Balls(engine::Engine& e) {
    refresh(e);
    return balls_;
  }
  // Root objects tagged "Stair" or "WinnerStair", in creation order.
  const std::vector<engine::GameObject*>& Stairs(engine::Engine& e) {
    refresh(e);
    return stairs_;
  }

 private:
  engine::GameObject* resolved(engine::Engine& e, Path& entry) {
    if (entry.version != version_) {
      entry.object = e.FindByPath(entry.path);
      entry.version = version_;
    }
    return entry.object;
  }
  void refresh(engine::Engine& e) {
    if (version_ == e.hierarchyVersion()) return;
    version_ = e.hierarchyVersion();
    balls_.clear();
    stairs_.clear();
    for (auto& o : e.objects()) {
      if (o->parent() || o->destroyed()) continue;
      if (o->name() == "Ball") balls_.push_back(o.get());
      if (o->CompareTag("Stair") || o->CompareTag("WinnerStair")) stairs_.push_back(o.get());
    }
  }

  std::uint64_t version_ = 0;
  std::vector<Path> paths_;
  std::vector<engine::GameObject*> balls_, stairs_;
};

}  // namespace game::autoplay
