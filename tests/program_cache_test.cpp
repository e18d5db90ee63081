// The linked shader programs kept between launches: a second renderer on the same cache
// directory sets every program up from the kept binaries and draws the same pixels; a cache
// file that is cut short, damaged, forged, of another driver, or holds a binary the driver
// refuses is ignored (wholly or for that program), the programs link from source, and the
// file is written anew for the next launch. A file that is not a regular file is ignored
// without reading it, and a launch that died with a binary in the driver's hands drops the
// cache.
#if SKYSTEP_HAS_SDL

#include "engine/render_list.h"
#include "gl/font_atlas.h"
#include "gl/gl_renderer.h"
#include "gl/program_cache.h"
#include "engine/keyed_hash.h"
#include "sdl/offscreen_context.h"
#include "fnv.h"
#include "gl_required.h"
#include "temp_dir.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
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
constexpr int kPrograms = 8;  // the mesh cuts (flat, textured, shiny, labels), the UI cuts (plain, sphere), the sky, the edge blend

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file ends with a hash of everything before it. With the install's key: damage behind
// the file's back as only this install could. Without it (an unkeyed FNV-1a, as anyone can
// compute): a forgery.
void Reseal(std::string& bytes, const std::string& keyFile) {
  std::string problem;
  const HashKey key = InstallKey(keyFile, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  const std::uint64_t tag = KeyedHash(key, bytes.data(), bytes.size() - 8);
  std::memcpy(bytes.data() + bytes.size() - 8, &tag, 8);
}
void Forge(std::string& bytes) {
  skystep_test::Fnv fnv;
  fnv.h = 0xcbf29ce484222325ull;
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
  std::string keyFile() const { return cache_ / platform::gl::kInstallKeyFile; }

  // A first launch that fills the cache; false when the driver keeps no binaries.
  bool Seed() {
    auto seed = Launch();
    return seed && seed->programCache() && seed->programCache()->enabled();
  }

  skystep_test::TempDir fonts_, cache_;
  Assets assets_;
  std::unique_ptr<OffscreenContext> context_;
};

const std::vector<std::uint8_t> kExpected = {220, 30, 30, 20, 40, 200, 30, 220, 30};

TEST_F(ProgramCacheTest, ASecondLaunchSetsEveryProgramUpFromTheKeptBinaries) {
  auto first = Launch();
  ASSERT_TRUE(first && first->programCache());
  if (!first->programCache()->enabled()) SKYSTEP_SKIP_WITHOUT_GL("the driver offers no program binaries");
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

// The file's header as today's build writes it: "SKYPRG02", the driver's identity (vendor,
// renderer and version, one per line) after its length, the count of programs; and the
// install's keyed hash of all before it at the end. A later build reading it otherwise would link from source at
// every launch, or load binaries of another driver.
TEST_F(ProgramCacheTest, TheFileBeginsWithItsMagicAndTheDriversIdentityAndEndsWithItsHash) {
  {
    auto first = Launch();
    ASSERT_TRUE(first && first->programCache());
    if (!first->programCache()->enabled()) SKYSTEP_SKIP_WITHOUT_GL("the driver offers no program binaries");
  }
  const std::string bytes = ReadFile(file());
  ASSERT_GT(bytes.size(), 8u + 4u + 4u + 8u);
  EXPECT_EQ(bytes.substr(0, 8), "SKYPRG02");
  context_->BindTarget();
  const auto text = [](GLenum name) { return std::string(reinterpret_cast<const char*>(glGetString(name))); };
  const std::string driver = text(GL_VENDOR) + "\n" + text(GL_RENDERER) + "\n" + text(GL_VERSION);
  std::uint32_t length = 0, programs = 0;
  std::memcpy(&length, bytes.data() + 8, 4);  // the machine's own byte order
  ASSERT_EQ(length, driver.size());
  EXPECT_EQ(bytes.substr(12, length), driver);
  std::memcpy(&programs, bytes.data() + 12 + length, 4);
  EXPECT_EQ(programs, static_cast<std::uint32_t>(kPrograms));
  std::string resealed = bytes;
  Reseal(resealed, keyFile());
  EXPECT_EQ(resealed, bytes) << "the last eight bytes are the install's keyed hash of all before them";
}

TEST_F(ProgramCacheTest, ABadCacheFileIsIgnoredAndWrittenAnew) {
  const std::string key = keyFile();
  const struct {
    const char* what;
    int loadedDespite;  // programs still set up from the file
    std::function<void(std::string&)> damage;
  } cases[] = {
      // A binary changed and the file sealed again without the install's key: it must never
      // reach the driver, though the driver would take it.
      {"forged", 0,
       [](std::string& b) {
         b[b.size() - 8 - 40] ^= 0x5a;
         Forge(b);
       }},
      {"resealed unchanged without the key", 0, [](std::string& b) { Forge(b); }},
      {"cut short", 0, [](std::string& b) { b.resize(b.size() / 2); }},
      {"a byte flipped", 0, [](std::string& b) { b[b.size() / 2] ^= 0x20; }},
      {"not a cache file", 0, [](std::string& b) { b = "settings=1\n"; }},
      {"empty", 0, [](std::string& b) { b.clear(); }},
      // The driver's identity follows the magic and its length: another driver's file.
      {"of another driver", 0,
       [&key](std::string& b) {
         b[12] ^= 0x01;
         Reseal(b, key);
       }},
      // Inside the last program's binary, with the file's own hash right: the driver refuses
      // that one binary, and it alone links from source.
      {"a binary the driver refuses", kPrograms - 1,
       [&key](std::string& b) {
         b[b.size() - 8 - 40] ^= 0x5a;
         Reseal(b, key);
       }},
  };
  if (!Seed()) SKYSTEP_SKIP_WITHOUT_GL("the driver offers no program binaries");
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

// Not a regular file in the cache's place: never read (a FIFO would block the launch, a
// device or a huge file would be read until memory runs out), one line says why, the game
// draws, and the file is written anew as a regular file.
TEST_F(ProgramCacheTest, ACacheThatIsNoRegularFileIsIgnoredUnread) {
  if (!Seed()) GTEST_SKIP() << "the driver offers no program binaries";
  const std::string good = ReadFile(file());
  const std::string elsewhere = fonts_ / "elsewhere.bin";
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* line;
  } cases[] = {
      {"a folder", [](const std::string& f) { std::filesystem::create_directory(f); }, "a directory"},
      {"a FIFO nobody writes", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "a pipe"},
      {"a link to a good cache",
       [&](const std::string& f) {
         WriteFile(elsewhere, good);
         std::filesystem::create_symlink(elsewhere, f);
       },
       "a link"},
      {"a link to a device", [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); }, "a link"},
      {"larger than any cache",
       [](const std::string& f) {
         std::ofstream(f).close();
         std::filesystem::resize_file(f, std::uintmax_t{1} << 30);  // sparse: no disk is used
       },
       "bytes, over the 64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(file());
    c.make(file());
    {
      testing::internal::CaptureStderr();
      auto odd = Launch();
      const std::string err = testing::internal::GetCapturedStderr();
      ASSERT_TRUE(odd);
      EXPECT_EQ(odd->programCache()->loaded(), 0);
      EXPECT_NE(odd->programCache()->notice().find(c.line), std::string::npos) << odd->programCache()->notice();
      EXPECT_NE(err.find("ignored the program cache"), std::string::npos) << err;
      EXPECT_EQ(Draw(*odd), kExpected);
    }
    if (std::filesystem::is_directory(file())) continue;  // a folder is not replaced by a file
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file())));
    if (std::filesystem::exists(elsewhere)) {
      EXPECT_EQ(ReadFile(elsewhere), good) << "written through the link";
    }
    auto next = Launch();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->programCache()->loaded(), kPrograms);
  }
}

