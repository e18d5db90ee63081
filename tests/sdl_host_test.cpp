// The window host: its frame loop on SDL's offscreen video driver (no display needed), and
// the parts that need no window at all: the audio mixer, the SDL event to InputFrame
// translation, frame pacing, mipmap levels, text layout and the UI quad batches.
#if SKYSTEP_HAS_SDL

#include "engine/engine.h"
#include "engine/render.h"
#include "sdl/sdl_host.h"
#include "counting_settings.h"
#include "gl_required.h"

#include "gl/font_atlas.h"
#include "sdl/frame_pacer.h"
#include "sdl/input_collector.h"
#include "sdl/sdl_audio.h"
#include "audio/mixer.h"
#include "gl/mip_chain.h"
#include "gl/text_layout.h"
#include "gl/ui_geometry.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace platform::sdl;
using namespace platform::gl;
using namespace platform::audio;
using engine::Key;

namespace {

// ---- mixer ----

Samples Constant(float value, std::size_t n) { return std::make_shared<const std::vector<float>>(n, value); }

// The buffer starts at 99, so a Mix that added to what it finds, or left samples untouched, would
// show in the results. Mix is told only the frame count, so channels here must equal the count the
// mixer was built with, or the buffer has the wrong size.
std::vector<float> MixFrames(Mixer& m, int frames, int channels = 2) {
  std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);  // Mix must overwrite
  m.Mix(out.data(), frames);
  return out;
}

TEST(MixerTest, ASourcePlaysOneClipAtATimeAndSourcesAddUp) {
  Mixer m(44100, 2);
  // Both hold 0 on purpose: a source is told apart by its address, not by the value stored there.
  const int a = 0, b = 0;
  m.Play(&a, Constant(0.5f, 1000), 44100, false);
  // Had both clips gone on playing, the sum would be 0.5 - 0.25 = 0.25; reading -0.25 shows the
  // first was replaced and not mixed in.
  m.Play(&a, Constant(-0.25f, 1000), 44100, false);  // cuts the first
  std::vector<float> out = MixFrames(m, 4);
  for (float s : out) EXPECT_FLOAT_EQ(s, -0.25f);
  EXPECT_EQ(m.playingVoices(), 1);

  // A different address gets a voice of its own, so the output is now -0.25 + 0.5 = 0.25.
  m.Play(&b, Constant(0.5f, 1000), 44100, false);
  out = MixFrames(m, 4);
  for (float s : out) EXPECT_FLOAT_EQ(s, 0.25f);
  EXPECT_EQ(m.playingVoices(), 2);
}

TEST(MixerTest, ClipsEndOrLoopAndFinishedOnesAreHandedBackForFreeing) {
  Mixer m(44100, 1);
  const int once = 0, looped = 0;
  const Samples ramp = std::make_shared<const std::vector<float>>(std::vector<float>{0.1f, 0.2f, 0.3f});
  m.Play(&looped, ramp, 44100, true);
  // Seven frames run through the three-sample clip twice and start it a third time, so both wraps
  // must come without a gap or a repeated sample.
  std::vector<float> out = MixFrames(m, 7, 1);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(i)], expected[i]) << i;

  Mixer single(44100, 1);
  single.Play(&once, ramp, 44100, false);
  // Five frames from three samples: the last two must be silence, and the voice stops counting as
  // playing within this same block.
  out = MixFrames(single, 5, 1);
  EXPECT_FLOAT_EQ(out[2], 0.3f);
  EXPECT_FLOAT_EQ(out[3], 0.0f);
  EXPECT_FLOAT_EQ(out[4], 0.0f);
  EXPECT_EQ(single.playingVoices(), 0);
  // The ended voice's samples come back on the next play, to be freed by the caller.
  const std::vector<Samples> released = single.Play(&looped, Constant(0.1f, 10), 44100, false);
  ASSERT_EQ(released.size(), 1u);
  // This compares shared pointers, so the very buffer that was played must come back, not an equal
  // copy.
  EXPECT_EQ(released[0], ramp);
}

