#include "sdl/sdl_share.h"

#include <engine/engine.h>

#include <SDL.h>

#include <cstdio>

namespace platform::sdl {
namespace {
constexpr float kNoticeSeconds = 2.0f;
constexpr int kNoticeSortOrder = 900;  // over the game, under an advertisement
}  // namespace

void ClipboardShareSheet::Open(const Request& request) {
  const bool copied = SDL_SetClipboardText(request.text.c_str()) == 0;
  const char* notice = copied ? "Copied to the clipboard" : "The clipboard is not available";
  std::fprintf(stderr, "Share: %s\n", notice);
  showNotice(notice);
}

// A toast near the bottom of the screen that goes away by itself; it survives a scene load
// so a share just before one still reads to its end.
void ClipboardShareSheet::showNotice(const char* text) {
  if (!engine_) return;
  engine::Engine& e = *engine_;
  engine::GameObject& root = e.CreateObject("ShareNotice");
  root.AddComponent<engine::Canvas>().sortOrder = kNoticeSortOrder;
  engine::GameObject& toast = e.CreateObject("Toast", &root);
  // Above the menu's bottom buttons (SKINS, LEVELS), narrow enough for one line.
  toast.AddComponent<engine::RectTransform>(engine::Vec2(760, 110), engine::Vec2(0.5f, 0.0f));
  toast.transform().setLocalPosition({0, 420, 0});
  toast.AddComponent<engine::Image>(engine::Color32{30, 26, 60, 220}, std::string(), false).cornerRadius = 60;
  engine::GameObject& label = e.CreateObject("Text", &toast);
  label.AddComponent<engine::RectTransform>(engine::Vec2(720, 110));
  label.AddComponent<engine::Label>(text, 40.0f, engine::Color32{255, 255, 255, 255});
  e.DontDestroyOnLoad(root);
  e.Destroy(root, kNoticeSeconds);
}

}  // namespace platform::sdl
