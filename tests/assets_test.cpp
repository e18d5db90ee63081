// The generated textures and sounds: present, well-formed, distinct and the same every launch.
#include "scenes/assets/assets.h"

#include "fnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::Texture;

// Checks the game's generated textures and sounds, and the asset store that holds them, by
// measuring pixels and samples rather than comparing with stored pictures or recordings. The store
// tests build small stores of their own with one- or two-pixel textures and follow versions, late
// painting and merging. The fixture tests read one generated set, shared between them, and look
// names up in it. The skin and hash tests generate their own. This clip list drives both the
// pairwise sound comparison and the hash, so its order is part of the hashed data.
const char* const kClipNames[] = {"ButtonClick", "BallHitStairs",  "BallHitObstacle",
                                  "CoinCollect", "DiamondCollect", "GameOver"};

// The set is built once for the suite, so the tests must only read it: a change made by one would
// be seen by the next.
class GeneratedAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = std::make_unique<engine::Assets>();
    game::assets::AddAll(*assets_);
  }
  // Frees the set when the suite ends instead of leaving it to static destruction at process exit.
  static void TearDownTestSuite() { assets_.reset(); }

  // Returns a reference, so a missing name has to throw. GoogleTest reports the exception as a
  // failure of the running test, with the name in its message, and goes on to the next test.
  static const Texture& TextureNamed(const std::string& name) {
    const Texture* texture = assets_->FindTexture(name);
    if (texture == nullptr) throw std::runtime_error("missing texture " + name);
    return *texture;
  }
  static const AudioClip& ClipNamed(const std::string& name) {
    const AudioClip* clip = assets_->FindClip(name);
    if (clip == nullptr) throw std::runtime_error("missing clip " + name);
    return *clip;
  }

  static std::unique_ptr<engine::Assets> assets_;
};

std::unique_ptr<engine::Assets> GeneratedAssets::assets_;

// Rows follow one another without padding, four bytes a texel. In a texture 128 wide, x = 1, y = 2
// starts at byte (2 * 128 + 1) * 4 = 1028. There is no range check, so callers keep x and y inside
// the texture; the pointer lasts only as long as its pixel vector is left alone.
const std::uint8_t* Pixel(const Texture& t, int x, int y) {
  return &t.rgba[(std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * 4];
}

// Root mean square, the average loudness of a clip. The sum is kept in double so that tens of
// thousands of small squares do not lose precision. An empty vector gives 0 / 0, a NaN, which
// fails a greater-than check.
float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return float(std::sqrt(sum / double(s.size())));
}

// Sign changes per second: a rough pitch/brightness measure.
float CrossingsPerSecond(const AudioClip& clip) {
  int crossings = 0;
  for (std::size_t i = 1; i < clip.samples().size(); ++i)
    crossings += (clip.samples()[i - 1] < 0) != (clip.samples()[i] < 0);
  return float(crossings) / clip.length();
}

// Assets made apart and merged read as if added in turn: a later texture under a taken name
// replaces the earlier one as a new version; clips and materials arrive by name.
TEST(AssetsMerge, MergedAssetsReadAsIfAddedInTurn) {
  engine::Assets all, part;
  all.AddTexture({"Icon", 1, 1, {1, 2, 3, 4}});
  part.AddTexture({"Icon", 1, 1, {9, 9, 9, 9}});
  part.AddTexture({"Logo", 2, 1, std::vector<std::uint8_t>(8, 7)});
  part.AddClip({"Click", 44100, {0.5f}});
  part.AddMaterial("Ball", engine::Material{{1, 2, 3, 4}, "Logo", false});
  all.Merge(std::move(part));
  ASSERT_NE(all.FindTexture("Icon"), nullptr);
  EXPECT_EQ(all.FindTexture("Icon")->rgba, (std::vector<std::uint8_t>{9, 9, 9, 9}));
  EXPECT_EQ(all.FindTexture("Icon")->version, 2u);
  ASSERT_NE(all.FindTexture("Logo"), nullptr);
  EXPECT_EQ(all.FindTexture("Logo")->width, 2);
  ASSERT_NE(all.FindClip("Click"), nullptr);
  EXPECT_EQ(all.FindClip("Click")->samples(), std::vector<float>{0.5f});
  ASSERT_NE(all.FindMaterial("Ball"), nullptr);
  EXPECT_EQ(all.FindMaterial("Ball")->mainTexture, "Logo");
  EXPECT_TRUE(part.textures().empty());
}

