// Tweens and eases: the curves' values, the shake's path, and how tweens live and die with
// the frame loop (scaled time, callbacks, destroyed and inactive objects).
#include "engine/ease.h"
#include "engine/engine.h"
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using engine::Ease;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// An engine with no scene, for driving frames by hand.
struct EngineFixture : ::testing::Test {
  engine::MemorySettings settings;
  engine::Engine engine{engine::EngineServices{&settings}};

  void Frame() { engine.Frame(kFrame, engine::InputFrame{}); }
  // Runs frames until the tween ends; returns how many it took (capped).
  int FramesUntilDone(engine::TweenId id, int cap = 10000) {
    int frames = 0;
    while (engine.tweens().IsRunning(id) && frames < cap) {
      Frame();
      ++frames;
    }
    return frames;
  }
};

// ---------------------------------------------------------------- eases

struct EaseCase {
  Ease ease;
  float atHalf;
};

// Values at one half from the textbook formulas, worked by hand.
const EaseCase kEases[] = {
    {Ease::Default, 0.75f},       {Ease::Linear, 0.5f},
    {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},          {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},        {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},     {Ease::OutQuart, 0.9375f},       {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},    {Ease::OutQuint, 0.96875f},      {Ease::InOutQuint, 0.5f},
    {Ease::InSine, 0.2928932f},   {Ease::OutSine, 0.7071068f},     {Ease::InOutSine, 0.5f},
    {Ease::InExpo, 0.03125f},     {Ease::OutExpo, 0.96875f},       {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.1339746f},   {Ease::OutCirc, 0.8660254f},     {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},     {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},  {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},  {Ease::OutBounce, 0.765625f},    {Ease::InOutBounce, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsHalfValue) {
  std::set<Ease> seen;
  for (const auto& c : kEases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.ease)));
    seen.insert(c.ease);
    EXPECT_EQ(engine::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    // Scenes name their eases; every name leads back to its curve.
    EXPECT_EQ(engine::EaseByName(engine::EaseName(c.ease)), c.ease);
  }
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i)
    EXPECT_TRUE(seen.count(static_cast<Ease>(i))) << "ease " << i << " missing from the table";
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
  // Out(t) = 1 - In(1 - t), and the second half of an in-out mirrors the first: a wrong
  // branch in either half shows up away from the sample points of the table.
  const std::pair<Ease, Ease> pairs[] = {
      {Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic}, {Ease::InQuart, Ease::OutQuart},
      {Ease::InQuint, Ease::OutQuint},     {Ease::InSine, Ease::OutSine},   {Ease::InExpo, Ease::OutExpo},
      {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic},
      {Ease::InBounce, Ease::OutBounce},
  };
  for (auto [in, out] : pairs) {
    const Ease inOut = static_cast<Ease>(static_cast<int>(out) + 1);
    SCOPED_TRACE(std::string(engine::EaseName(inOut)));
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
      EXPECT_NEAR(engine::Evaluate(out, t), 1.0f - engine::Evaluate(in, 1.0f - t), 1e-5f) << "t=" << t;
      EXPECT_NEAR(engine::Evaluate(inOut, t), 1.0f - engine::Evaluate(inOut, 1.0f - t), 1e-5f) << "t=" << t;
    }
  }
}

TEST(Ease, NamesLookUpAndDefaultIsOutQuad) {
  ASSERT_TRUE(engine::EaseByName("InOutExpo").has_value());
  EXPECT_EQ(*engine::EaseByName("InOutExpo"), Ease::InOutExpo);
  const auto def = engine::EaseByName("Default");
  ASSERT_TRUE(def.has_value());
  for (float t : {0.1f, 0.3f, 0.7f}) EXPECT_EQ(engine::Evaluate(*def, t), engine::Evaluate(Ease::OutQuad, t));
  EXPECT_FALSE(engine::EaseByName("OutQuadratic").has_value());
  EXPECT_FALSE(engine::EaseByName("").has_value());
}

