// The GL ES renderer, drawn offscreen (EGL, no display) from small hand-made render lists,
// checked by the pixels that must hold: clear and sky colours, where a box lands and which
// of its faces shows, fog, texture orientation and re-upload, UI rectangles, text and its
// alignment, world labels hidden behind meshes; plus the batching that keeps a frame of the
// run to a few draws, and the engine-driven read-back of sdl_host.h.
#if SKYSTEP_HAS_SDL

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/render_list.h"
#include "gl/font_ahead.h"
#include "gl/gl_renderer.h"
#include "gl/mesh_batches.h"
#include "gl/mesh_edges.h"
#include "gl/mesh_shapes.h"
#include "look/shapes.h"
#include "sdl/offscreen_context.h"
#include "sdl/sdl_host.h"
#include "gl_required.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using platform::gl::GlRenderer;
using platform::sdl::OffscreenContext;

namespace {

constexpr int kW = 200, kH = 300;

struct Rgb {
  int r, g, b;
};

// Read-back pixels, rows top to bottom.
struct Image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Bounding box of pixels brighter than threshold in red (the ink of white text on black).
  struct Ink {
    int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  };
  Ink ink(int x0, int y0, int x1, int y1, int threshold = 128) const {
    Ink k;
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
        if (at(x, y).r > threshold) {
          ++k.count;
          k.minX = std::min(k.minX, x);
          k.maxX = std::max(k.maxX, x);
          k.minY = std::min(k.minY, y);
          k.maxY = std::max(k.maxY, y);
        }
    return k;
  }
};

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ") within " << tolerance;
}

// A camera at the origin looking along +z, as the engine's Camera builds it.
RenderList::View CameraView(float pitchDegrees = 0.0f, ClearMode clear = ClearMode::SolidColor,
                            Color32 background = {0, 0, 0, 255}) {
  RenderList::View v;
  v.view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(glm::mat4_cast(quatFromEuler(Vec3(pitchDegrees, 0, 0))));
  v.projection = glm::perspective(glm::radians(60.0f), static_cast<float>(kW) / kH, 0.3f, 200.0f);
  v.skyBoxShare = clear == ClearMode::Skybox ? 1.0f : 0.0f;
  v.background = background;
  return v;
}

RenderList::MeshItem Mesh(Shape shape, Vec3 position, Vec3 scale, Color32 color, bool unlit = true,
                          std::string texture = {}) {
  RenderList::MeshItem m;
  m.shape = shape;
  m.model = glm::translate(Mat4(1.0f), position) * glm::scale(Mat4(1.0f), scale);
  m.color = color;
  m.unlit = unlit;
  m.texture = std::move(texture);
  return m;
}

RenderList::UiItem UiRect(Vec4 rect, Color32 color, float radius = 0.0f) {
  RenderList::UiItem u;
  u.kind = RenderList::UiKind::Rect;
  u.rect = rect;
  u.color = color;
  u.cornerRadius = radius;
  return u;
}

RenderList::UiItem UiPicture(RenderList::UiKind kind, Vec4 rect, std::string texture) {
  RenderList::UiItem u;
  u.kind = kind;
  u.rect = rect;
  u.sprite = std::move(texture);
  return u;
}

RenderList::UiItem UiText(Vec4 rect, std::string text, float size, TextAlign align) {
  RenderList::UiItem u;
  u.kind = RenderList::UiKind::Text;
  u.rect = rect;
  u.text = std::move(text);
  u.fontSize = size;
  u.color = {255, 255, 255, 255};
  u.align = align;
  return u;
}

// Left half red, right half blue; or top half red, bottom half blue.
Texture HalvesTexture(const std::string& name, bool leftRight) {
  Texture t;
  t.name = name;
  t.width = t.height = 16;
  t.rgba.resize(16 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool first = leftRight ? x < 8 : y < 8;
      std::uint8_t* p = &t.rgba[static_cast<std::size_t>(y * 16 + x) * 4];
      p[0] = first ? 255 : 0;
      p[1] = 0;
      p[2] = first ? 0 : 255;
      p[3] = 255;
    }
  return t;
}

// The light model the game's look is made of, for a matte surface with normal n: the sky's
// ambient on faces turned up, the ground's on faces turned down, and the sun on faces turned
// to it; shiny shapes add the sun's highlight towards the eye.
Rgb LitColour(const platform::gl::RenderStyle& style, Color32 base, Vec3 n, Vec3 toEye = Vec3(0), bool shiny = false) {
  const Vec3 ambient = glm::mix(style.groundAmbient, style.skyAmbient, n.y * 0.5f + 0.5f);
  const Vec3 sun = style.sunColor * style.sunStrength;
  Vec3 c = Vec3(base.r, base.g, base.b) / 255.0f * (ambient + sun * std::max(glm::dot(n, style.toLight), 0.0f));
  if (shiny) c += sun * (std::pow(std::max(glm::dot(n, glm::normalize(style.toLight + glm::normalize(toEye))), 0.0f), 40.0f) * style.specular);
  c = glm::clamp(c, Vec3(0), Vec3(1)) * 255.0f;
  return {static_cast<int>(std::lround(c.r)), static_cast<int>(std::lround(c.g)), static_cast<int>(std::lround(c.b))};
}

// Where a world point shows on the screen, in pixels (rows top down).
glm::ivec2 PixelOf(const RenderList::View& v, Vec3 world) {
  const Vec4 clip = v.projection * v.view * Vec4(world, 1.0f);
  return {static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW), static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kH)};
}

// The world direction from the eye through a pixel's centre.
Vec3 RayThrough(const RenderList::View& v, int x, int y) {
  const Mat4 toWorld = glm::inverse(v.projection * v.view);
  const Vec2 ndc((x + 0.5f) / kW * 2.0f - 1.0f, 1.0f - (y + 0.5f) / kH * 2.0f);
  const Vec4 nearPoint = toWorld * Vec4(ndc, -1.0f, 1.0f), farPoint = toWorld * Vec4(ndc, 1.0f, 1.0f);
  return glm::normalize(Vec3(farPoint) / farPoint.w - Vec3(nearPoint) / nearPoint.w);
}

