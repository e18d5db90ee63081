// Everything one launch runs on: the store, the services and the engine with the game
// registered, built in the order a launch needs them and destroyed in reverse.
#pragma once

#include "core/game_options.h"

#include "launch_options.h"

#include "standins/standin_services.h"

#include <engine/engine.h>
#include <engine/recording.h>

#include <functional>
#include <memory>
#include <string>

#ifdef SKYSTEP_HAS_SDL
#include "gl/texture_cache.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_share.h"
#include <vector>
#endif

namespace app {

bool Offscreen(const LaunchOptions& o);
bool Windowed(const LaunchOptions& o);
bool Unattended(const LaunchOptions& o);
std::string DataDirectory(const LaunchOptions& o);
void ToStandardError(engine::Log& log);
// The stand-in ads as the front end resolves them (o.seed must be set).
platform::standins::StandinAdsOptions AdOptions(const LaunchOptions& o);

struct Session {
  // o.seed must be set. replay, when given, is the header of the recording played back (its
  // settings are the store). storeOpened, when given, runs once the store is open, before the game is
  // registered (the start-up benchmark times the two apart).
  explicit Session(const LaunchOptions& o, const engine::RecordingHeader* replay = nullptr,
                   const std::function<void()>& storeOpened = {});

  engine::Log bootLog;
  std::unique_ptr<engine::Settings> settings;
  std::unique_ptr<engine::Calendar> calendar;
  std::unique_ptr<engine::DataFiles> files;  // null where nothing is to be kept (the bot, a playback)
  platform::standins::StandinServices standins;
#ifdef SKYSTEP_HAS_SDL
  std::unique_ptr<platform::sdl::SdlAudio> sdlAudio;
  std::unique_ptr<platform::sdl::ClipboardShareSheet> sdlShare;
  std::vector<platform::gl::PreparedTexture> firstTextures;  // made ready by PrepareFirstTextures
#endif
  game::GameOptions gameOptions;  // what the game was registered with
  std::unique_ptr<engine::Engine> engine;
};

#ifdef SKYSTEP_HAS_SDL
// For a front end that draws and is still starting its context: the textures of the launch
// scene's first frame made ready to upload, on the session's thread, into firstTextures.
void PrepareFirstTextures(Session& s);
#endif

}  // namespace app