// ---------------------------------------------------------------- shakes

// The largest offset per axis relative to the strength (1 = at the strength's edge); an axis
// without strength must not move at all.
float RelativeOffset(const Vec3& offset, const Vec3& strength) {
  float m = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float off = std::abs(offset[i]);
    m = std::max(m, strength[i] != 0.0f ? off / strength[i] : (off > 1e-6f ? 1e9f : 0.0f));
  }
  return m;
}

struct ShakeCase {
  const char* name;
  bool scale;  // ShakeScale rather than ShakePosition
  Vec3 strength;
};

TEST_F(EngineFixture, ShakeStaysWithinItsStrengthAndEndsExactlyAtItsOrigin) {
  const ShakeCase cases[] = {
      {"position, xy", false, Vec3(0.5f, 0.3f, 0.0f)},
      {"position, all axes", false, Vec3(0.4f, 0.7f, 0.2f)},
      {"position, z only", false, Vec3(0.0f, 0.0f, 1.5f)},
      {"scale, uniform", true, Vec3(0.25f)},
  };
  engine.tweens().Seed(12345);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& obj = engine.CreateObject(c.name);
    const Vec3 origin = c.scale ? Vec3(1.5f, 0.8f, 1.2f) : Vec3(3.25f, -1.5f, 7.0f);
    if (c.scale) {
      obj.transform().setLocalScale(origin);
    } else {
      obj.transform().setLocalPosition(origin);
    }
    engine::ShakeParams p;
    p.duration = 0.6f;
    p.strength = c.strength;
    p.vibrato = 12;
    p.fadeOut = false;
    const auto id = c.scale ? engine.tweens().ShakeScale(obj, p) : engine.tweens().ShakePosition(obj, p);
    float widest = 0.0f;
    for (int f = 0; f < 600 && engine.tweens().IsRunning(id); ++f) {
      Frame();
      const Vec3 now = c.scale ? obj.transform().localScale() : obj.transform().localPosition();
      const float rel = RelativeOffset(now - origin, c.strength);
      ASSERT_LE(rel, 1.0f + 1e-4f) << "frame " << f;
      widest = std::max(widest, rel);
    }
    EXPECT_FALSE(engine.tweens().IsRunning(id));
    EXPECT_EQ(c.scale ? obj.transform().localScale() : obj.transform().localPosition(), origin);
    EXPECT_GT(widest, 0.3f) << "the shake hardly moved";
  }
}

TEST_F(EngineFixture, FadingShakeCalmsDownTowardTheEnd) {
  auto& obj = engine.CreateObject("shaken");
  engine::ShakeParams p;
  p.duration = 1.0f;
  p.strength = Vec3(1.0f, 1.0f, 0.0f);
  p.vibrato = 10;
  p.fadeOut = true;
  const auto id = engine.tweens().ShakePosition(obj, p);
  std::vector<float> offsets;
  while (engine.tweens().IsRunning(id)) {
    Frame();
    offsets.push_back(glm::length(obj.transform().localPosition()));
  }
  const auto third = offsets.size() / 3;
  const float early = *std::max_element(offsets.begin(), offsets.begin() + third);
  const float late = *std::max_element(offsets.end() - third, offsets.end());
  EXPECT_GT(early, 0.8f);
  EXPECT_LT(late, 0.5f * early);
}