// One offscreen context and renderer for the whole suite: the font bake is the slow part.
class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    context_ = OffscreenContext::Create(kW, kH, 1, error);  // single-sampled: exact pixels
    if (!context_) {
      contextError_ = new std::string(error);
      return;
    }
    renderer_ = GlRenderer::Create({}, error);
    if (!renderer_) rendererError_ = new std::string(error);
  }
  static void TearDownTestSuite() {
    if (context_) context_->BindTarget();
    renderer_.reset();
    context_.reset();
    delete contextError_;
    delete rendererError_;
    contextError_ = rendererError_ = nullptr;
  }
  void SetUp() override {
    if (!context_) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL ES 3.0 context: " << *contextError_);
    ASSERT_TRUE(renderer_) << "the renderer does not build: " << *rendererError_;
    renderer_->style() = platform::gl::RenderStyle{};
    renderer_->SetSceneScale(1.0f);
    list.screenWidth = kW;
    list.screenHeight = kH;
  }

  Image Draw() { return DrawWith(*renderer_); }
  // As Draw, by a renderer of the test's own in the suite's context.
  Image DrawWith(GlRenderer& r) {
    context_->BindTarget();
    r.Draw(list, assets, kW, kH);
    Image img{kW, kH, {}};
    context_->ReadPixels(img.rgba);
    return img;
  }
  GlRenderer& renderer() { return *renderer_; }

  RenderList list;
  Assets assets;

 private:
  static inline std::unique_ptr<OffscreenContext> context_;
  static inline std::unique_ptr<GlRenderer> renderer_;
  static inline std::string* contextError_ = nullptr;
  static inline std::string* rendererError_ = nullptr;
};

// The renderer links each program when first drawn with, so a shader that does not build
// would only show as missing pixels: link them all here and say which failed.
TEST_F(RendererTest, EveryShaderProgramBuilds) {
  std::string error;
  EXPECT_TRUE(renderer().LinkAllPrograms(error)) << error;
}

TEST_F(RendererTest, ClearColourFillsTheCornersAndABoxShowsWhereItProjects) {
  list.views.push_back(CameraView(0, ClearMode::SolidColor, {40, 90, 160, 255}));
  // Ahead and to the right (+x is screen right) and up (+y is screen up).
  list.meshes.push_back(Mesh(Shape::Box, {1.0f, 1.0f, 6.0f}, {1, 1, 1}, {230, 60, 50, 255}));
  const Image img = Draw();

  EXPECT_TRUE(Near(img.at(0, 0), {40, 90, 160}, 1));
  EXPECT_TRUE(Near(img.at(kW - 1, kH - 1), {40, 90, 160}, 1));
  const Vec3 screen = Vec3(list.views[0].projection * list.views[0].view * Vec4(1.0f, 1.0f, 6.0f, 1.0f)) /
                      (list.views[0].projection * list.views[0].view * Vec4(1.0f, 1.0f, 6.0f, 1.0f)).w;
  const int px = static_cast<int>((screen.x * 0.5f + 0.5f) * kW), py = static_cast<int>((0.5f - screen.y * 0.5f) * kH);
  EXPECT_GT(px, kW / 2);
  EXPECT_LT(py, kH / 2);
  EXPECT_TRUE(Near(img.at(px, py), {230, 60, 50}, 2));
  EXPECT_TRUE(Near(img.at(kW / 4, kH * 3 / 4), {40, 90, 160}, 1));  // the opposite quarter stays clear
}

