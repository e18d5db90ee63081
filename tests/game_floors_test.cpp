// The floors of game/ (docs/house.md): a folder includes its own files and the floors below
// it, never a folder above it or beside it on its own floor, so nothing runs back up and no
// two folders include each other. Every folder of game/ stands on a floor.
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom first. Folders on one floor do not include each other.
const std::vector<std::vector<std::string>> kFloors = {
    {"core"},
    {"gameplay"},
    {"look", "ads", "skins", "demos", "daily"},
    {"screens", "challenge"},
    {"scenes"},
    {"replay", "autoplay"},
};

int floorOf(const std::string& folder) {
  for (std::size_t i = 0; i < kFloors.size(); ++i)
    if (std::find(kFloors[i].begin(), kFloors[i].end(), folder) != kFloors[i].end()) return static_cast<int>(i);
  return -1;
}

// The include lines of game/ that break the floors, as "file:line includes folder/ (why)";
// a folder missing from kFloors is reported once.
std::vector<std::string> FloorBreaks(const fs::path& game) {
  std::vector<std::string> breaks;
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(game))
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  for (const std::string& folder : folders)
    if (floorOf(folder) < 0) breaks.push_back(folder + "/ stands on no floor");

  static const std::regex kInclude(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path relative = fs::relative(entry.path(), game);
    const std::string from = relative.begin()->string();
    if (relative.begin() == std::prev(relative.end())) {
      breaks.push_back(relative.string() + " stands in no folder");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string to = m[1];
      if (to == from || std::find(folders.begin(), folders.end(), to) == folders.end()) continue;  // its own, or not game's
      const int fromFloor = floorOf(from), toFloor = floorOf(to);
      if (fromFloor < 0 || toFloor < 0 || toFloor < fromFloor) continue;
      const char* why = toFloor == fromFloor ? "beside it on its floor" : "a floor above it";
      breaks.push_back(relative.generic_string() + ":" + std::to_string(number) + " includes " + to + "/ (" + why + ")");
    }
  }
  std::sort(breaks.begin(), breaks.end());
  return breaks;
}

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(GameFloorsTest, NoFolderOfTheGameIncludesOneAboveOrBesideIt) {
  const fs::path game = fs::path(__FILE__).parent_path().parent_path() / "game";
  ASSERT_TRUE(fs::is_directory(game / "core")) << game;
  EXPECT_EQ(FloorBreaks(game), std::vector<std::string>{});
}

// A planted tree: what is allowed passes, every kind of break is named.
TEST(GameFloorsTest, APlantedUpwardSidewaysOrUnplacedIncludeIsNamed) {
  skystep_test::TempDir tree;
  const fs::path game = tree.path() / "game";
  write(game / "core/mode.h", "#include \"core/rules.h\"\n#include <engine/engine.h>\n#include \"engine/math.h\"\n");
  write(game / "scenes/game.cpp", "#include \"core/mode.h\"\n#include \"gameplay/run.h\"\n");
  write(game / "scenes/assets/icons.cpp", "#include \"look/shine.h\"\n");
  write(game / "gameplay/run.h", "#pragma once\n");
  write(game / "look/shine.h", "// looks\n  #  include \"scenes/game.h\"\n");
  write(game / "ads/pace.cpp", "#include \"skins/shop.h\"\n");
  write(game / "skins/shop.h", "#pragma once\n");
  write(game / "extras/x.h", "#include \"core/mode.h\"\n");
  write(game / "loose.h", "#pragma once\n");

  EXPECT_EQ(FloorBreaks(game), (std::vector<std::string>{
                                   "ads/pace.cpp:1 includes skins/ (beside it on its floor)",
                                   "extras/ stands on no floor",
                                   "look/shine.h:2 includes scenes/ (a floor above it)",
                                   "loose.h stands in no folder",
                               }));
}

}  // namespace