// Where a shaken object turns: it swings back and forth, vibrato swings a second, each turn
// roughly opposite the one before (within the randomness), the turns of a fading shake
// shrinking linearly to nothing, and even the shortest shake swings out and back.
TEST_F(EngineFixture, AShakeSwingsBackAndForthAndAFadingOneShrinksLinearly) {
  struct Case {
    const char* name;
    float duration;
    bool fade;
    int swings;  // vibrato x duration, at least two
  };
  const Case cases[] = {{"steady", 0.625f, false, 10}, {"fading", 0.625f, true, 10}, {"short", 1.0f / 16, false, 2}};
  engine.tweens().Seed(99);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& obj = engine.CreateObject(c.name);
    engine::ShakeParams p;
    p.duration = c.duration;
    p.strength = Vec3(2.0f, 0.5f, 0.0f);
    p.vibrato = 16;  // a swing every 1/16 s: four frames of 1/64 s
    p.randomness = 30.0f;
    p.fadeOut = c.fade;
    const auto id = engine.tweens().ShakePosition(obj, p);
    // The offset on every frame, divided by the strength.
    std::vector<Vec3> path{Vec3(0.0f)};
    for (int f = 0; f < 1000 && engine.tweens().IsRunning(id); ++f) {
      engine.Frame(1.0f / 64, engine::InputFrame{});
      const Vec3 at = obj.transform().localPosition();
      path.push_back(Vec3(at.x / p.strength.x, at.y / p.strength.y, 0.0f));
    }
    // The turning points: where the motion reverses, then the end, back at the start.
    std::vector<Vec3> turns;
    for (std::size_t k = 1; k + 1 < path.size(); ++k)
      if (glm::dot(path[k] - path[k - 1], path[k + 1] - path[k]) < 0.0f) turns.push_back(path[k]);
    ASSERT_EQ(static_cast<int>(turns.size()), c.swings - 1);
    EXPECT_EQ(path.back(), Vec3(0.0f));
    for (std::size_t k = 0; k < turns.size(); ++k) {
      const float reach = c.fade ? 1.0f - static_cast<float>(k) / static_cast<float>(c.swings - 1) : 1.0f;
      EXPECT_NEAR(glm::length(turns[k]), reach, 1e-4f) << "turn " << k;
      if (k == 0) continue;
      // With 30 degrees of randomness each turn lies 150..210 degrees round from the one before.
      const float cosTurn = glm::dot(glm::normalize(turns[k - 1]), glm::normalize(turns[k]));
      EXPECT_LE(cosTurn, std::cos(glm::radians(150.0f)) + 1e-3f) << "turn " << k;
    }
  }
}

// ---------------------------------------------------------------- moves, turns, scales

TEST_F(EngineFixture, RotationTakesTheShortWayRoundOnEachAxis) {
  auto& obj = engine.CreateObject("turner");
  obj.transform().setLocalEulerAngles(Vec3(350.0f, 10.0f, 0.0f));
  // x turns +20 through 0, y turns -20 through 0; neither goes near 180.
  const auto id = engine.tweens().RotateTo(obj, Vec3(10.0f, 350.0f, 0.0f), 0.5f, Ease::Linear);
  int frames = 0;
  while (engine.tweens().IsRunning(id)) {
    Frame();
    ++frames;
    const Vec3 a = obj.transform().localEulerAngles();
    ASSERT_LE(std::abs(engine::wrapDegrees(a.x)), 10.0f + 1e-3f) << "frame " << frames;
    ASSERT_LE(std::abs(engine::wrapDegrees(a.y)), 10.0f + 1e-3f) << "frame " << frames;
    if (frames == 15) {  // half way
      EXPECT_NEAR(engine::wrapDegrees(a.x), 0.0f, 1e-3f);
      EXPECT_NEAR(engine::wrapDegrees(a.y), 0.0f, 1e-3f);
    }
  }
  EXPECT_EQ(obj.transform().localEulerAngles(), Vec3(10.0f, 350.0f, 0.0f));
}