// The box's front face carries a texture that is red on the left, blue on the right. Seen
// through the camera's mirrored view, the front face must win over the inside of the back
// face; a mirroring model matrix shows the picture the other way round.
TEST_F(RendererTest, TheFrontFaceShowsUprightAndMirroringModelsFlipIt) {
  assets.AddTexture(HalvesTexture("halves", true));
  const struct {
    float scaleX;
    Rgb left, right;
  } cases[] = {{1.0f, {255, 0, 0}, {0, 0, 255}}, {-1.0f, {0, 0, 255}, {255, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scaleX);
    list.clear();
    list.views.push_back(CameraView());
    list.meshes.push_back(Mesh(Shape::Box, {0, 0, 3}, {c.scaleX * 2.0f, 2.0f, 2.0f}, {255, 255, 255, 255}, true, "halves"));
    const Image img = Draw();
    EXPECT_TRUE(Near(img.at(kW / 2 - 30, kH / 2), c.left, 2));
    EXPECT_TRUE(Near(img.at(kW / 2 + 30, kH / 2), c.right, 2));
  }
}

TEST_F(RendererTest, SphereTexturesRunTopToBottomAndLightingShadesTheFarSide) {
  assets.AddTexture(HalvesTexture("ball", false));
  list.views.push_back(CameraView());
  list.meshes.push_back(Mesh(Shape::Sphere, {0, 0, 3}, {2, 2, 2}, {255, 255, 255, 255}, true, "ball"));
  Image img = Draw();
  EXPECT_TRUE(Near(img.at(kW / 2, kH / 2 - 40), {255, 0, 0}, 2));
  EXPECT_TRUE(Near(img.at(kW / 2, kH / 2 + 40), {0, 0, 255}, 2));

  // Lit, with the sun up and to the left: the upper left of a white ball is brighter.
  renderer().style().toLight = glm::normalize(Vec3(-1, 1, -0.3f));
  list.meshes[0] = Mesh(Shape::Sphere, {0, 0, 3}, {2, 2, 2}, {255, 255, 255, 255}, false);
  img = Draw();
  EXPECT_GT(img.at(kW / 2 - 40, kH / 2 - 40).g, img.at(kW / 2 + 40, kH / 2 + 40).g + 40);
}

TEST_F(RendererTest, FogFadesFarMeshesIntoTheBackground) {
  renderer().style().fogStart = 10.0f;
  renderer().style().fogEnd = 50.0f;
  renderer().style().fogMax = 1.0f;
  list.views.push_back(CameraView(0, ClearMode::SolidColor, {200, 225, 245, 255}));
  list.meshes.push_back(Mesh(Shape::Box, {-0.6f, 0, 5}, {1, 1, 1}, {230, 60, 50, 255}));
  list.meshes.push_back(Mesh(Shape::Box, {20, 0, 70}, {20, 20, 1}, {230, 60, 50, 255}));
  const Image img = Draw();
  EXPECT_TRUE(Near(img.at(kW / 2 - 20, kH / 2), {230, 60, 50}, 2));   // near: untouched
  EXPECT_TRUE(Near(img.at(kW - 10, kH / 2), {200, 225, 245}, 3));      // far: all fog
}

TEST_F(RendererTest, TheNightSkyIsDeepAboveAndGlowsAtTheHorizonAndFollowsThePitch) {
  list.views.push_back(CameraView(0, ClearMode::Skybox));
  const Image level = Draw();
  const Rgb top = level.at(kW / 2, 0), horizon = level.at(kW / 2, kH / 2);
  auto sum = [](const Rgb& c) { return int(c.r) + int(c.g) + int(c.b); };
  EXPECT_GT(top.b - top.r, 30);
  EXPECT_LT(sum(top), 150);                  // dark overhead
  EXPECT_GT(sum(horizon), sum(top) + 150);   // a glow at the horizon
  EXPECT_GT(horizon.b, horizon.g);           // violet, not grey

  list.views[0] = CameraView(-40, ClearMode::Skybox);  // looking up: the middle of the screen is high sky
  const Image up = Draw();
  const Rgb middle = up.at(kW / 2, kH / 2);
  EXPECT_GT(middle.b - middle.r, 30);
  EXPECT_LT(sum(middle), sum(horizon));
}

TEST_F(RendererTest, UiRectanglesRoundTheirCornersAndDrawInOrder) {
  list.ui.push_back(UiRect({20, 20, 100, 60}, {250, 210, 40, 255}, 30));
  list.ui.push_back(UiRect({100, 40, 60, 60}, {30, 200, 90, 255}));   // over the first one's right end
  list.ui.push_back(UiRect({20, 150, 100, 50}, {255, 255, 255, 128}));  // half covering
  const Image img = Draw();
  EXPECT_TRUE(Near(img.at(21, 21), {0, 0, 0}, 8));                 // cut corner
  EXPECT_TRUE(Near(img.at(60, 50), {250, 210, 40}, 1));             // middle
  EXPECT_TRUE(Near(img.at(21, 50), {250, 210, 40}, 40));            // the end of the pill is round, not cut
  EXPECT_TRUE(Near(img.at(110, 60), {30, 200, 90}, 1));              // later draws on top
  EXPECT_TRUE(Near(img.at(60, 175), {128, 128, 128}, 3));            // blended over the black
}

TEST_F(RendererTest, LabelsInkInsideTheirRectAtEachAlignment) {
  const Vec4 rect{20, 100, 160, 80};
  // Where the ink must line up, and how far the glyphs' side bearings may move it.
  const struct {
    TextAlign align;
    const char* name;
    float expectedX, tolerance;
  } cases[] = {{TextAlign::Left, "left", rect.x, 6.0f},
               {TextAlign::Center, "center", rect.x + rect.z * 0.5f, 2.0f},
               {TextAlign::Right, "right", rect.x + rect.z, 6.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list.ui.clear();
    list.ui.push_back(UiText(rect, "HI", 40, c.align));
    const Image img = Draw();
    const Image::Ink inside = img.ink(20, 100, 180, 180);
    EXPECT_GT(inside.count, 200);
    EXPECT_EQ(img.ink(0, 0, kW, kH).count, inside.count);  // nothing outside the rect
    const float inkCentreX = (inside.minX + inside.maxX + 1) * 0.5f, inkCentreY = (inside.minY + inside.maxY + 1) * 0.5f;
    EXPECT_NEAR(inkCentreY, rect.y + rect.w * 0.5f, 3.0f);  // capitals sit in the vertical middle
    const float measuredX = c.align == TextAlign::Left    ? static_cast<float>(inside.minX)
                            : c.align == TextAlign::Right ? static_cast<float>(inside.maxX + 1)
                                                          : inkCentreX;
    EXPECT_NEAR(measuredX, c.expectedX, c.tolerance);
  }
}

TEST_F(RendererTest, SpritesSampleTheirTextureAndFollowItsVersion) {
  assets.AddTexture(HalvesTexture("icon", false));
  list.ui.push_back(UiPicture(RenderList::UiKind::Sprite, {50, 50, 100, 100}, "icon"));
  Image img = Draw();
  EXPECT_TRUE(Near(img.at(100, 60), {255, 0, 0}, 2));
  EXPECT_TRUE(Near(img.at(100, 140), {0, 0, 255}, 2));

  Texture green = HalvesTexture("icon", false);
  for (std::size_t i = 0; i < green.rgba.size(); i += 4) green.rgba[i] = 0, green.rgba[i + 1] = 255, green.rgba[i + 2] = 0;
  assets.AddTexture(green);  // replaces it, with a higher version
  img = Draw();
  EXPECT_TRUE(Near(img.at(100, 60), {0, 255, 0}, 2));
}

// A sprite the assets can paint again gives up its CPU pixels once uploaded and still draws
// frame after frame from the GL copy; asked for again, the assets paint it anew.
TEST_F(RendererTest, UploadedSpritesThatCanBePaintedAgainReleaseTheirPixels) {
  int painted = 0;
  assets.AddTextureLater("painted later", [&] {
    ++painted;
    return HalvesTexture("painted later", false);
  });
  RenderList::UiItem sprite;
  sprite.kind = RenderList::UiKind::Sprite;
  sprite.rect = {50, 50, 100, 100};
  sprite.sprite = "painted later";
  list.ui.push_back(sprite);
  Draw();
  const Image img = Draw();
  EXPECT_TRUE(Near(img.at(100, 60), {255, 0, 0}, 2));
  EXPECT_TRUE(Near(img.at(100, 140), {0, 0, 255}, 2));
  EXPECT_EQ(painted, 1);
  const Texture* texture = assets.textures().at("painted later").get();
  EXPECT_TRUE(texture->rgba.empty());
  EXPECT_EQ(assets.FindTexture("painted later"), texture);
  EXPECT_EQ(texture->rgba.size(), 16u * 16u * 4u);
  EXPECT_EQ(painted, 2);
}

// A texture made ready before the context (premultiplied, its mip chain made on another
// thread) draws exactly as one uploaded at its first draw, minified and with see-through
// texels too; one whose texture changed after it was made is passed over for the new pixels.
TEST_F(RendererTest, PreparedSpritesDrawAsUploadedOnesAndAStaleOneIsPassedOver) {
  const auto seeThrough = [](const std::string& name) {
    Texture t = HalvesTexture(name, true);
    for (std::size_t i = 3; i < t.rgba.size(); i += 4) t.rgba[i] = static_cast<std::uint8_t>(40 + (i * 7) % 200);
    return t;
  };
  assets.AddTexture(seeThrough("uploaded"));
  assets.AddTextureLater("prepared", [&] { return seeThrough("prepared"); });
  assets.AddTexture(seeThrough("stale"));
  std::vector<platform::gl::PreparedTexture> prepared =
      platform::gl::PrepareTextures(assets, {"prepared", "stale", "no such texture"});
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_TRUE(assets.textures().at("prepared")->rgba.empty());  // taken, as an upload takes them
  Texture green = HalvesTexture("stale", false);
  for (std::size_t i = 0; i < green.rgba.size(); i += 4) green.rgba[i] = 0, green.rgba[i + 1] = 255, green.rgba[i + 2] = 0;
  assets.AddTexture(green);  // after it was made ready: a higher version
  renderer().AdoptTextures(std::move(prepared));

  const char* names[] = {"uploaded", "prepared", "stale"};
  for (int row = 0; row < 3; ++row)
    for (int size : {40, 7}) {  // full size and minified
      RenderList::UiItem sprite;
      sprite.kind = RenderList::UiKind::Sprite;
      sprite.rect = {static_cast<float>(size == 40 ? 10 : 60), static_cast<float>(10 + row * 50), static_cast<float>(size),
                     static_cast<float>(size)};
      sprite.sprite = names[row];
      list.ui.push_back(sprite);
    }
  const Image img = Draw();
  for (int y = 0; y < 40; ++y)
    for (int x = 10; x < 70; ++x) {
      const Rgb prepared = img.at(x, 60 + y), uploaded = img.at(x, 10 + y);
      ASSERT_TRUE(prepared.r == uploaded.r && prepared.g == uploaded.g && prepared.b == uploaded.b)
          << "differs at " << x << "," << y;
    }
  EXPECT_TRUE(Near(img.at(30, 110 + 30), {0, 255, 0}, 2));  // the new pixels, not the stale chain
  EXPECT_TRUE(Near(img.at(63, 110 + 3), {0, 255, 0}, 2));
}

TEST_F(RendererTest, WorldLabelsFaceTheCameraAndHideBehindNearerMeshes) {
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    list.clear();
    list.views.push_back(CameraView());
    RenderList::TextItem label;
    label.model = glm::translate(Mat4(1.0f), Vec3(0, 0, 6));
    label.text = "+8";
    label.color = {255, 255, 255, 255};
    label.size = 1.0f;
    list.texts.push_back(label);
    if (hidden) list.meshes.push_back(Mesh(Shape::Box, {0, 0, 3}, {2, 2, 0.2f}, {0, 0, 90, 255}));
    const Image img = Draw();
    const Image::Ink ink = img.ink(kW / 2 - 50, kH / 2 - 30, kW / 2 + 50, kH / 2 + 30, 200);
    if (hidden)
      EXPECT_EQ(ink.count, 0);
    else
      EXPECT_GT(ink.count, 100);
  }
}

// The glyph atlas's mip chain made beside the bake (a window's launch) draws every level as
// the one the renderer makes itself; a chain that is not the atlas's is passed over.
TEST_F(RendererTest, AnAtlasChainMadeBeforeDrawsAsTheRenderersOwnAndAWrongOneIsPassedOver) {
  list.clear();
  list.views.push_back(CameraView());
  for (float z : {6.0f, 40.0f}) {  // near and far: the far one reads the atlas's smaller levels
    RenderList::TextItem label;
    label.model = glm::translate(Mat4(1.0f), Vec3(0, z > 10.0f ? -1.0f : 1.0f, z));
    label.text = "SKY+8";
    label.color = {255, 255, 255, 255};
    label.size = 1.0f;
    list.texts.push_back(label);
  }
  list.ui.push_back(UiText({10, 10, 200, 60}, "STEP 12", 11, TextAlign::Left));  // small type: a smaller level
  const Image own = Draw();
  ASSERT_GT(own.ink(0, 0, kW, kH).count, 100);

  platform::gl::FontAhead before = platform::gl::LoadFontAhead({}).get();
  ASSERT_TRUE(before.font.atlas) << before.font.error;
  ASSERT_FALSE(before.atlasChain.bytes.empty());
  platform::gl::FontAhead wrong{platform::gl::LoadFont({}),
                                platform::gl::MakeMipChain(std::vector<std::uint8_t>(64, 255), 8, 8, 1)};
  ASSERT_TRUE(wrong.font.atlas) << wrong.font.error;
  const struct {
    const char* name;
    platform::gl::FontAhead& font;
  } cases[] = {{"made before", before}, {"of another size", wrong}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::unique_ptr<GlRenderer> other = GlRenderer::CreateWithFont(std::move(c.font), error);
    ASSERT_TRUE(other) << error;
    EXPECT_TRUE(DrawWith(*other).rgba == own.rgba);
  }
}

TEST_F(RendererTest, DrawCallsCountOneInstancedDrawPerBatchAndOnePerUiTexture) {
  list.views.push_back(CameraView());
  for (int i = 0; i < 10; ++i) list.meshes.push_back(Mesh(Shape::Box, {i - 5.0f, -2, 10}, {0.8f, 0.8f, 0.8f}, {200, 100, 100, 255}));
  list.meshes.push_back(Mesh(Shape::Sphere, {0, 0, 8}, {1, 1, 1}, {255, 255, 255, 255}));
  list.ui.push_back(UiRect({10, 10, 100, 40}, {255, 255, 255, 255}, 10));
  list.ui.push_back(UiText({10, 10, 100, 40}, "12", 30, TextAlign::Center));
  Draw();
  // Boxes, sphere, and the edge blend's lines of each; rect and text share the atlas draw.
  EXPECT_EQ(renderer().stats().drawCalls, 5);
  EXPECT_EQ(renderer().stats().meshInstances, 11);
  renderer().style().edgeBlend = false;
  Draw();
  EXPECT_EQ(renderer().stats().drawCalls, 3);
}

// A red square turned 20 degrees on black: its slanted sides cross every row. Rasterised,
// each pixel is red or black; with the edge blend, the pixel at the edge in most rows takes
// a share of the other side, a colour on the way between the two. UI text drawn over the
// scene is drawn after the blend and stays exactly as it is without it.
TEST_F(RendererTest, TheEdgeBlendRampsSlantedEdgesAndLeavesTheUiAsDrawn) {
  list.views.push_back(CameraView());
  RenderList::MeshItem square = Mesh(Shape::Box, {0, 0, 6}, {3, 3, 1}, {230, 60, 50, 255});
  square.model = glm::translate(Mat4(1.0f), Vec3(0, 0, 6)) * glm::rotate(Mat4(1.0f), glm::radians(20.0f), Vec3(0, 0, 1)) *
                 glm::scale(Mat4(1.0f), Vec3(3, 3, 1));
  list.meshes.push_back(square);
  list.ui.push_back(UiText({10, 5, 180, 40}, "SCORE 12", 30, TextAlign::Center));  // above the square
  // Rows through the square's middle: pixels neither black nor red, and whether they lie
  // on the way from one to the other (red and green in the square's ratio).
  struct Ramp {
    int rowsWithRamp = 0, offTheWay = 0;
  };
  auto ramps = [](const Image& img) {
    Ramp out;
    for (int y = kH / 2 - 40; y < kH / 2 + 40; ++y) {
      bool ramp = false;
      for (int x = 0; x < kW; ++x) {
        const Rgb c = img.at(x, y);
        const bool background = c.r + c.g + c.b <= 6, red = Near(c, {230, 60, 50}, 4);
        if (background || red) continue;
        ramp = true;
        const double share = c.r / 230.0;
        if (std::abs(c.g - share * 60.0) > 4.0 || std::abs(c.b - share * 50.0) > 4.0) ++out.offTheWay;
      }
      out.rowsWithRamp += ramp ? 1 : 0;
    }
    return out;
  };

  renderer().style().edgeBlend = false;
  const Image plain = Draw();
  EXPECT_EQ(ramps(plain).rowsWithRamp, 0) << "rasterised edges have no colours in between";
  renderer().style().edgeBlend = true;
  const Image blended = Draw();
  const Ramp r = ramps(blended);
  EXPECT_GT(r.rowsWithRamp, 60) << "of 80 rows";
  EXPECT_EQ(r.offTheWay, 0);
  EXPECT_TRUE(Near(blended.at(kW / 2, kH / 2), {230, 60, 50}, 2)) << "inside, the square is as drawn";

  const Image::Ink text = blended.ink(10, 5, 190, 45);
  EXPECT_GT(text.count, 200);
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgb a = plain.at(x, y), b = blended.at(x, y);
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "text pixel " << x << "," << y << " changed";
    }
}