TEST(MixerTest, ClipsAtOtherRatesAreResampledAndTheVolumeRampsAndClamps) {
  Mixer m(44100, 1);
  const int s = 0;
  m.Play(&s, std::make_shared<const std::vector<float>>(std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}), 22050, false);
  std::vector<float> out = MixFrames(m, 4, 1);
  const float halfRate[] = {0.0f, 0.25f, 0.5f, 0.75f};  // two output frames per clip sample
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(i)], halfRate[i]) << i;
  // Pitch 2 steps two clip samples per output frame: an octave up, over in half the time.
  const Samples ramp = std::make_shared<const std::vector<float>>(std::vector<float>{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
  m.Play(&s, ramp, 44100, false, 2.0f);
  out = MixFrames(m, 4, 1);
  const float octave[] = {0.0f, 0.2f, 0.4f, 0.0f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(i)], octave[i]) << i;

  Mixer loud(44100, 1);
  const int x = 0, y = 0;
  loud.Play(&x, Constant(0.8f, 1000), 44100, true);
  loud.Play(&y, Constant(0.8f, 1000), 44100, true);
  out = MixFrames(loud, 8, 1);
  for (float v : out) EXPECT_FLOAT_EQ(v, 1.0f);  // 1.6 clamps

  loud.SetVolume(0.0f);
  out = MixFrames(loud, 8, 1);
  EXPECT_GT(out.front(), 0.5f);  // the change ramps across the block instead of clicking
  EXPECT_FLOAT_EQ(out.back(), 0.0f);
  for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]);
  out = MixFrames(loud, 8, 1);
  for (float v : out) EXPECT_FLOAT_EQ(v, 0.0f);
}

// ---- the audio device ----

// The device opens after the first frame, on a thread of its own: what the game did before
// then reaches it. SDL's dummy driver gives a device on any machine.
TEST(SdlAudioTest, PlaysAndAPauseFromBeforeTheDeviceOpenedReachIt) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  engine::AudioClip hit{"hit", 22050, std::vector<float>(2205, 0.5f)}, coin{"coin", 44100, std::vector<float>(441, 0.2f)};
  int ballSource = 0, coinSource = 0;
  for (const bool pauseFirst : {false, true}) {
    SCOPED_TRACE(pauseFirst);
    platform::sdl::SdlAudio audio;
    if (pauseFirst) audio.Pause(true);
    audio.Play(&ballSource, coin, false, 1.0f);
    audio.Play(&ballSource, hit, true, 1.0f);  // cuts the coin on the same source, as the mixer would
    audio.Play(&coinSource, coin, true, 1.0f);
    audio.SetListenerVolume(0.5f);
    audio.OpenInBackground();
    audio.FinishOpening();
    ASSERT_TRUE(audio.isOpen()) << audio.error();
    EXPECT_EQ(audio.playingVoices(), 2);
    EXPECT_EQ(audio.paused(), pauseFirst);
    audio.Pause(false);
    EXPECT_FALSE(audio.paused());
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

// ---- input ----

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The which field names the device. SDL_TOUCH_MOUSEID marks a mouse event that SDL derived from a
// touch; the default 0 stands for an ordinary mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
// coordinates, so the collector has to scale the two differently.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(InputCollectorTest, ScancodesMapToTheEngineKeysAndTheBackButtonIsEscape) {
  // Two scancodes share Escape, so the mapping cannot be inverted. Q stands for the keys the
  // engine does not use, which must give no key at all.
  const struct {
    SDL_Scancode code;
    std::optional<Key> key;
  } cases[] = {{SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Escape}, {SDL_SCANCODE_SPACE, Key::Space},
               {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_RIGHT, Key::Right},     {SDL_SCANCODE_UP, Key::Up},
               {SDL_SCANCODE_DOWN, Key::Down},     {SDL_SCANCODE_A, Key::A},             {SDL_SCANCODE_D, Key::D},
               {SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_S, Key::S},             {SDL_SCANCODE_Q, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(KeyForScancode(c.code), c.key) << SDL_GetScancodeName(c.code);
}

TEST(InputCollectorTest, APressReleasedWithinOneFrameStillShowsForThatFrame) {
  InputCollector in;
  in.SetSurface(1, 1, 540, 960);
  in.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
  in.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
  in.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
  in.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 20));
  // Next ends a frame's worth of events. A press seen since the previous call is reported once
  // even if its release has already arrived; the call after that reports the state that is left.
  engine::InputFrame f = in.Next();
  EXPECT_TRUE(f.keysHeld[static_cast<int>(Key::Escape)]);
  EXPECT_TRUE(f.pointerHeld);
  f = in.Next();
  EXPECT_FALSE(f.keysHeld[static_cast<int>(Key::Escape)]);
  EXPECT_FALSE(f.pointerHeld);

  in.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  EXPECT_TRUE(in.Next().keysHeld[static_cast<int>(Key::Space)]);
  EXPECT_TRUE(in.Next().keysHeld[static_cast<int>(Key::Space)]);  // held across frames
  in.ReleaseAll();                                                  // focus lost: its release never comes
  EXPECT_FALSE(in.Next().keysHeld[static_cast<int>(Key::Space)]);
}

