#include "headless/snapshot.h"

#include "engine/render.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace platform::headless {

namespace {

using nlohmann::json;

std::string demangled(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  const std::size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

json vec3(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

json component(const engine::Component& c) {
  json j{{"type", ComponentTypeName(c)}, {"enabled", c.enabled()}};
  if (const auto* label = dynamic_cast<const engine::Label*>(&c)) j["text"] = label->text();
  if (const auto* mesh = dynamic_cast<const engine::TextMesh*>(&c)) j["text"] = mesh->text;
  return j;
}

json object(const engine::GameObject& o) {
  json components = json::array();
  for (const auto& c : o.components()) components.push_back(component(*c));
  return json{{"path", o.path()},
              {"name", o.name()},
              {"tag", o.tag()},
              {"activeSelf", o.activeSelf()},
              {"activeInHierarchy", o.activeInHierarchy()},
              {"position", vec3(o.transform().position())},
              {"components", std::move(components)}};
}

void addTree(const engine::GameObject& o, json& out) {
  if (o.destroyed()) return;
  out.push_back(object(o));
  for (const engine::GameObject* child : o.children()) addTree(*child, out);
}

json settings(const engine::Settings& s) {
  json j = json::object();
  for (const auto& e : s.Entries()) {
    if (e.type == engine::Settings::Type::Int)
      j[e.key] = e.intValue;
    else
      j[e.key] = e.stringValue;
  }
  return j;
}

json sounds(engine::Audio& audio) {
  json j = json::array();
  for (const auto& p : audio.takeNew())
    j.push_back({{"clip", p.clip}, {"loop", p.loop}, {"volume", p.volume}, {"frame", p.frame}});
  return j;
}

}  // namespace

std::string ComponentTypeName(const engine::Component& component) {
  const char* own = component.typeName();
  if (own && std::strcmp(own, "Component") != 0) return own;
  return demangled(typeid(component));
}

json Snapshot(engine::Engine& engine) {
  json objects = json::array();
  for (const auto& o : engine.objects())
    if (!o->parent()) addTree(*o, objects);
  const engine::Time& t = engine.time();
  return json{{"scene", engine.activeSceneIndex()},
              {"frame", t.frameCount},
              {"time", t.time},
              {"timeScale", t.timeScale},
              {"objects", std::move(objects)},
              {"settings", settings(engine.settings())},
              {"log", engine.log().takeNew()},
              {"sounds", sounds(engine.audio())}};
}

}  // namespace platform::headless
