#include "headless/snapshot.h"

#include "engine/render.h"
#include "standins/recording_share_sheet.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <type_traits>
#include <variant>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace platform::headless {

namespace {

using nlohmann::json;

std::string demangled(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free must release it. If demangling fails,
  // the raw type.name() is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  const std::string full = status == 0 && name ? name.get() : type.name();
  // Drop every namespace, also those inside template arguments: "a::B<c::D>" is "B<D>".
  std::string out;
  std::size_t word = 0;  // where the identifier being copied began in out
  for (std::size_t i = 0; i < full.size(); ++i) {
    // In "a::B<c::D>" the first "::" erases "a" from index 0. The "<" then moves word to 2, so the
    // second "::" erases only "c" and leaves "B<".
    if (full.compare(i, 2, "::") == 0) {
      out.erase(word);
      ++i;
      continue;
    }
    const char c = full[i];
    out += c;
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) word = out.size();
  }
  return out;
}

json color(engine::Color32 c) { return json::array({c.r, c.g, c.b, c.a}); }

json vec3(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

json component(const engine::Component& c) {
  json j{{"type", ComponentTypeName(c)}, {"enabled", c.enabled()}};
  if (const auto* label = dynamic_cast<const engine::Label*>(&c)) j["text"] = label->text();
  if (const auto* mesh = dynamic_cast<const engine::TextMesh*>(&c)) j["text"] = mesh->text;
  if (const auto* r = dynamic_cast<const engine::MeshRenderer*>(&c)) {
    const engine::Material& m = r->effectiveMaterial();
    j["color"] = color(m.color);
    // No texture and no override are both written as null, so a mesh renderer's entry has the same
    // keys either way.
    j["texture"] = m.mainTexture.empty() ? json() : json(m.mainTexture);
    j["colorOverride"] = r->colorOverride() ? color(*r->colorOverride()) : json();
  }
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
              {"rotation", vec3(o.transform().localEulerAngles())},
              {"scale", vec3(o.transform().localScale())},
              {"components", std::move(components)}};
}

void addTree(const engine::GameObject& o, json& out) {
  // A destroyed object also hides its whole subtree, because the walk reaches children only
  // through their parent.
  if (o.destroyed()) return;
  out.push_back(object(o));
  for (const engine::GameObject* child : o.children()) addTree(*child, out);
}

json settings(const engine::Settings& s) {
  // Starting from an object makes an engine without settings give {} instead of null.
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

json shares(engine::ShareSheet* sheet) {
  auto* recording = dynamic_cast<standins::RecordingShareSheet*>(sheet);
  return recording ? json(recording->takeNew()) : json::array();
}

json statics(const engine::Engine& engine) {
  json j{{"timeScale", engine.time().timeScale}};
  // Each entry pairs a name with a function, called here so the value is the one at snapshot time.
  // An entry named "timeScale" would replace the one set above.
  for (const auto& [name, read] : engine.statics())
    std::visit(
        [&j, &name = name](const auto& v) {
          // A reader that returns monostate gives null, so its name still appears.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
            j[name] = nullptr;
          else
            j[name] = v;
        },
        read());
  return j;
}

}  // namespace

std::string ComponentTypeName(const engine::Component& component) {
  const char* own = component.typeName();
  // A null name or plain "Component" counts as no override; typeid on the reference then finds the
  // derived class.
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
              {"sounds", sounds(engine.audio())},
              {"shares", shares(engine.share())},
              {"statics", statics(engine)}};
}

}  // namespace platform::headless