TEST(InputCollectorTest, MouseAndFirstFingerArePointersInDrawablePixels) {
  InputCollector in;
  in.SetSurface(2, 2, 1080, 1920);  // a high-DPI window: two pixels per point
  in.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  engine::InputFrame f = in.Next();
  // Window points times the scale given to SetSurface: 100 * 2 = 200 and 200 * 2 = 400.
  EXPECT_EQ(f.pointerPosition, engine::Vec2(200, 400));
  EXPECT_EQ(f.screenWidth, 1080);
  in.Handle(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));
  // Uses up the frame of the release, so the checks that follow start with no pointer held.
  in.Next();

  // Mouse events SDL makes up from touches are ignored; the finger itself counts.
  in.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(in.Next().pointerHeld);
  in.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
  in.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger does not steal the pointer
  f = in.Next();
  EXPECT_TRUE(f.pointerHeld);
  // Finger fractions scale by the drawable size, not by the pixel ratio: 0.25 * 1080 = 270 and 0.5
  // * 1920 = 960.
  EXPECT_EQ(f.pointerPosition, engine::Vec2(270, 960));
  in.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  // Lifting the finger that is not the pointer must not end the hold; only the release of finger 7
  // does that.
  in.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  f = in.Next();
  EXPECT_TRUE(f.pointerHeld);
  EXPECT_EQ(f.pointerPosition, engine::Vec2(540, 960));
  in.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  EXPECT_FALSE(in.Next().pointerHeld);
}

// ---- frame pacing ----

TEST(FramePacerTest, VsyncJitterSnapsToWholeRefreshesWithoutLosingTime) {
  const double period = 1.0 / 60.0;
  FramePacer pacer(period);
  pacer.Reset(0.0);
  // Each interval is close to a whole number of 16.67 ms refreshes, the fourth to two of them, as
  // after a missed frame. Together they last 116.7 ms, which is seven refreshes, so the snapped
  // steps and the real clock should end up level.
  const double intervals[] = {0.0162, 0.0171, 0.0166, 0.0335, 0.0160, 0.0173};
  const double expectedRefreshes[] = {1, 1, 1, 2, 1, 1};
  double now = 0.0, handedOut = 0.0;
  for (std::size_t i = 0; i < std::size(intervals); ++i) {
    now += intervals[i];
    const float dt = pacer.Tick(now);
    EXPECT_NEAR(dt, expectedRefreshes[i] * period, 1e-6) << i;
    handedOut += dt;
  }
  EXPECT_NEAR(handedOut, now, period * 0.1);

  // A display running a little slower than it reports: snapping alone would lose the
  // difference every frame; carried over, the game clock keeps up with the real one.
  for (int i = 0; i < 12; ++i) {
    // Twelve frames of 17.2 ms last 206.4 ms, while twelve plain refreshes make 200 ms. The 6.4 ms
    // between them is well past the tolerance of about 1.7 ms, so a pacer that dropped its
    // rounding error would fail here.
    now += 0.0172;
    handedOut += pacer.Tick(now);
  }
  EXPECT_NEAR(handedOut, now, period * 0.1);
}