// A later texture is painted once, on its first lookup (or by the painters PaintAhead
// starts), under the name it was added with; one added over it before that wins.
TEST(AssetsLater, PaintsOnceOnFirstLookUpOrAhead) {
  // Both ways of painting must end in the same textures, versions and paint count, so one set of
  // checks serves the two.
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "painted ahead" : "painted on look-up");
    // Atomic because painters started ahead may run on other threads, and shared so that each
    // stored painter keeps the counter alive.
    auto painted = std::make_shared<std::atomic<int>>(0);
    const auto painter = [painted](std::uint8_t value) {
      return [painted, value] {
        ++*painted;
        // The returned name differs from the added one on purpose; the check on the icon's name
        // below shows that it is ignored.
        return Texture{"whatever it calls itself", 1, 1, {value, value, value, 255}};
      };
    };
    engine::Assets assets;
    assets.AddTexture({"Icon", 1, 1, {1, 1, 1, 1}});
    assets.AddTextureLater("Icon", painter(2));  // over a painted one: a new version
    assets.AddTextureLater("Logo", painter(3));
    assets.AddTextureLater("Replaced", painter(4));
    // Takes the name before the pending painter is needed, so the value 4 must never appear.
    assets.AddTexture({"Replaced", 1, 1, {5, 5, 5, 5}});
    if (ahead) assets.PaintAhead();
    else EXPECT_EQ(*painted, 0) << "painted before anyone looked";
    const Texture* icon = assets.FindTexture("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, "Icon");
    EXPECT_EQ(icon->rgba, (std::vector<std::uint8_t>{2, 2, 2, 255}));
    EXPECT_EQ(icon->version, 2u);
    // A second lookup gives the same object, so a caller may hold on to the pointer.
    EXPECT_EQ(assets.FindTexture("Icon"), icon);
    EXPECT_EQ(assets.FindTexture("Replaced")->rgba, (std::vector<std::uint8_t>{5, 5, 5, 5}));
    EXPECT_EQ(assets.FindTexture("Missing"), nullptr);
    // Icon, Logo and Replaced: looking up Missing must not have added an entry.
    ASSERT_EQ(assets.textures().size(), 3u);  // the listing paints what is left
    EXPECT_EQ(assets.textures().at("Logo")->rgba[0], 3);
    // One run for Icon and one for Logo.
    EXPECT_EQ(*painted, 2);  // the replaced one never
  }
}

// Painting ahead only the textures needed first leaves the others for a later call (or a
// lookup); each is still painted once.
TEST(AssetsLater, PaintingAheadByNameLeavesTheRestForLater) {
  // Two counters tell the texture asked for by name from the two that were not.
  auto first = std::make_shared<std::atomic<int>>(0), rest = std::make_shared<std::atomic<int>>(0);
  const auto painter = [](std::shared_ptr<std::atomic<int>> count) {
    return [count] {
      ++*count;
      return Texture{"", 1, 1, {9, 9, 9, 255}};
    };
  };
  engine::Assets assets;
  assets.AddTextureLater("Logo", painter(first));
  assets.AddTextureLater("Icon_A", painter(rest));
  assets.AddTextureLater("Icon_B", painter(rest));
  // A name the store does not know is passed over and does not stop the others.
  assets.PaintAhead({"Logo", "NotATexture"});
  ASSERT_NE(assets.FindTexture("Logo"), nullptr);  // waits for its painter
  EXPECT_EQ(*first, 1);
  EXPECT_EQ(*rest, 0) << "painted before anyone asked";
  // Without names it takes what is still unpainted. Logo's counter stays at 1, which shows that a
  // finished texture is not painted again.
  assets.PaintAhead();
  EXPECT_EQ(assets.FindTexture("Icon_A")->rgba[0], 9);
  EXPECT_EQ(assets.FindTexture("Icon_B")->rgba[0], 9);
  EXPECT_EQ(*first, 1);
  EXPECT_EQ(*rest, 2);
}