// A launch that died while the driver had one of the cache's binaries leaves the mark behind,
// unheld: the next launch drops the cache and links from source. A mark held by a live launch
// means it is busy there: this launch hands nothing over, keeps the file, and links.
TEST_F(ProgramCacheTest, AMarkLeftByALaunchThatDiedDropsTheCache) {
  if (!Seed()) GTEST_SKIP() << "the driver offers no program binaries";
  const std::string mark = file() + ".loading";
  std::ofstream(mark).close();  // as a launch killed inside glProgramBinary leaves it
  {
    auto after = Launch();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->programCache()->loaded(), 0);
    EXPECT_EQ(after->programCache()->kept(), kPrograms);
    EXPECT_NE(after->programCache()->notice().find("stopped while the driver read it"), std::string::npos);
    EXPECT_EQ(Draw(*after), kExpected);
  }
  EXPECT_FALSE(std::filesystem::exists(mark));
  {
    auto next = Launch();  // written anew and trusted again
    ASSERT_TRUE(next);
    EXPECT_EQ(next->programCache()->loaded(), kPrograms);
  }
  const int held = open(mark.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  {
    auto busy = Launch();
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->programCache()->loaded(), 0);
    EXPECT_TRUE(busy->programCache()->notice().empty()) << busy->programCache()->notice();
    EXPECT_EQ(Draw(*busy), kExpected);
  }
  close(held);
  unlink(mark.c_str());
  auto last = Launch();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->programCache()->loaded(), kPrograms);
}

}  // namespace

#endif  // SKYSTEP_HAS_SDL