TEST(FramePacerTest, StallsAreCutAndAResetDropsTheTimeAway) {
  FramePacer pacer(1.0 / 60.0);
  pacer.Reset(10.0);
  // Tick takes absolute seconds, so this is a two-second gap since the reset; it is handed out as
  // one step of kMaxStep.
  EXPECT_FLOAT_EQ(pacer.Tick(12.0), static_cast<float>(FramePacer::kMaxStep));
  EXPECT_NEAR(pacer.Tick(12.0 + 1.0 / 60.0), 1.0 / 60.0, 1e-6);  // nothing of the stall is paid back
  pacer.Reset(100.0);  // back from the background
  EXPECT_NEAR(pacer.Tick(100.0 + 1.0 / 60.0), 1.0 / 60.0, 1e-6);

  // A period of 0 means there is no refresh to snap to, and the step is simply the time passed
  // since the last call.
  FramePacer free(0.0);  // no refresh known: measured time as it is
  free.Reset(0.0);
  EXPECT_NEAR(free.Tick(0.0123), 0.0123, 1e-6);
}

// ---- mipmap levels ----

// Each level made in place over the one before: the rounded mean of every 2x2 block, an odd
// side dropping its last row or column, a side one texel long repeating it.
TEST(MipChainTest, HalvingInPlaceGivesTheMeanOfEachBlock) {
  // The sizes cover even sides, odd sides such as 5x3, where the last column and row have no
  // partner, and sides of length one, down to 1x1, which stays 1x1.
  const struct {
    int w, h, channels;
  } cases[] = {{4, 4, 4}, {6, 2, 1}, {5, 3, 4}, {1, 4, 4}, {4, 1, 1}, {1, 1, 4}, {3, 5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.channels));
    const auto cn = static_cast<std::size_t>(c.channels);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.w * c.h) * cn);
    // 37 and 251 share no factor and no case has more than 64 bytes, so the bytes within one image
    // all differ. Reading a wrong column, row or channel therefore tends to change the mean.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 37 + 11) % 251);
    const auto at = [&](int x, int y, std::size_t k) {
      return static_cast<unsigned>(pixels[(static_cast<std::size_t>(y * c.w + x)) * cn + k]);
    };
    const int nw = std::max(c.w / 2, 1), nh = std::max(c.h / 2, 1);
    std::vector<std::uint8_t> want;
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (std::size_t k = 0; k < cn; ++k) {
          // The clamp takes effect only on a side one texel long, where the texel is averaged with
          // itself. On longer sides 2 * x + 1 is inside the image already.
          const int x1 = std::min(2 * x + 1, c.w - 1), y1 = std::min(2 * y + 1, c.h - 1);
          // Adding 2 before dividing by 4 rounds to the nearest value, halves upward: 1 + 1 + 2 +
          // 2 = 6 gives (6 + 2) / 4 = 2, where plain division would give 1.
          want.push_back(static_cast<std::uint8_t>((at(2 * x, 2 * y, k) + at(x1, 2 * y, k) + at(2 * x, y1, k) + at(x1, y1, k) + 2) / 4));
        }
    // HalveInPlace overwrites its input, so it works on a copy while the expected level is
    // computed from the untouched pixels.
    std::vector<std::uint8_t> got = pixels;
    HalveInPlace(got.data(), c.w, c.h, c.channels);
    // The result is packed at the front of the buffer; what lies beyond the smaller level is left
    // over from the larger one and is not compared.
    got.resize(want.size());
    EXPECT_EQ(got, want);
  }
}

// ---- text and UI quads ----

