// The headless world the tests run the engine in: the stand-in services (memory settings,
// the silent audio backend, the recording share sheet, the stand-in ad SDK attached to the
// engine) and a headless host with a fixed
// frame time on the 1080 x 1920 portrait screen. Plus small UI builders and a bounded wait
// for events that arrive from another thread.
#pragma once

#include "counting_settings.h"
#include "engine/engine.h"
#include "headless/headless_host.h"
#include "standins/standin_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace skystep_test {

struct HeadlessWorld : platform::standins::StandinServices {
  explicit HeadlessWorld(platform::standins::StandinAdsOptions adOptions = FastAds(),
                         platform::headless::HostOptions hostOptions = {})
      : StandinServices(adOptions), engine(withCountingStore()), host(engine, hostOptions) {
    Attach(engine);
  }
  engine::EngineServices withCountingStore() {
    engine::EngineServices s = services();
    s.settings = &settings;
    return s;
  }
  // Loads that answer at once (still from the SDK's thread) and never fail.
  static platform::standins::StandinAdsOptions FastAds() {
    platform::standins::StandinAdsOptions o;
    o.loadDelaySeconds = 0.0;
    return o;
  }

  // The store, counting writes: it stands in for the stand-ins' own plain memory settings.
  CountingSettings settings;
  engine::Engine engine;
  platform::headless::HeadlessHost host;
};

class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessWorld world;
  engine::Engine& engine = world.engine;
  platform::headless::HeadlessHost& host = world.host;
};

// A root canvas object.
inline engine::GameObject& MakeCanvas(engine::Engine& e, const std::string& name, int sortOrder = 0) {
  engine::GameObject& root = e.CreateObject(name);
  root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  return root;
}

// A button of size (canvas pixels) offset from its parent's centre; each click adds one
// to *clicks when clicks is given.
inline engine::GameObject& MakeButton(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                      int* clicks, engine::Vec2 size = {300, 120}, engine::Vec2 offset = {0, 0}) {
  engine::GameObject& b = e.CreateObject(name, &parent);
  b.AddComponent<engine::RectTransform>(size);
  b.transform().setLocalPosition(engine::Vec3(offset, 0.0f));
  b.AddComponent<engine::Image>();
  auto& button = b.AddComponent<engine::Button>();
  if (clicks) button.AddListener([clicks] { ++*clicks; });
  return b;
}

// A full-screen panel; a raycast target blocks what is drawn below it.
inline engine::GameObject& MakePanel(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                     bool raycastTarget) {
  engine::GameObject& p = e.CreateObject(name, &parent);
  p.AddComponent<engine::RectTransform>(engine::Vec2(100, 100), engine::Vec2(0.5f), /*stretch=*/true);
  p.AddComponent<engine::Image>(engine::Color32{0, 0, 0, 128}, std::string{}, raycastTarget);
  return p;
}

// Polls pred until it holds or timeout passes (a guard against hanging, not a measurement).
inline bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace skystep_test