// The lit sphere picture has a program cut of its own: a batch that holds one draws the
// round picture with the corners of its quad left clear, while the rectangles sharing its
// batch and the sprites after it draw as they do everywhere else.
TEST_F(RendererTest, SpherePicturesDrawRoundBesideRectanglesAndSprites) {
  assets.AddTexture(HalvesTexture("ball", false));
  list.ui.push_back(UiPicture(RenderList::UiKind::Sphere, {10, 10, 100, 100}, "ball"));
  list.ui.push_back(UiRect({120, 10, 60, 60}, {30, 200, 90, 255}));  // joins the sphere's batch
  list.ui.push_back(UiPicture(RenderList::UiKind::Sprite, {10, 180, 100, 100}, "ball"));
  const Image img = Draw();
  EXPECT_TRUE(Near(img.at(13, 13), {0, 0, 0}, 2)) << "outside the sphere's circle";
  const Rgb top = img.at(60, 25), bottom = img.at(60, 100);
  EXPECT_GT(top.r, 2 * top.b) << "the picture's red upper half on the sphere's upper part";
  EXPECT_GT(bottom.b, 2 * bottom.r);
  EXPECT_TRUE(Near(img.at(150, 40), {30, 200, 90}, 1));
  EXPECT_TRUE(Near(img.at(13, 183), {255, 0, 0}, 2)) << "a sprite fills its corners";
  EXPECT_TRUE(Near(img.at(13, 277), {0, 0, 255}, 2));
}