// Taken pixels come back on the next lookup, painted again in the same texture at the same
// version; a texture that cannot be painted again gives a copy and keeps its pixels.
TEST(AssetsLater, TakenPixelsArePaintedAgainOnTheNextLookUp) {
  engine::Assets assets;
  assets.AddTexture({"Kept", 1, 1, {1, 2, 3, 4}});
  assets.AddTextureLater("Painted", [] { return Texture{"", 1, 1, {7, 7, 7, 7}}; });
  EXPECT_EQ(assets.TextureVersion("Painted"), 1u);
  // Versions start at 1, so 0 can stand for a name that is not there.
  EXPECT_EQ(assets.TextureVersion("Missing"), 0u);
  const Texture* painted = assets.FindTexture("Painted");
  // This texture has a painter, so its pixels can be moved out and made again later. Kept was
  // added ready-made, and taking its pixels must leave them in place.
  EXPECT_EQ(assets.TakePixels("Painted"), (std::vector<std::uint8_t>{7, 7, 7, 7}));
  EXPECT_EQ(assets.TakePixels("Kept"), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_TRUE(assets.TakePixels("Missing").empty());
  // Only the pixels go: the texture object stays, and the pointer fetched before the take remains
  // usable.
  EXPECT_TRUE(painted->rgba.empty());
  EXPECT_EQ(assets.TextureVersion("Painted"), 1u);
  EXPECT_EQ(assets.FindTexture("Kept")->rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  // The lookup refills the same object. The version stays at 1 because the content is the same as
  // before.
  EXPECT_EQ(assets.FindTexture("Painted"), painted);
  EXPECT_EQ(painted->rgba, (std::vector<std::uint8_t>{7, 7, 7, 7}));
  EXPECT_EQ(painted->version, 1u);
}

// Later textures travel with a merge and stay unpainted until looked up.
TEST(AssetsLater, MergeCarriesUnpaintedTextures) {
  // Declared before the stores because the painter holds it by reference and must not outlive it.
  int painted = 0;
  engine::Assets all, part;
  all.AddTexture({"Icon", 1, 1, {1, 2, 3, 4}});
  part.AddTextureLater("Icon", [&] {
    ++painted;
    return Texture{"Icon", 1, 1, {9, 9, 9, 9}};
  });
  all.Merge(std::move(part));
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(all.FindTexture("Icon")->rgba, (std::vector<std::uint8_t>{9, 9, 9, 9}));
  // The unpainted texture still counts as a replacement of the painted Icon, so version 1 becomes
  // 2.
  EXPECT_EQ(all.FindTexture("Icon")->version, 2u);
  EXPECT_EQ(painted, 1);
}

// A later clip is made once, when its samples are first asked for; its length is known from
// the start (a playing source times itself by it), and a maker that breaks its promised
// length is refused rather than cutting the clip short.
TEST(AudioClipLater, IsMadeOnceOnFirstLookAtItsSamples) {
  int made = 0;
  engine::Assets assets;
  assets.AddClip(AudioClip::Later("Tick", 100, 3, [&made] {
    ++made;
    return AudioClip::Samples{0.1f, 0.2f, 0.3f};
  }));
  const AudioClip* tick = assets.FindClip("Tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_FLOAT_EQ(tick->length(), 0.03f);
  EXPECT_FALSE(tick->made());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(tick->samples(), (AudioClip::Samples{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(&tick->samples(), &tick->samples());
  EXPECT_TRUE(tick->made());
  EXPECT_EQ(made, 1);

  const AudioClip shortOne = AudioClip::Later("Short", 100, 3, [] { return AudioClip::Samples{0.1f}; });
  EXPECT_THROW(shortOne.samples(), std::logic_error);
}

// The game's sounds wait for their first play: a host that never plays them never makes them.
TEST(AssetGeneration, SoundsAreMadeOnlyWhenFirstPlayed) {
  engine::Assets assets;
  game::assets::AddAll(assets);
  for (const char* name : kClipNames) {
    SCOPED_TRACE(name);
    const AudioClip* clip = assets.FindClip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(clip->samples().size(), clip->frames());
  }
}

TEST_F(GeneratedAssets, SoundsAreCleanClipsOfTheirLengths) {
  struct Case {
    const char* name;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {{"ButtonClick", 0.04f, 0.09f},   {"BallHitStairs", 0.1f, 0.2f},
                        {"BallHitObstacle", 0.3f, 0.5f}, {"CoinCollect", 0.18f, 0.32f},
                        {"DiamondCollect", 0.3f, 0.5f},  {"GameOver", 1.0f, 1.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioClip& clip = ClipNamed(c.name);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_GE(clip.length(), c.minSeconds);
    EXPECT_LE(clip.length(), c.maxSeconds);
    float peak = 0;
    for (float v : clip.samples()) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0.8f) << "headroom against clipping";
    EXPECT_GT(Rms(clip.samples()), 0.03f) << "audible";
    // Both ends at rest, so starting or cutting a clip does not click.
    EXPECT_LT(std::abs(clip.samples().front()), 0.01f);
    EXPECT_LT(std::abs(clip.samples().back()), 0.01f);
  }
}

TEST_F(GeneratedAssets, SoundsAreDistinctAndPickupsRingBrighterThanThuds) {
  for (const char* a : kClipNames) {
    for (const char* b : kClipNames) {
      if (std::string(a) >= b) continue;
      SCOPED_TRACE(std::string(a) + " vs " + b);
      const std::vector<float>&x = ClipNamed(a).samples(), &y = ClipNamed(b).samples();
      const std::size_t n = std::min(x.size(), y.size());
      double dot = 0, xx = 0, yy = 0;
      for (std::size_t i = 0; i < n; ++i)
        dot += double(x[i]) * y[i], xx += double(x[i]) * x[i], yy += double(y[i]) * y[i];
      EXPECT_LT(std::abs(dot) / std::sqrt(xx * yy), 0.5) << "one clip is a copy of the other";
    }
  }
  for (const char* bright : {"CoinCollect", "DiamondCollect"})
    for (const char* dull : {"BallHitStairs", "GameOver"})
      EXPECT_GT(CrossingsPerSecond(ClipNamed(bright)), 2 * CrossingsPerSecond(ClipNamed(dull)))
          << bright << " vs " << dull;
}

TEST_F(GeneratedAssets, SpritesHaveClearCornersAndSolidShapes) {
  // Chooses the colour checks in the switch below; Art also has its own limits for how much of the
  // square is filled.
  enum class Look { White, Gold, Cyan, OutlinedWhite, Art };
  struct Case {
    const char* name;
    int size;
    Look look;
  };
  const Case cases[] = {
      {"Icon_Hand", 160, Look::OutlinedWhite}, {"Icon_Crown", 128, Look::Gold},
      {"Icon_Lock", 128, Look::White},         {"Icon_Diamond", 128, Look::Cyan},
      {"Icon_SoundOn", 128, Look::White},      {"Icon_SoundOff", 128, Look::White},
      {"Icon_Day", 128, Look::White},          {"Icon_Night", 128, Look::White},
      {"Icon_Share", 128, Look::White},        {"Icon_Settings", 128, Look::White},
      {"Icon_Play", 128, Look::White},         {"Icon_Restart", 128, Look::White},
      {"Icon_Close", 128, Look::White},        {"Icon_Back", 128, Look::White},
      {"Icon_Cart", 128, Look::White},         {"Icon_Levels", 128, Look::White},
      {"Icon_Coin", 128, Look::Gold},          {"Icon_Ring", 128, Look::White},
      {"Icon_Check", 128, Look::White},        {"Splash_Logo", 512, Look::Art},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Texture& t = TextureNamed(c.name);
    ASSERT_EQ(t.width, c.size);
    ASSERT_EQ(t.height, c.size);
    ASSERT_EQ(t.rgba.size(), std::size_t(c.size) * std::size_t(c.size) * 4);
    for (int y : {0, c.size - 1})
      for (int x : {0, c.size - 1}) EXPECT_EQ(Pixel(t, x, y)[3], 0) << "corner " << x << "," << y;
    int opaque = 0, painted = 0, dark = 0, nonWhite = 0;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        const std::uint8_t* p = Pixel(t, x, y);
        // The colour of a fully transparent texel is never seen, so it must not count as non-white
        // or painted.
        if (p[3] == 0) continue;
        ++painted;
        // Counted before the partly transparent texels are skipped, so that a soft edge with a
        // grey tone also fails a white icon.
        nonWhite += p[0] != 255 || p[1] != 255 || p[2] != 255;
        if (p[3] < 255) continue;
        ++opaque;
        // The three channels together stay below 150, an average under 50 each.
        dark += p[0] + p[1] + p[2] < 150;
        r += p[0], g += p[1], b += p[2];
      }
    }
    const float area = float(c.size) * float(c.size);
    // Only fully opaque texels count here, while the upper limit also counts soft edges. For a 128
    // icon, 0.1 means more than 1638 of 16384 texels.
    EXPECT_GT(float(opaque) / area, c.look == Look::Art ? 0.6f : 0.1f) << "a solid shape";
    EXPECT_LT(float(painted) / area, c.look == Look::Art ? 0.95f : 0.85f) << "with room around it";
    // Stops here when nothing is opaque, before the averages divide by the count.
    ASSERT_GT(opaque, 0);
    r /= opaque, g /= opaque, b /= opaque;
    switch (c.look) {
      case Look::White:
        EXPECT_EQ(nonWhite, 0) << "white, for the UI to tint";
        break;
      case Look::OutlinedWhite:
        // More than a twentieth of the opaque texels are dark, while the average below must still
        // stay above 150 a channel.
        EXPECT_GT(dark, opaque / 20) << "an outline";
        EXPECT_GT(r + g + b, 3 * 150.0) << "mostly white";
        break;
      case Look::Gold:
        EXPECT_GT(r, b + 60);
        EXPECT_GT(g, b + 30);
        break;
      case Look::Cyan:
        EXPECT_GT(b, r + 60);
        EXPECT_GT(g, r + 40);
        break;
      case Look::Art:
        EXPECT_GT(b, r) << "a sky badge";
        break;
    }
  }
}

TEST(BallSkins, AreOpaqueSeamlessSphereMapsWithTheDefaultFirst) {
  engine::Assets assets;
  game::assets::PaintAllSkins(assets);
  const std::vector<std::string>& names = game::assets::SkinNames();
  ASSERT_GE(names.size(), 16u);
  EXPECT_EQ(names.front(), "Skin_Default");
  // A set drops duplicates, so equal sizes mean that no skin name occurs twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  std::vector<const Texture*> skins;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Texture* t = assets.FindTexture(name);
    // Leaving the test on a missing skin keeps skins and names in step; the last loop uses one
    // index for both.
    ASSERT_NE(t, nullptr);
    skins.push_back(t);
    ASSERT_EQ(t->width, 256);
    ASSERT_EQ(t->height, 128);
    ASSERT_EQ(t->rgba.size(), 256u * 128u * 4u);
    // Starts at the first alpha byte and steps by whole texels.
    for (std::size_t i = 3; i < t->rgba.size(); i += 4) ASSERT_EQ(t->rgba[i], 255) << "texel " << i / 4;
    // u wraps round the ball: the last column must meet the first no more abruptly than
    // any two neighbouring columns meet inside the map.
    auto columnStep = [&](int a, int b) {
      // Mean difference per colour channel between two columns; alpha is left out because it is
      // 255 throughout.
      double sum = 0;
      for (int y = 0; y < t->height; ++y)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(Pixel(*t, a, y)[c]) - int(Pixel(*t, b, y)[c]));
      return sum / (t->height * 3);
    };
    double steepest = 0;
    for (int x = 1; x < t->width; ++x) steepest = std::max(steepest, columnStep(x - 1, x));
    // The map sets its own limit: a boldly striped skin may have a sharp seam, a smooth one may
    // not. The extra 1 allows one colour level of rounding.
    EXPECT_LE(columnStep(t->width - 1, 0), steepest + 1);
  }
  for (std::size_t i = 0; i < skins.size(); ++i) {
    for (std::size_t j = i + 1; j < skins.size(); ++j) {
      double diff = 0;
      for (std::size_t k = 0; k < skins[i]->rgba.size(); ++k)
        diff += std::abs(int(skins[i]->rgba[k]) - int(skins[j]->rgba[k]));
      // The mean is over all four channels, and alpha adds nothing, so 10 here is about 13.3
      // levels per colour channel.
      EXPECT_GT(diff / double(skins[i]->rgba.size()), 10.0) << names[i] << " looks like " << names[j];
    }
  }
}

// Two generations in one process would agree even if the bytes hung on the run's state (an
// unseeded generator, an address); the stored hash holds them to what every launch made.
// Update it deliberately, with a change to the generated assets.
TEST(AssetGeneration, GivesTheSameBytesEveryLaunch) {
  constexpr std::uint64_t kGolden = 13448493420213502095ull;
  engine::Assets assets;
  game::assets::AddAll(assets);
  skystep_test::Fnv f;
  for (const auto& [name, texture] : assets.textures()) {  // by name
    f.text(name);
    f.value(texture->width);
    f.value(texture->height);
    f.bytes(texture->rgba.data(), texture->rgba.size());
  }
  for (const char* name : kClipNames) {
    const AudioClip* clip = assets.FindClip(name);
    ASSERT_NE(clip, nullptr) << name;
    f.value(clip->sampleRate);
    f.bytes(clip->samples().data(), clip->samples().size() * sizeof(float));
  }
  EXPECT_EQ(f.h, kGolden) << "hash " << f.h;
}

}  // namespace
