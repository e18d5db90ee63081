#include "scenes/ui_builder.h"

#include "core/palette.h"

namespace game::ui {

namespace {
engine::GameObject& placed(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Place& place) {
  engine::GameObject& obj = e.CreateObject(name, &parent);
  obj.AddComponent<engine::RectTransform>(place.size, place.anchor);
  obj.transform().setLocalPosition(engine::Vec3(place.offset, 0.0f));
  return obj;
}
}  // namespace

engine::GameObject& Canvas(engine::Engine& e, const std::string& name, int sortOrder) {
  engine::GameObject& obj = e.CreateObject(name);
  obj.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  return obj;
}

engine::GameObject& Panel(engine::Engine& e, engine::GameObject& parent, const std::string& name, engine::Color32 color,
                          bool blocks) {
  engine::GameObject& obj = e.CreateObject(name, &parent);
  // Its dim fills the screen; what it holds stays in the portrait column of a wide screen.
  obj.AddComponent<engine::RectTransform>(engine::Vec2(0, 0), engine::Vec2(0.5f, 0.5f), true).setColumnAspect(9.0f / 16.0f);
  if (color.a > 0 || blocks) obj.AddComponent<engine::Image>(color, std::string(), blocks);
  return obj;
}

engine::GameObject& Box(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Place& place,
                        engine::Color32 color, float cornerRadius, bool blocks) {
  engine::GameObject& obj = placed(e, parent, name, place);
  obj.AddComponent<engine::Image>(color, std::string(), blocks).cornerRadius = cornerRadius;
  return obj;
}

engine::GameObject& Sprite(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& sprite, engine::Color32 tint) {
  engine::GameObject& obj = placed(e, parent, name, place);
  obj.AddComponent<engine::Image>(tint, sprite, false);
  return obj;
}

engine::Label& Text(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Place& place,
                    const std::string& text, float fontSize, engine::Color32 color, engine::TextAlign align) {
  engine::GameObject& obj = placed(e, parent, name, place);
  auto& label = obj.AddComponent<engine::Label>(text, fontSize, color);
  label.align = align;
  return label;
}

// A channel sum above 384 counts as light, so a grey of 128 is still dark. The ring is 3 wide up
// to a font size of about 66, and 4.5 at size 100. The colour is read once: recolouring the label
// later needs another call.
engine::Label& OnSky(engine::Label& label) {
  const engine::Color32 c = label.color;
  const bool light = c.r + c.g + c.b > 3 * 128;
  label.outline = light ? palette::TextOutline : palette::TextLight;
  label.outlineWidth = std::max(3.0f, label.fontSize * 0.045f);  // thicker on large text
  return label;
}

engine::Button& Button(engine::Engine& e, engine::GameObject& parent, const std::string& name, const Place& place,
                       engine::Color32 color, const std::string& icon, const std::string& caption, float captionSize, AddFeedback feedback) {
  engine::GameObject& obj = placed(e, parent, name, place);
  obj.AddComponent<engine::Image>(color, std::string(), true).cornerRadius = std::min(place.size.x, place.size.y) * 0.3f;
  auto& button = obj.AddComponent<engine::Button>();
  feedback(obj);
  const float iconSize = std::min(place.size.x, place.size.y) * 0.62f;
  if (!icon.empty()) {
    // An icon alone is centred; beside a caption it moves to the left edge. On a 300 by 100 button
    // the icon is 62 wide and centred at -103.5, which leaves 15.5 of margin, and the caption
    // shifts 18.6 to the right.
    Place p{{iconSize, iconSize}, {0.5f, 0.5f}, {caption.empty() ? 0.0f : -place.size.x * 0.5f + iconSize * 0.75f, 0}};
    Sprite(e, obj, "Icon", p, icon);
  }
  if (!caption.empty()) Text(e, obj, "Caption", Place{place.size, {0.5f, 0.5f}, {icon.empty() ? 0.0f : iconSize * 0.3f, 0}}, caption, captionSize, {255, 255, 255, 255});
  return button;
}

engine::Label& CounterCard(engine::Engine& e, engine::GameObject& parent, const std::string& card,
                           const std::string& label, const Place& place, const std::string& icon,
                           const std::string& text) {
  engine::GameObject& box = Box(e, parent, card, place, palette::Card, place.size.y * 0.5f);
  const float h = place.size.y;
  Sprite(e, box, "Icon", Place{{h * 0.7f, h * 0.7f}, {0.0f, 0.5f}, {h * 0.6f, 0}}, icon);
  return Text(e, box, label, Place{{place.size.x - h * 1.2f, h}, {0.0f, 0.5f}, {h * 1.1f + (place.size.x - h * 1.2f) * 0.5f, 0}},
              text, std::max(h * 0.55f, kSmallestText), palette::TextDark, engine::TextAlign::Left);
}

}  // namespace game::ui
