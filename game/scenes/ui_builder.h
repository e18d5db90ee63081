// Small helpers that build the scenes' UI objects: panels, buttons, labels and images.
#pragma once

#include "screens/button_pop_controller.h"

#include <engine/engine.h>

#include <string>

namespace game::ui {

// Anchors in the parent's rectangle (0..1 on each axis).
namespace anchor {
inline constexpr engine::Vec2 kTop{0.5f, 1.0f};
inline constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr engine::Vec2 kTopRight{1.0f, 1.0f};
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kBottom{0.5f, 0.0f};
}  // namespace anchor

// The smallest text the screens use, canvas pixels: 12 CSS pixels where a browser window
// 720 pixels high shows the whole 1920-high canvas.
inline constexpr float kSmallestText = 32.0f;

struct Place {
  engine::Vec2 size{100, 100};       // canvas pixels
  engine::Vec2 anchor{0.5f, 0.5f};   // in the parent's rectangle
  engine::Vec2 offset{0, 0};         // from the anchor, canvas pixels (y up)
};

engine::GameObject& Canvas(engine::Engine& e, const std::string& name, int sortOrder = 0);
// A full-size container; blocks the pointer only when it has a colour with alpha. On a
// screen wider than 9:16 its children keep to the portrait column in its middle.
engine::GameObject& Panel(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                          engine::Color32 color = {0, 0, 0, 0}, bool blocks = false);
engine::GameObject& Box(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Place& place,
                        engine::Color32 color, float cornerRadius = 0.0f, bool blocks = false);
engine::GameObject& Sprite(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& sprite, engine::Color32 tint = {255, 255, 255, 255});
engine::Label& Text(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Place& place,
                    const std::string& text, float fontSize, engine::Color32 color,
                    engine::TextAlign align = engine::TextAlign::Center);
// Rings on-sky text in the opposite of its own colour (a light label in dark ink, a dark
// one in white), so it reads on the day sky, the night sky and the stairs alike.
engine::Label& OnSky(engine::Label& label);
// Adds a scene's press feedback to a button: each mode's scene uses its mode's copy.
using AddFeedback = void (*)(engine::GameObject& button);
template <Mode M>
void AddPop(engine::GameObject& button) { button.AddComponent<ButtonPopControllerT<M>>(); }

// A button with a rounded background and the press feedback; an optional icon and caption.
engine::Button& Button(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Place& place,
                       engine::Color32 color, const std::string& icon = {}, const std::string& caption = {},
                       float captionSize = 56.0f, AddFeedback feedback = &AddPop<Mode::Endless>);
// An icon and a number on a white pill (best score, diamonds); returns the number's label.
engine::Label& CounterCard(engine::Engine& e, engine::GameObject& parent, const std::string& card,
                           const std::string& label, const Place& place, const std::string& icon,
                           const std::string& text);

}  // namespace game::ui
