// The linked shader programs kept between launches: a second renderer on the same cache
// directory sets every program up from the kept binaries and draws the same pixels; a cache
// file that is cut short, damaged, of another driver, or holds a binary the driver refuses
// is ignored (wholly or for that program), the programs link from source, and the file is
// written anew for the next launch.
#if SKYSTEP_HAS_SDL

#include "engine/render_list.h"
#include "gl/font_atlas.h"
#include "gl/gl_renderer.h"
#include "gl/program_cache.h"
#include "sdl/offscreen_context.h"
#include "fnv.h"
#include "gl_required.h"
#include "temp_dir.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using platform::gl::GlRenderer;
using platform::gl::ProgramCache;
using platform::sdl::OffscreenContext;

namespace {

constexpr int kW = 64, kH = 64;
constexpr int kPrograms = 7;  // the mesh cuts (flat, textured, shiny, labels), the UI, the sky, the edge blend

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file ends with a 64-bit FNV-1a hash of everything before it; damage behind its back.
void Reseal(std::string& bytes) {
  skystep_test::Fnv fnv;
  fnv.h = 0xcbf29ce484222325ull;  // the standard offset basis (the golden hashes use another)
  fnv.bytes(bytes.data(), bytes.size() - 8);
  std::memcpy(bytes.data() + bytes.size() - 8, &fnv.h, 8);
}

class ProgramCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create(kW, kH, 1, error);
    if (!context_) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL ES 3.0 context: " << error);
  }
  void TearDown() override {
    if (context_) context_->BindTarget();
  }

  // A renderer on the cache directory with every program linked, as a launch that has
  // drawn every screen would have.
  std::unique_ptr<GlRenderer> Launch() {
    context_->BindTarget();
    std::string error;
    auto renderer = GlRenderer::CreateWithFont(platform::gl::LoadFont({}, fonts_.path().string()), error,
                                               cache_.path().string());
    EXPECT_TRUE(renderer) << error;
    if (!renderer) return nullptr;
    EXPECT_TRUE(renderer->LinkAllPrograms(error)) << error;
    return renderer;
  }

  // A red box on blue under a green UI bar: the flat mesh cut and the UI program at work,
  // uniforms and all. The pixels at the box, the backdrop and the bar.
  std::vector<std::uint8_t> Draw(GlRenderer& renderer) {
    RenderList list;
    list.screenWidth = kW;
    list.screenHeight = kH;
    RenderList::View view;
    view.view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
    view.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    view.skyBoxShare = 0.0f;  // the background colour
    view.background = {20, 40, 200, 255};
    list.views.push_back(view);
    RenderList::MeshItem box;
    box.shape = Shape::Box;
    box.model = glm::translate(Mat4(1.0f), Vec3(0, 0, 4));
    box.color = {220, 30, 30, 255};
    box.unlit = true;
    list.meshes.push_back(box);
    RenderList::UiItem bar;
    bar.kind = RenderList::UiKind::Rect;
    bar.rect = Vec4(0, 0, kW, 8);
    bar.color = {30, 220, 30, 255};
    list.ui.push_back(bar);
    context_->BindTarget();
    renderer.Draw(list, assets_, kW, kH);
    std::vector<std::uint8_t> rgba;
    context_->ReadPixels(rgba);
    std::vector<std::uint8_t> picked;
    for (const auto& [x, y] : {std::pair{kW / 2, kH / 2}, std::pair{2, kH - 2}, std::pair{kW / 2, 3}})
      for (int c = 0; c < 3; ++c) picked.push_back(rgba[(static_cast<std::size_t>(y) * kW + x) * 4 + c]);
    return picked;
  }

  std::string file() const { return cache_ / platform::gl::kProgramCacheFile; }

  skystep_test::TempDir fonts_, cache_;
  Assets assets_;
  std::unique_ptr<OffscreenContext> context_;
};

const std::vector<std::uint8_t> kExpected = {220, 30, 30, 20, 40, 200, 30, 220, 30};

TEST_F(ProgramCacheTest, ASecondLaunchSetsEveryProgramUpFromTheKeptBinaries) {
  auto first = Launch();
  ASSERT_TRUE(first && first->programCache());
  if (!first->programCache()->enabled()) GTEST_SKIP() << "the driver offers no program binaries";
  EXPECT_EQ(first->programCache()->kept(), kPrograms);
  EXPECT_EQ(first->programCache()->loaded(), 0);
  EXPECT_EQ(Draw(*first), kExpected);
  first.reset();

  auto second = Launch();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->programCache()->loaded(), kPrograms);
  EXPECT_EQ(second->programCache()->kept(), 0);
  EXPECT_EQ(Draw(*second), kExpected);
}

TEST_F(ProgramCacheTest, ABadCacheFileIsIgnoredAndWrittenAnew) {
  const struct {
    const char* what;
    int loadedDespite;  // programs still set up from the file
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut short", 0, [](std::string& b) { b.resize(b.size() / 2); }},
      {"a byte flipped", 0, [](std::string& b) { b[b.size() / 2] ^= 0x20; }},
      {"not a cache file", 0, [](std::string& b) { b = "settings=1\n"; }},
      {"empty", 0, [](std::string& b) { b.clear(); }},
      // The driver's identity follows the magic and its length: another driver's file.
      {"of another driver", 0,
       [](std::string& b) {
         b[12] ^= 0x01;
         Reseal(b);
       }},
      // Inside the last program's binary, with the file's own hash right: the driver refuses
      // that one binary, and it alone links from source.
      {"a binary the driver refuses", kPrograms - 1,
       [](std::string& b) {
         b[b.size() - 8 - 40] ^= 0x5a;
         Reseal(b);
       }},
  };
  {
    auto seed = Launch();
    ASSERT_TRUE(seed && seed->programCache());
    if (!seed->programCache()->enabled()) GTEST_SKIP() << "the driver offers no program binaries";
  }
  const std::string good = ReadFile(file());
  ASSERT_GT(good.size(), 100u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    WriteFile(file(), bytes);
    {
      auto damaged = Launch();
      ASSERT_TRUE(damaged);
      EXPECT_EQ(damaged->programCache()->loaded(), c.loadedDespite);
      EXPECT_EQ(damaged->programCache()->kept(), kPrograms - c.loadedDespite);
      EXPECT_EQ(Draw(*damaged), kExpected);
    }
    auto next = Launch();  // the file was written anew
    ASSERT_TRUE(next);
    EXPECT_EQ(next->programCache()->loaded(), kPrograms);
    EXPECT_EQ(Draw(*next), kExpected);
  }
}

}  // namespace

#endif  // SKYSTEP_HAS_SDL