// A page whose frames run long draws the 3D scene at fewer pixels: the scene still fills the
// frame where it did (stretched, so its edges soften), and the UI is drawn at the frame's
// own resolution, pixel for pixel as at full scale.
TEST_F(RendererTest, AScaledSceneFillsTheFrameUnderAFullResolutionUi) {
  renderer().style().edgeBlend = false;  // hard edges: softening shows the stretch alone
  list.views.push_back(CameraView(0, ClearMode::SolidColor, {40, 90, 160, 255}));
  list.meshes.push_back(Mesh(Shape::Box, {0, 0, 6}, {3, 3, 1}, {230, 60, 50, 255}));
  list.ui.push_back(UiText({10, 5, 180, 40}, "SCORE 12", 30, TextAlign::Center));
  auto between = [](const Image& img) {  // pixels of the middle row that are neither clear nor red
    int n = 0;
    for (int x = 0; x < kW; ++x) {
      const Rgb c = img.at(x, kH / 2);
      n += Near(c, {40, 90, 160}, 3) || Near(c, {230, 60, 50}, 3) ? 0 : 1;
    }
    return n;
  };
  const Image full = Draw();
  renderer().SetSceneScale(0.5f);
  const Image half = Draw();
  EXPECT_EQ(renderer().sceneScale(), 0.5f);
  for (const auto& [x, y] : {std::pair{0, kH - 1}, std::pair{kW - 1, kH - 1}, std::pair{kW / 2, kH / 2}})
    EXPECT_TRUE(Near(half.at(x, y), full.at(x, y), 2)) << "at " << x << "," << y;
  EXPECT_EQ(between(full), 0);
  EXPECT_GE(between(half), 2) << "each side of the square softens when stretched";
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgb a = full.at(x, y), b = half.at(x, y);
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "text pixel " << x << "," << y << " changed";
    }
  EXPECT_GT(half.ink(10, 5, 190, 45).count, 200);
}