class FontTest : public ::testing::Test {
 protected:
  // Loads the font once for all tests of the suite. The raw pointer owns the atlas from release()
  // on, until TearDownTestSuite deletes it.
  static void SetUpTestSuite() {
    std::string error;
    path_ = FindDefaultFont();
    if (!path_.empty()) font_ = FontAtlas::Load(path_, error).release();
    if (!font_) loadError_ = error;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override {
    // A machine without the font skips these tests, but a font that is found and does not load is
    // a failure. An empty path_ is what tells the two apart.
    if (path_.empty()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    ASSERT_TRUE(font_) << "the installed font does not load: " << loadError_;
  }
  const FontAtlas& font() const { return *font_; }

  // Distinct baselines (rows of text) among the quads.
  static int Lines(const std::vector<GlyphQuad>& quads, float size) {
    std::vector<float> rows;
    for (const GlyphQuad& q : quads) {
      // Quads of one row end at slightly different heights, as with a comma or a Q, so bottoms
      // less than half the font size apart count as the same row: under 24 pixels at size 48.
      const bool known = std::any_of(rows.begin(), rows.end(), [&](float r) { return std::abs(r - q.y1) < size * 0.5f; });
      if (!known) rows.push_back(q.y1);
    }
    return static_cast<int>(rows.size());
  }

 private:
  static inline FontAtlas* font_ = nullptr;
  static inline std::string path_, loadError_;
};

// The glyph atlas cache: a second load reads the bake from the file (so a change in the file
// shows), and a file that is cut short or made for another font is ignored and rewritten.
TEST_F(FontTest, TheBakeIsCachedAndADamagedCacheIsBakedAgain) {
  skystep_test::TempDir dir;
  std::string error;
  const std::string path = FindDefaultFont();
  auto first = FontAtlas::Load(path, error, dir.path().string());
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(first->fromCache());
  EXPECT_EQ(first->pixels(), font().pixels()) << "a cached load bakes what a plain one does";
  const std::filesystem::path file = dir.path() / "glyph-atlas.bin";
  ASSERT_TRUE(std::filesystem::exists(file));
  const auto size = std::filesystem::file_size(file);

  {  // the last pixel of the file, marked: a load that reads the cache shows the mark
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(-1, std::ios::end);
    f.put(static_cast<char>(font().pixels().back() ^ 0xFF));
  }
  auto cached = FontAtlas::Load(path, error, dir.path().string());
  ASSERT_TRUE(cached) << error;
  EXPECT_TRUE(cached->fromCache());
  EXPECT_EQ(cached->pixels().back(), static_cast<std::uint8_t>(font().pixels().back() ^ 0xFF));
  EXPECT_EQ(cached->glyph(U'A').x, font().glyph(U'A').x);
  EXPECT_EQ(cached->glyph(U'A').advance, font().glyph(U'A').advance);
  EXPECT_EQ(cached->lineHeight(), font().lineHeight());
  EXPECT_EQ(cached->kerning(U'A', U'V'), font().kerning(U'A', U'V')) << "kerning still comes from the font";

  for (const auto& damage : {std::function<void()>([&] { std::filesystem::resize_file(file, size / 2); }),
                             std::function<void()>([&] {  // the key: the cache of another font
                               std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
                               f.seekg(8);
                               const char key = static_cast<char>(f.get());
                               f.seekp(8);
                               f.put(static_cast<char>(key ^ 0x5a));
                             })}) {
    damage();
    auto rebaked = FontAtlas::Load(path, error, dir.path().string());
    ASSERT_TRUE(rebaked) << error;
    EXPECT_FALSE(rebaked->fromCache());
    EXPECT_EQ(rebaked->pixels(), font().pixels());
    EXPECT_EQ(std::filesystem::file_size(file), size) << "the cache is written again";
  }
}

// The cache file's header as today's build writes it: "SKYSDF01", the bake's key, the atlas
// size and the four metrics, the glyph count; a later build that reads it differently bakes
// every launch again, or reads a cache of another layout as its own.
TEST_F(FontTest, TheCacheFileBeginsWithItsMagicKeySizeMetricsAndGlyphCount) {
  skystep_test::TempDir dir;
  std::string error;
  auto atlas = FontAtlas::Load(FindDefaultFont(), error, dir.path().string());
  ASSERT_TRUE(atlas) << error;
  std::ifstream in(dir.path() / "glyph-atlas.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto at = [&](std::size_t offset, auto value) {  // the machine's own byte order
    EXPECT_GE(bytes.size(), offset + sizeof value);
    if (bytes.size() >= offset + sizeof value) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  };
  EXPECT_EQ(bytes.substr(0, 8), "SKYSDF01");
  EXPECT_NE(at(8, std::uint64_t{}), 0u);  // the bake's key: which font and settings (a damaged one is tested above)
  EXPECT_EQ(at(16, std::int32_t{}), atlas->width());
  EXPECT_EQ(at(20, std::int32_t{}), atlas->height());
  EXPECT_EQ(at(24, float{}), atlas->ascent());
  EXPECT_EQ(at(28, float{}), atlas->descent());
  EXPECT_EQ(at(32, float{}), atlas->lineHeight());
  EXPECT_EQ(at(36, float{}), atlas->capHeight());
  const std::uint32_t glyphs = at(40, std::uint32_t{});
  EXPECT_GT(glyphs, 90u) << "printable ASCII at least";
  // The glyph table, then the pixels to the end of the file.
  ASSERT_GT(bytes.size(), 44 + atlas->pixels().size());
  EXPECT_EQ((bytes.size() - 44 - atlas->pixels().size()) % glyphs, 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - atlas->pixels().size()),
            std::string(atlas->pixels().begin(), atlas->pixels().end()));
}

TEST(TextLayoutTest, Utf8DecodesEveryLengthAndReplacesBrokenBytes) {
  // One- to four-byte sequences, then broken input. Each byte that cannot be decoded becomes its
  // own U+FFFD, so a three-byte sequence cut after two gives two of them, and decoding picks up
  // again at the next good byte.
  const struct {
    std::string in;
    std::u32string out;
  } cases[] = {{"A+1", U"A+1"},         {"\xC3\xA9", U"\u00E9"},        {"\xE2\x82\xAC", U"\u20AC"},
               {"\xF0\x9F\x98\x80", U"\U0001F600"}, {"\xE2\x82", U"\uFFFD\uFFFD"}, {"a\x80z", U"a\uFFFDz"}};
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST_F(FontTest, LongLabelsWrapAtSpacesToTheBoxAndNewlinesBreakLines) {
  std::vector<GlyphQuad> quads;
  const TextBox narrow{0, 0, 360, 200};
  LayoutText(font(), "CHALLENGE FAILED !!", 48, narrow, engine::TextAlign::Center, true, quads);
  EXPECT_EQ(Lines(quads, 48), 2);
  // The padding around a glyph is measured in pixels at the bake size, so it shrinks or grows by
  // 48 / kBakePixels here. Quads may reach past the box by that much without the visible letters
  // doing so.
  const float fieldMargin = 48.0f * FontAtlas::kPadding / FontAtlas::kBakePixels;  // quads carry the distance field
  for (const GlyphQuad& q : quads) {
    EXPECT_GE(q.x0, narrow.x - fieldMargin);
    EXPECT_LE(q.x1, narrow.x + narrow.w + fieldMargin);
  }
  quads.clear();
  // With wrapping off the same text stays on one row, although it has just been shown not to fit
  // the box on one.
  LayoutText(font(), "CHALLENGE FAILED !!", 48, narrow, engine::TextAlign::Center, false, quads);
  EXPECT_EQ(Lines(quads, 48), 1);
  quads.clear();
  LayoutText(font(), "BEST\n512", 48, narrow, engine::TextAlign::Center, true, quads);
  EXPECT_EQ(Lines(quads, 48), 2);
  // Four letters and three digits: the newline moves to the next row but produces no quad.
  EXPECT_EQ(quads.size(), 7u);
}

// A word wider than its box (a long number in a pill) is drawn just small enough to fit;
// text whose words all fit keeps its size, however many lines it wraps to.
TEST_F(FontTest, AWordWiderThanItsBoxShrinksTheTextToFit) {
  const float number = MeasureLine(font(), U"2147483647", 60);
  ASSERT_GT(number, 300.0f);
  EXPECT_NEAR(MeasureLine(font(), U"2147483647", FittedSize(font(), "2147483647", 60, 300)), 300.0f, 0.01f);
  EXPECT_NEAR(FittedSize(font(), "BEST\n2147483647", 60, 300), FittedSize(font(), "2147483647", 60, 300), 1e-4f);
  EXPECT_EQ(FittedSize(font(), "250", 60, 300), 60.0f);
  EXPECT_EQ(FittedSize(font(), "CHALLENGE FAILED !!", 48, 360), 48.0f);  // it wraps instead
}

TEST_F(FontTest, GlyphsTheFontLacksShowAsAQuestionMark) {
  std::vector<GlyphQuad> missing, question;
  // These bytes are a well-formed three-byte character, so decoding succeeds and the question mark
  // has to come from the lookup in the font, not from the decoder's replacement character.
  LayoutText(font(), "\xE4\xB8\xAD", 40, TextBox{0, 0, 100, 100}, engine::TextAlign::Left, false, missing);
  LayoutText(font(), "?", 40, TextBox{0, 0, 100, 100}, engine::TextAlign::Left, false, question);
  ASSERT_EQ(missing.size(), 1u);
  ASSERT_EQ(question.size(), 1u);
  // Equal atlas coordinates mean that both quads show the same glyph picture.
  EXPECT_EQ(missing[0].u0, question[0].u0);
  EXPECT_EQ(missing[0].v0, question[0].v0);
}

engine::RenderList::UiItem Item(engine::RenderList::UiKind kind, std::string sprite = {}, std::string text = {}) {
  engine::RenderList::UiItem u;
  u.kind = kind;
  u.rect = {0, 0, 200, 80};
  u.sprite = std::move(sprite);
  u.text = std::move(text);
  u.fontSize = 40;
  return u;
}

TEST_F(FontTest, UiQuadsBatchUntilTheTextureMustChange) {
  using K = engine::RenderList::UiKind;
  const struct {
    const char* name;
    std::vector<engine::RenderList::UiItem> items;
    std::size_t batches;
    std::vector<bool> sphere = {};  // each batch's cut, where it matters
  } cases[] = {
      {"panels and labels share the atlas", {Item(K::Rect), Item(K::Text, {}, "12"), Item(K::Rect), Item(K::Text, {}, "3")}, 1},
      {"one sprite between labels", {Item(K::Text, {}, "A"), Item(K::Sprite, "coin"), Item(K::Text, {}, "B")}, 3},
      {"the same sprite twice", {Item(K::Rect), Item(K::Sprite, "coin"), Item(K::Rect), Item(K::Sprite, "coin")}, 1},
      {"two sprites", {Item(K::Sprite, "coin"), Item(K::Sprite, "gem")}, 2, {false, false}},
      {"a sphere picture takes a panel's batch", {Item(K::Rect), Item(K::Sphere, "ball"), Item(K::Rect)}, 1, {true}},
      {"labels after a sphere picture", {Item(K::Sphere, "ball"), Item(K::Text, {}, "7"), Item(K::Sprite, "ball")},
       3, {true, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiGeometry g;
    BuildUiGeometry(c.items, font(), g);
    EXPECT_EQ(g.batches.size(), c.batches);
    for (std::size_t b = 0; b < std::min(c.sphere.size(), g.batches.size()); ++b)
      EXPECT_EQ(g.batches[b].sphere, c.sphere[b]) << "batch " << b;
    const int quads = std::accumulate(g.batches.begin(), g.batches.end(), 0,
                                      [](int n, const UiBatch& b) { return n + b.quadCount; });
    EXPECT_EQ(static_cast<std::size_t>(quads) * 4, g.vertices.size());
  }
}

TEST_F(FontTest, CornerRadiiAreClampedToTheRectangleAndHiddenItemsAreSkipped) {
  using K = engine::RenderList::UiKind;
  engine::RenderList::UiItem pill = Item(K::Rect);
  // Far more than the 200 by 80 rectangle can hold; the limit is half its shorter side, 80 / 2 =
  // 40.
  pill.cornerRadius = 500;
  engine::RenderList::UiItem clear = Item(K::Rect);
  clear.color.a = 0;
  engine::RenderList::UiItem empty = Item(K::Rect);
  // The rect holds x, y, width and height, so z = 0 is an item without width. It and the fully
  // transparent one must add no vertices, which leaves the pill's four.
  empty.rect.z = 0;
  UiGeometry g;
  BuildUiGeometry({pill, clear, empty}, font(), g);
  ASSERT_EQ(g.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(g.vertices[0].radius, 40.0f);  // half the height: a pill
}

// ---- the window loop ----

struct PauseLog : engine::AudioBackend {
  std::vector<bool> pauses;
  void Play(const void*, const engine::AudioClip&, bool, float) override {}
  void SetListenerVolume(float) override {}
  void Pause(bool paused) override { pauses.push_back(paused); }
};

// SDL's offscreen video driver gives the window an EGL pbuffer, so the real loop runs here.
class WindowLoopTest : public ::testing::Test {
 protected:
  // SDL picks its video driver when video starts, so the hint must be set before RunWindow.
  // TearDown also runs after a failed assertion, so the hint does not leak into other tests.
  void SetUp() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); }
  void TearDown() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
};

TEST_F(WindowLoopTest, GoingToTheBackgroundStopsFramesSavesAndPausesSoundUntilTheAppReturns) {
  skystep_test::CountingSettings settings;
  PauseLog audio;
  engine::Engine engine(engine::EngineServices{&settings, &audio});
  engine.CreateObject("Main Camera").AddComponent<engine::Camera>();

  std::atomic<bool> foregroundSent = false;  // set on SDL's timer thread
  // The -1 means not recorded yet, so that only the first frame after the return stores the flush
  // count, before the save at quit can add to it.
  int frames = 0, framesWhileAway = 0, flushesWhenAway = -1;
  bool away = false;
  engine::InputFrame afterClick;
  platform::sdl::WindowOptions opts;
  opts.audio = &audio;
  const int rc = platform::sdl::RunWindow(engine, opts, [&](engine::Engine& e, engine::InputFrame& in) {
    ++frames;
    // The away flag is set further down in frame 5, after this check, so the frame that sends the
    // event is not itself counted.
    if (away && !foregroundSent) ++framesWhileAway;
    if (away && foregroundSent && flushesWhenAway < 0) flushesWhenAway = settings.flushes;
    // The pushed click is seen one frame later: the loop gathers events into the input before
    // calling this hook, so frame 4 is the first that can hold it.
    if (frames == 3) {
      SDL_Event click{};
      click.type = SDL_MOUSEBUTTONDOWN;
      click.button.button = SDL_BUTTON_LEFT;
      click.button.x = 100;
      click.button.y = 200;
      SDL_PushEvent(&click);
    }
    if (frames == 4) afterClick = in;
    if (frames == 5) {
      SDL_Event background{};
      background.type = SDL_APP_WILLENTERBACKGROUND;
      SDL_PushEvent(&background);
      away = true;
      // While the loop is stopped this hook is not called, so the event that wakes it has to come
      // from elsewhere. The timer sends it after 200 ms.
      SDL_AddTimer(
          200,
          [](Uint32, void* sent) -> Uint32 {
            // The flag is set before the event is pushed. In the other order a frame woken by the
            // event could still read false and be counted as one drawn while away.
            static_cast<std::atomic<bool>*>(sent)->store(true);
            SDL_Event back{};
            back.type = SDL_APP_DIDENTERFOREGROUND;
            SDL_PushEvent(&back);
            return 0;  // once
          },
          &foregroundSent);
    }
    if (frames == 12) e.Quit();
  });
  // Having no window to open skips the test, while any other non-zero result fails it, so a
  // renderer that does not build is not hidden by the skip.
  if (rc == platform::sdl::kNoDisplay) SKYSTEP_SKIP_WITHOUT_GL("no window on SDL's offscreen video driver");
  ASSERT_EQ(rc, 0) << "the window opened but the game's renderer did not build";

  EXPECT_EQ(frames, 12);  // the engine's quit request ends the loop
  EXPECT_EQ(framesWhileAway, 0);
  EXPECT_EQ(flushesWhenAway, 1);  // saved on the way out
  EXPECT_EQ(settings.flushes, 2);  // and again at quit
  EXPECT_EQ(audio.pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(afterClick.pointerHeld);
  // The click arrives unscaled, as one window point is one drawable pixel in this window.
  EXPECT_EQ(afterClick.pointerPosition, engine::Vec2(100, 200));
  EXPECT_EQ(afterClick.screenWidth, 540);  // the drawable, portrait
  EXPECT_EQ(afterClick.screenHeight, 960);
}

}  // namespace

#endif  // SKYSTEP_HAS_SDL
