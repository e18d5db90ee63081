// The browser front end: a full-page canvas with a WebGL 2 context that runs the engine's
// frames on the browser's animation frames, draws them with the shared OpenGL ES 3 renderer
// and feeds it pointer (mouse and touch) and keyboard input, with the phone app's manners:
// the back gesture or Escape is the back button, a hidden tab stops and saves, and the 3D
// scene's resolution follows the frames' pace (render_scale.h) under a full-resolution UI.
#pragma once

#include "engine/engine.h"
#include "engine/input.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::web {

struct PageOptions {
  std::string fontPath;  // in the page's file system (packaged with the wasm)
  // Where the glyph atlas baked at build time for that font lies (the same file system);
  // empty, or a stale cache: the page bakes the atlas itself.
  std::string fontCacheDir;
  // Paused while the tab is hidden (the WebAudio the engine was given); optional.
  engine::AudioBackend* audio = nullptr;
  // Called before every engine frame with the input about to be pushed in (the stand-in ads
  // raise their events here). Null: none.
  std::function<void(engine::Engine&, engine::InputFrame&)> beforeFrame;
  // Called after every engine frame (the page's own watchers: haptics, the run's state).
  // Null: none.
  std::function<void(engine::Engine&)> afterFrame;
};

// What the page's scripts ask of the game, set by the app every frame (skystep_web_state):
// a run is in play (the screen is kept awake), the main menu is up (the install button may
// show there and nowhere else).
struct PageState {
  bool runInPlay = false;
  bool menuShown = false;
};
void SetPageState(PageState state);

// A haptic pattern (on, off, on ... milliseconds) where the browser offers vibration;
// nothing elsewhere.
void Vibrate(const std::vector<int>& pattern);

// Opens the canvas and starts the frame loop, then returns: the browser calls each frame.
// The engine and everything in opts must live as long as the page. Returns false, with the
// reason on the page and in the console, when WebGL 2 or the renderer cannot be had.
bool StartPage(engine::Engine& engine, PageOptions opts);

}  // namespace platform::web
