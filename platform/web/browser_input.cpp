#include "web/browser_input.h"

#include <array>
#include <utility>

namespace platform::web {

std::optional<engine::Key> KeyForCode(std::string_view code) {
  using engine::Key;
  static constexpr std::array<std::pair<std::string_view, Key>, 10> kKeys{{{"Escape", Key::Escape},
                                                                           {"Space", Key::Space},
                                                                           {"ArrowLeft", Key::Left},
                                                                           {"ArrowRight", Key::Right},
                                                                           {"ArrowUp", Key::Up},
                                                                           {"ArrowDown", Key::Down},
                                                                           {"KeyA", Key::A},
                                                                           {"KeyD", Key::D},
                                                                           {"KeyW", Key::W},
                                                                           {"KeyS", Key::S}}};
  for (const auto& [name, key] : kKeys)
    if (name == code) return key;
  return std::nullopt;
}

}  // namespace platform::web