// The phone's multisampled target smooths edges itself: the blend adds no draws there.
TEST_F(RendererTest, AMultisampledTargetDrawsNoEdgeBlend) {
  std::string error;
  std::unique_ptr<OffscreenContext> multisampled = OffscreenContext::Create(kW, kH, 4, error);
  ASSERT_TRUE(multisampled) << error;
  if (multisampled->samples() < 2) GTEST_SKIP() << "this GL offers no multisampling";
  std::unique_ptr<GlRenderer> own = GlRenderer::Create({}, error);
  ASSERT_TRUE(own) << error;
  list.views.push_back(CameraView());
  list.meshes.push_back(Mesh(Shape::Box, {0, 0, 6}, {3, 3, 1}, {230, 60, 50, 255}));
  int draws[2] = {};
  for (bool blend : {false, true}) {
    own->style().edgeBlend = blend;
    multisampled->BindTarget();
    own->Draw(list, assets, kW, kH);
    draws[blend] = own->stats().drawCalls;
  }
  multisampled->BindTarget();
  own.reset();  // its GL objects go while its context is current
  multisampled.reset();
  EXPECT_EQ(draws[1], draws[0]);
  EXPECT_EQ(draws[0], 1);
}

// A lit ball (radius 1, in front of the eye at the origin): at pixels down its middle, from
// near its top to near its bottom, the colour is the light model's for the ball's normal
// there. A renderer that dropped the sky's or the ground's ambient, or the sun, draws a ball
// with a dark top or a black underside.
TEST_F(RendererTest, ALitBallIsShadedByTheSunTheSkyAboveAndTheGroundBelow) {
  const Color32 base{180, 140, 100, 255};
  const Vec3 centre(0, 0, 4);
  list.views.push_back(CameraView());
  list.meshes.push_back(Mesh(Shape::Sphere, centre, {2, 2, 2}, base, false));
  const Image img = Draw();
  const glm::ivec2 middle = PixelOf(list.views[0], centre);
  const int radius = middle.y - PixelOf(list.views[0], centre + Vec3(0, 1, 0)).y;
  ASSERT_GT(radius, 20);
  Rgb top{}, bottom{};
  for (float share : {-0.85f, -0.5f, 0.0f, 0.5f, 0.85f}) {
    SCOPED_TRACE(share);
    const int y = middle.y - static_cast<int>(share * radius);
    // Where the pixel's ray meets the ball, and the ball's normal there.
    const Vec3 ray = RayThrough(list.views[0], middle.x, y);
    const float along = glm::dot(ray, centre);
    const float inside = std::sqrt(std::max(1.0f - (glm::dot(centre, centre) - along * along), 0.0f));
    const Vec3 hit = ray * (along - inside);
    const Vec3 normal = glm::normalize(hit - centre);
    const Rgb want = LitColour(renderer().style(), base, normal, -hit, /*shiny=*/true);
    EXPECT_TRUE(Near(img.at(middle.x, y), want, 5)) << "normal " << normal.x << ", " << normal.y << ", " << normal.z;
    if (share > 0.8f) top = img.at(middle.x, y);
    if (share < -0.8f) bottom = img.at(middle.x, y);
  }
  EXPECT_GT(top.r, bottom.r + 40) << "the sun and the sky light the top";
  EXPECT_GT(bottom.r, 60) << "the ground's light reaches the underside";
}

// Pixels within four of the segment from..to (its middle three fifths, clear of the corners):
// how many lie outside the colours between a and b, and how many strictly between them.
struct CreaseBand {
  int offTheWay = 0, between = 0;
};
CreaseBand Crease(const Image& img, glm::ivec2 from, glm::ivec2 to, Rgb a, Rgb b) {
  const Vec2 p0(from), d = Vec2(to - from);
  const Vec2 across = glm::normalize(Vec2(-d.y, d.x));
  std::vector<glm::ivec2> seen;
  CreaseBand band;
  for (float t = 0.2f; t <= 0.8f; t += 0.01f)
    for (int off = -4; off <= 4; ++off) {
      const Vec2 q = p0 + d * t + across * static_cast<float>(off);
      const glm::ivec2 px(static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)));
      if (std::find(seen.begin(), seen.end(), px) != seen.end()) continue;
      seen.push_back(px);
      const Rgb c = img.at(px.x, px.y);
      const auto within = [](int v, int x, int y) { return v >= std::min(x, y) - 3 && v <= std::max(x, y) + 3; };
      if (!within(c.r, a.r, b.r) || !within(c.g, a.g, b.g) || !within(c.b, a.b, b.b)) {
        ++band.offTheWay;
        ADD_FAILURE() << "crease pixel " << px.x << "," << px.y << " is (" << c.r << ", " << c.g << ", " << c.b << ")";
      } else if (!Near(c, a, 3) && !Near(c, b, 3)) {
        ++band.between;
      }
    }
  return band;
}

// A lit box tilted towards the eye shows its top, front and side each in the flat shade the
// light model gives its normal; with the edge blend, the pixels along the crease between the
// top and the front take colours between those two faces', never darker or lighter than both.
// Then the sun is turned onto the front alone, so strongly that the sun-lit front matches the
// sky-lit top: an edge blend that lit its lines otherwise than the faces shows a line there.
TEST_F(RendererTest, ALitBoxsFacesTakeTheirShadesAndItsCreasesBlendBetweenThem) {
  const Color32 base{180, 140, 100, 255};
  list.views.push_back(CameraView());
  const Mat4 turn = glm::rotate(Mat4(1.0f), glm::radians(-35.0f), Vec3(1, 0, 0)) * glm::rotate(Mat4(1.0f), glm::radians(25.0f), Vec3(0, 1, 0));
  const Vec3 centre(0, 0, 6);
  RenderList::MeshItem box = Mesh(Shape::Box, centre, {2, 2, 2}, base, false);
  box.model = glm::translate(Mat4(1.0f), centre) * turn * glm::scale(Mat4(1.0f), Vec3(2, 2, 2));
  list.meshes.push_back(box);
  const auto out = [&](Vec3 local) { return Vec3(turn * Vec4(local, 0.0f)); };  // the box is 2 across: local 1 is a face's centre
  const Vec3 top = out({0, 1, 0}), front = out({0, 0, -1}), side = out({1, 0, 0});
  const glm::ivec2 creaseFrom = PixelOf(list.views[0], centre + out({-1, 1, -1}));
  const glm::ivec2 creaseTo = PixelOf(list.views[0], centre + out({1, 1, -1}));

  Image img = Draw();
  const platform::gl::RenderStyle& style = renderer().style();
  for (const auto& [what, n] : {std::pair{"top", top}, std::pair{"front", front}, std::pair{"side", side}}) {
    const glm::ivec2 at = PixelOf(list.views[0], centre + n);
    EXPECT_TRUE(Near(img.at(at.x, at.y), LitColour(style, base, n), 2)) << what;
  }
  const CreaseBand lit = Crease(img, creaseFrom, creaseTo, LitColour(style, base, top), LitColour(style, base, front));
  EXPECT_GT(lit.between, 15) << "the crease shows colours between the faces'";
  EXPECT_EQ(lit.offTheWay, 0);

  renderer().style().toLight = front;  // square to the front, edge-on to the top
  renderer().style().sunStrength = 0.16f;
  img = Draw();
  const Rgb topShade = LitColour(style, base, top), frontShade = LitColour(style, base, front);
  ASSERT_TRUE(Near(topShade, frontShade, 6)) << "the two faces meet in nearly one shade";
  EXPECT_EQ(Crease(img, creaseFrom, creaseTo, topShade, frontShade).offTheWay, 0);
}