TEST_F(EngineFixture, IdenticalMoveIsIgnoredAndADifferentOneTakesOverFromWhereItIs) {
  auto& obj = engine.CreateObject("mover");
  auto& tweens = engine.tweens();
  const auto first = tweens.MoveTo(obj, Vec3(6, 0, 0), 1.0f, Ease::Linear);
  for (int f = 0; f < 10; ++f) Frame();
  // Asked again every frame, as a follow script does: the move is not restarted.
  EXPECT_EQ(tweens.MoveTo(obj, Vec3(6, 0, 0), 1.0f, Ease::Linear), first);
  for (int f = 0; f < 20; ++f) Frame();
  EXPECT_NEAR(obj.transform().position().x, 3.0f, 1e-3f);

  const auto second = tweens.MoveTo(obj, Vec3(3, 6, 0), 1.0f, Ease::Linear);
  EXPECT_NE(second, first);
  EXPECT_FALSE(tweens.IsRunning(first));
  EXPECT_EQ(tweens.count(), 1u);
  for (int f = 0; f < 30; ++f) Frame();
  // From (3, 0, 0): x holds, y half way. Restarting from the origin or letting the first move
  // run on would both move x.
  EXPECT_NEAR(obj.transform().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(obj.transform().position().y, 3.0f, 1e-3f);
  // A change of duration or ease alone is a different request too.
  EXPECT_NE(tweens.MoveTo(obj, Vec3(3, 6, 0), 2.0f, Ease::Linear), second);
  EXPECT_NE(tweens.MoveTo(obj, Vec3(3, 6, 0), 2.0f, Ease::OutQuad), second);
  EXPECT_EQ(tweens.count(), 1u);
}

TEST_F(EngineFixture, MoveZDrivesOnlyZAndSnapsToWholeUnits) {
  auto& obj = engine.CreateObject("lift");
  const auto id = engine.tweens().MoveZ(obj, 10.0f, 0.5f, {}, Ease::Linear, /*snapping=*/true);
  for (int f = 0; engine.tweens().IsRunning(id); ++f) {
    obj.transform().setPosition(Vec3(0.25f * static_cast<float>(f), -2.0f, obj.transform().position().z));
    Frame();
    const Vec3 p = obj.transform().position();
    ASSERT_EQ(p.x, 0.25f * static_cast<float>(f));  // someone else steers x; the lift leaves it
    ASSERT_EQ(p.y, -2.0f);
    ASSERT_EQ(p.z, std::round(p.z));
  }
  EXPECT_EQ(obj.transform().position().z, 10.0f);
}

TEST_F(EngineFixture, LaterScaleTweenWinsSoAReleaseEndsAtItsTarget) {
  auto& button = engine.CreateObject("button");
  engine.tweens().ScaleTo(button, 0.9f, 0.1f, Ease::Linear);  // press
  Frame();
  Frame();
  const auto release = engine.tweens().ScaleTo(button, Vec3(1.0f), 0.1f, Ease::Linear);
  // Both run for a few frames; the release, written last, is what shows: from its first
  // frame (where it picks up the press's value) it only grows.
  Frame();
  float previous = button.transform().localScale().x;
  while (engine.tweens().IsRunning(release)) {
    Frame();
    ASSERT_GE(button.transform().localScale().x, previous);
    previous = button.transform().localScale().x;
  }
  EXPECT_EQ(button.transform().localScale(), Vec3(1.0f));
  EXPECT_EQ(engine.tweens().count(), 0u);
}

// ---------------------------------------------------------------- time and lifetime

TEST_F(EngineFixture, TweensRunOnScaledTime) {
  auto& obj = engine.CreateObject("clocked");
  // 0.49 s: 29.4 frames at normal speed, 14.7 at double, so no frame sits on the edge.
  const int normal = FramesUntilDone(engine.tweens().ScaleTo(obj, 2.0f, 0.49f));
  engine.SetTimeScale(2.0f);
  const int fast = FramesUntilDone(engine.tweens().ScaleTo(obj, 1.0f, 0.49f));
  engine.SetTimeScale(0.0f);  // paused: nothing moves
  const auto paused = engine.tweens().ScaleTo(obj, 3.0f, 0.1f);
  for (int f = 0; f < 30; ++f) Frame();
  EXPECT_EQ(normal, 30);
  EXPECT_EQ(fast, 15);
  EXPECT_TRUE(engine.tweens().IsRunning(paused));
  EXPECT_EQ(obj.transform().localScale(), Vec3(1.0f));
}

TEST_F(EngineFixture, CompletionRunsOnceAtTheTargetAndChainedTweensStartNextFrame) {
  auto& obj = engine.CreateObject("hopper");
  auto& tweens = engine.tweens();
  int completions = 0;
  float zAtCompletion = 0.0f;
  int chainedCompletions = 0;
  // 0.24 s: 14.4 frames, so the arrival does not hang on the rounding of the frame time.
  tweens.MoveZ(obj, 4.0f, 0.24f, [&] {
    ++completions;
    zAtCompletion = obj.transform().position().z;
    // The next hop, queued from the callback: it must not move within this update.
    tweens.MoveZ(obj, 8.0f, 0.25f, [&] { ++chainedCompletions; });
  });
  int frames = 0;
  while (completions == 0 && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 15);
  EXPECT_EQ(zAtCompletion, 4.0f);
  EXPECT_EQ(obj.transform().position().z, 4.0f);
  for (int f = 0; f < 60; ++f) Frame();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(chainedCompletions, 1);
  EXPECT_EQ(obj.transform().position().z, 8.0f);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(EngineFixture, ZeroDurationLandsNextFrameAndKillSkipsTheCallback) {
  auto& obj = engine.CreateObject("snap");
  auto& tweens = engine.tweens();
  int instant = 0, killed = 0;
  tweens.MoveZ(obj, -3.0f, 0.0f, [&] { ++instant; });
  const auto doomed = tweens.MoveZ(obj, 9.0f, 0.2f, [&] { ++killed; });
  tweens.Kill(doomed);
  EXPECT_FALSE(tweens.IsRunning(doomed));
  EXPECT_EQ(instant, 0);  // nothing happens before the frame's update
  Frame();
  EXPECT_EQ(instant, 1);
  EXPECT_EQ(obj.transform().position().z, -3.0f);
  for (int f = 0; f < 30; ++f) Frame();
  EXPECT_EQ(instant, 1);
  EXPECT_EQ(killed, 0);
}

TEST_F(EngineFixture, DestroyedObjectLosesItsTweensWithoutCallbacks) {
  auto& doomed = engine.CreateObject("doomed");
  auto& survivor = engine.CreateObject("survivor");
  int doomedCalls = 0, survivorCalls = 0;
  const auto gone = engine.tweens().MoveZ(doomed, 5.0f, 0.5f, [&] { ++doomedCalls; });
  engine.tweens().ShakeScale(doomed, engine::ShakeParams{});
  const auto kept = engine.tweens().MoveZ(survivor, 5.0f, 0.5f, [&] { ++survivorCalls; });
  Frame();
  engine.Destroy(doomed);
  Frame();  // destroyed at the end of this frame
  EXPECT_FALSE(engine.tweens().IsRunning(gone));
  EXPECT_TRUE(engine.tweens().IsRunning(kept));
  EXPECT_EQ(engine.tweens().count(), 1u);
  for (int f = 0; f < 60; ++f) Frame();
  EXPECT_EQ(doomedCalls, 0);
  EXPECT_EQ(survivorCalls, 1);
}

TEST_F(EngineFixture, InactiveObjectKeepsTweening) {
  auto& hidden = engine.CreateObject("hidden");
  hidden.SetActive(false);
  int calls = 0;
  const auto id = engine.tweens().MoveZ(hidden, 2.0f, 0.2f, [&] { ++calls; });
  engine.tweens().ScaleTo(hidden, 0.5f, 0.2f);
  FramesUntilDone(id);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(hidden.transform().position().z, 2.0f);
  EXPECT_EQ(hidden.transform().localScale(), Vec3(0.5f));
}

}  // namespace
