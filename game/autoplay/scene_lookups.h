// What the bot looks up every frame (objects by path, the ball, the stairs), kept while the
// engine's hierarchy is unchanged: no object created, destroyed, reparented, renamed or
// retagged since. Activation is always read live. A steady frame walks no path and scans no
// object list, and after the first lookup of each path nothing is allocated.
#pragma once

#include <engine/engine.h>

#include <string>
#include <string_view>
#include <vector>

namespace game::autoplay {

class SceneLookups {
 public:
  engine::GameObject* Find(engine::Engine& e, std::string_view path) {
    refresh(e);
    for (Entry& entry : paths_)
      if (entry.path == path) return resolved(e, entry);
    paths_.push_back(Entry{std::string(path)});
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
  struct Entry {
    std::string path;
    engine::GameObject* object = nullptr;
    std::uint64_t version = 0;  // the hierarchy version object was found in; 0: never
  };
  engine::GameObject* resolved(engine::Engine& e, Entry& entry) {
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
  std::vector<Entry> paths_;
  std::vector<engine::GameObject*> balls_, stairs_;
};

}  // namespace game::autoplay