// ---- edges of the shapes (no GL) ----

// Which edges the blend draws: a box's twelve creases (not its sides' diagonals), a quad's
// four borders, a ball's smooth edges, and on a coin only the rims and the side, none down
// in its sunken face.
// Flushing each part of a frame early lets a CPU driver's threads shade it while the next
// part is set up; a GPU that bins the frame in tiles would store and reload them instead.
TEST(HandOffTest, OnlyDriversThatShadeOnTheCpuAreHandedTheFramePartByPart) {
  const struct {
    const char* renderer;
    bool cpu;
  } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
               {"softpipe", true},
               {"Vulkan 1.3.0 (SwiftShader Device (Subzero))", true},
               {"Virtual GPU 3D", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(platform::gl::ShadesOnTheCpu(c.renderer), c.cpu) << c.renderer;
}

TEST(MeshEdgesTest, CreasesBordersAndOutlinesButNoFlatOrHollowEdges) {
  using platform::gl::EdgeKind;
  using platform::gl::MakeShape;
  const struct {
    const char* name;
    engine::MeshData mesh;
    int edges;
    EdgeKind kind;  // of them all, or Crease for a mix with smooth ones
  } cases[] = {{"box", MakeShape(Shape::Box), 12, EdgeKind::Crease},
               {"quad", MakeShape(Shape::Quad), 4, EdgeKind::Border},
               {"obstacle", *game::look::BevelledBoxMesh(), 48, EdgeKind::Crease},
               {"sphere", MakeShape(Shape::Sphere), 32 * 17 * 2 - 32, EdgeKind::Smooth}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto edges = platform::gl::MeshEdges(c.mesh, 20.0f);
    ASSERT_EQ(edges.size(), static_cast<std::size_t>(c.edges) * 2);
    for (const auto& v : edges) EXPECT_EQ(v.kind, static_cast<float>(c.kind));
  }
  const auto coin = platform::gl::MeshEdges(*game::look::CoinMesh(), 20.0f);
  EXPECT_EQ(coin.size(), 28u * 3u * 2u);  // the side's 28 and the two rims' 28 each
  for (const auto& v : coin) EXPECT_NEAR(std::abs(v.from[1] * v.to[1]), 0.25f, 1e-4f) << "an end off the rims";
}

// ---- batching (no GL) ----

// A frame of the run: a ring of stairs with a lane object on each of five lanes, the
// textured ball and some see-through debris.
std::vector<RenderList::MeshItem> RunFrame() {
  std::vector<RenderList::MeshItem> items;
  const Shape laneShapes[] = {Shape::Box, Shape::Cylinder, Shape::Custom};  // the last a diamond
  for (int stair = 0; stair < 15; ++stair) {
    items.push_back(Mesh(Shape::Box, {0, stair, stair * 2.0f}, {5, 0.5f, 2}, {200, 180, 250, 255}, false));
    for (int lane = 0; lane < 5; ++lane) {
      items.push_back(Mesh(laneShapes[(stair + lane) % 3], {lane - 2.0f, stair + 0.5f, stair * 2.0f}, {0.5f, 0.5f, 0.5f},
                           {255, 200, 60, 255}, false));
      if (items.back().shape == Shape::Custom) items.back().mesh = game::look::GemMesh();
    }
  }
  items.push_back(Mesh(Shape::Sphere, {0, 1, 1}, {0.7f, 0.7f, 0.7f}, {255, 255, 255, 255}, false, "skin"));
  for (int d = 0; d < 8; ++d)
    items.push_back(Mesh(Shape::Box, {d * 0.3f, 2, 4 + d * 0.5f}, {0.2f, 0.2f, 0.2f}, {240, 90, 100, 150}, false));
  items.push_back(Mesh(Shape::Box, {0, 0, 0}, {1, 1, 1}, {255, 255, 255, 0}, false));  // faded out entirely
  return items;
}

TEST(MeshBatchesTest, ARunFrameIsAHandfulOfInstancedDrawsCoveringEveryVisibleItem) {
  const std::vector<RenderList::MeshItem> items = RunFrame();
  platform::gl::MeshBatches out;
  BuildMeshBatches(items, CameraView().view, Vec3(0, 3, -6), out);
  EXPECT_LE(out.batches.size(), 6u);
  int covered = 0;
  for (const auto& b : out.batches) covered += b.count;
  EXPECT_EQ(covered, static_cast<int>(items.size()) - 1);  // all but the invisible one
  EXPECT_EQ(out.instances.size(), items.size() - 1);
  // Opaque first; see-through ones after, far to near.
  bool seenTransparent = false;
  for (const auto& b : out.batches) {
    EXPECT_TRUE(!seenTransparent || b.transparent);
    seenTransparent = seenTransparent || b.transparent;
  }
  // Opaque ones front to back: each batch near to far, and the batches in the order of
  // their nearest instances (the ball, a stair's lane object, the stairs...).
  const Vec3 eye(0, 3, -6);
  auto distance = [&](int i) {
    const float* m = out.instances[static_cast<std::size_t>(i)].model;
    return glm::length(Vec3(m[12], m[13], m[14]) - eye);
  };
  float lastNearest = 0.0f;
  for (const auto& b : out.batches) {
    if (b.transparent) continue;
    EXPECT_GE(distance(b.first), lastNearest);
    lastNearest = distance(b.first);
    for (int i = b.first + 1; i < b.first + b.count; ++i) EXPECT_GE(distance(i), distance(i - 1));
  }
  float lastZ = 1e9f;
  for (const auto& b : out.batches)
    for (int i = b.first; b.transparent && i < b.first + b.count; ++i) {
      EXPECT_LE(out.instances[static_cast<std::size_t>(i)].model[14], lastZ);
      lastZ = out.instances[static_cast<std::size_t>(i)].model[14];
    }
}

// What stands in front is drawn first, batch by batch as within a batch, so the depth test
// skips the pixels it hides: the shapes' own order must not decide.
TEST(MeshBatchesTest, OpaqueBatchesAreDrawnNearestFirst) {
  const Vec3 eye(0, 3, -6);
  std::vector<RenderList::MeshItem> items = RunFrame();
  items.push_back(Mesh(Shape::Cylinder, {0, 3, -4}, {0.5f, 0.5f, 0.5f}, {64, 224, 255, 255}, false));  // nearest of all
  platform::gl::MeshBatches out;
  BuildMeshBatches(items, CameraView().view, eye, out);
  auto distance = [&](int instance) {
    const float* m = out.instances[static_cast<std::size_t>(instance)].model;
    return glm::length(Vec3(m[12], m[13], m[14]) - eye);
  };
  ASSERT_FALSE(out.batches.empty());
  EXPECT_EQ(out.batches.front().shape, Shape::Cylinder);
  float last = 0.0f;
  for (const auto& b : out.batches) {
    if (b.transparent) break;
    EXPECT_GE(distance(b.first), last);
    last = distance(b.first);
    for (int i = b.first + 1; i < b.first + b.count; ++i) EXPECT_GE(distance(i), distance(i - 1));
  }
}

TEST(MeshBatchesTest, MirroringModelsAndTexturesSplitBatchesAndUnlitTravelsPerInstance) {
  std::vector<RenderList::MeshItem> items = {
      Mesh(Shape::Box, {0, 0, 5}, {1, 1, 1}, {255, 0, 0, 255}, true),
      Mesh(Shape::Box, {1, 0, 5}, {1, 1, 1}, {255, 0, 0, 255}, false),
      Mesh(Shape::Box, {2, 0, 5}, {-1, 1, 1}, {255, 0, 0, 255}),
      Mesh(Shape::Box, {3, 0, 5}, {1, 1, 1}, {255, 0, 0, 255}, false, "crate"),
  };
  platform::gl::MeshBatches out;
  BuildMeshBatches(items, CameraView().view, Vec3(0), out);
  ASSERT_EQ(out.batches.size(), 3u);
  int mirrored = 0;
  for (const auto& b : out.batches) mirrored += b.clockwise ? 0 : 1;  // the view mirrors; a mirrored model undoes it
  EXPECT_EQ(mirrored, 1);
  int unlit = 0;
  for (const auto& inst : out.instances) unlit += inst.normalMatrix[3] == 1.0f ? 1 : 0;
  EXPECT_EQ(unlit, 2);
}

// Meshes handed over as data batch by the mesh they carry, batches nearest first like the
// built-in shapes; one that carries none draws nothing.
TEST(MeshBatchesTest, CustomItemsBatchByTheirMesh) {
  const auto coin = game::look::CoinMesh(), gem = game::look::GemMesh();
  auto custom = [](std::shared_ptr<const engine::MeshData> mesh, float x) {
    RenderList::MeshItem m = Mesh(Shape::Custom, {x, 0, 5}, {1, 1, 1}, {255, 200, 60, 255}, false);
    m.mesh = std::move(mesh);
    return m;
  };
  const std::vector<RenderList::MeshItem> items = {custom(coin, 0), custom(gem, 1), custom(nullptr, 2), custom(coin, 3),
                                                   Mesh(Shape::Box, {4, 0, 5}, {1, 1, 1}, {255, 0, 0, 255}, false)};
  platform::gl::MeshBatches out;
  BuildMeshBatches(items, CameraView().view, Vec3(0), out);
  ASSERT_EQ(out.batches.size(), 3u);
  EXPECT_EQ(out.batches[0].mesh, coin);
  EXPECT_EQ(out.batches[0].count, 2);
  EXPECT_EQ(out.batches[1].mesh, gem);
  EXPECT_EQ(out.batches[2].shape, Shape::Box);
  EXPECT_EQ(out.instances.size(), 4u);  // the one without a mesh is left out
}

// ---- through the engine ----

TEST(OffscreenEngineTest, RenderFramesOffscreenReadsTheEnginesSceneTopRowFirst) {
  MemorySettings settings;
  Engine engine(EngineServices{&settings});
  GameObject& cam = engine.CreateObject("Main Camera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.clearFlags = ClearMode::SolidColor;
  camera.backgroundColor = {20, 30, 40, 255};
  GameObject& box = engine.CreateObject("Box");
  box.transform().setLocalPosition(Vec3(0, 1.2f, 5));
  box.AddComponent<MeshRenderer>(Shape::Box, Color32{240, 200, 20, 255}).material().unlit = true;

  std::vector<std::uint8_t> rgba;
  int hookCalls = 0;
  const auto rendered = platform::sdl::RenderFramesOffscreen(engine, 3, 90, 160,
                                                       [&](Engine&, InputFrame& in) {
                                                         ++hookCalls;
                                                         EXPECT_EQ(in.screenWidth, 90);
                                                       },
                                                       rgba);
  if (rendered == platform::sdl::OffscreenResult::NoContext) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL ES 3.0 context");
  ASSERT_EQ(rendered, platform::sdl::OffscreenResult::Rendered);
  ASSERT_EQ(rgba.size(), 90u * 160u * 4u);
  EXPECT_EQ(hookCalls, 3);
  Image img{90, 160, rgba};
  EXPECT_TRUE(Near(img.at(45, 45), {240, 200, 20}, 6));  // above the middle: the box is up
  EXPECT_TRUE(Near(img.at(45, 160 - 5), {20, 30, 40}, 1));
}

}  // namespace

#endif  // SKYSTEP_HAS_SDL
