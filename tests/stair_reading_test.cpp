// The bot's kept reading of a stair: after every change a stair's contents can go through
// (switched on or off, a child moved, the stair moved, a child added or retagged) the lanes
// equal a fresh read of every child, field for field.
#include "autoplay/stair_reading.h"

#include <engine/engine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Lane = game::autoplay::StairReading::Lane;
using Worth = game::autoplay::StairReading::Worth;

// Every child read afresh: lanes open in child order, a child joins the first lane whose x
// lies within a quarter unit of its own.
std::vector<Lane> FreshRead(const engine::GameObject& stair, const Worth& worth) {
  std::vector<Lane> lanes;
  for (const engine::GameObject* child : stair.children()) {
    const float x = child->transform().position().x;
    Lane* lane = nullptr;
    for (Lane& l : lanes)
      if (std::abs(l.x - x) < 0.25f) {
        lane = &l;
        break;
      }
    if (!lane) lane = &lanes.emplace_back(Lane{x});
    if (!child->activeInHierarchy()) continue;
    if (child->CompareTag("Obstacle")) lane->blocked = true;
    if (child->CompareTag("Coin")) lane->value += worth.coin;
    if (child->CompareTag("Diamond")) lane->value += worth.diamond;
  }
  return lanes;
}

class StairReadingTest : public ::testing::Test {
 protected:
  StairReadingTest() {
    stair.setTag("Stair");
    for (int i = 0; i < 3; ++i) {
      const float x = -1.5f + 1.5f * static_cast<float>(i);
      for (const char* tag : {"Obstacle", "Coin", "Diamond", "Untagged"}) {
        engine::GameObject& child = eng.CreateObject(std::string(tag) + std::to_string(i), &stair);
        child.setTag(tag);
        child.transform().setLocalPosition({x, 0.5f, 0.0f});
        kids.push_back(&child);
      }
    }
  }
  engine::GameObject* kid(const char* tag, int lane) { return kids[static_cast<std::size_t>(lane * 4) + (tag[0] == 'O' ? 0 : tag[0] == 'C' ? 1 : tag[0] == 'D' ? 2 : 3)]; }
  void expectFresh(const Worth& worth, const char* after) {
    SCOPED_TRACE(after);
    const std::vector<Lane>& kept = reading.Read(eng, stair, worth);
    const std::vector<Lane> fresh = FreshRead(stair, worth);
    ASSERT_EQ(kept.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      EXPECT_EQ(kept[i].x, fresh[i].x) << "lane " << i;
      EXPECT_EQ(kept[i].blocked, fresh[i].blocked) << "lane " << i;
      EXPECT_EQ(kept[i].value, fresh[i].value) << "lane " << i;
    }
  }

  engine::MemorySettings settings;
  engine::Engine eng{engine::EngineServices{&settings}};
  engine::GameObject& stair = eng.CreateObject("Stair");
  std::vector<engine::GameObject*> kids;
  game::autoplay::StairReading reading;
};

TEST_F(StairReadingTest, KeptLanesEqualAFreshReadAfterEveryChange) {
  ASSERT_TRUE(kid("Obstacle", 0)->activeInHierarchy());
  const Worth everyBounce{.coin = 100.0f};
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"nothing", [] {}},
      {"an obstacle switched off", [&] { kid("Obstacle", 0)->SetActive(false); }},
      {"a coin and a diamond switched off", [&] { kid("Coin", 1)->SetActive(false), kid("Diamond", 2)->SetActive(false); }},
      {"the obstacle back on", [&] { kid("Obstacle", 0)->SetActive(true); }},
      {"a coin moved into the next lane", [&] { kid("Coin", 0)->transform().setLocalPosition({0.1f, 0.5f, 0.0f}); }},
      {"a label moved out to a lane of its own", [&] { kid("Untagged", 2)->transform().setLocalPosition({3.0f, 0.5f, 0.0f}); }},
      {"the stair slid sideways", [&] { stair.transform().setLocalPosition({0.8f, 0.0f, 0.0f}); }},
      {"the stair recycled up the track", [&] { stair.transform().setLocalPosition({0.8f, 0.7f, 30.0f}); }},
      {"a diamond retagged a coin", [&] { kid("Diamond", 0)->setTag("Coin"); }},
      {"a child added", [&] { eng.CreateObject("Obstacle9", &stair).setTag("Obstacle"); }},
      {"the whole stair switched off", [&] { stair.SetActive(false); }},
  };
  for (const Change& c : changes) {
    c.apply();
    expectFresh(Worth{}, c.name);
    expectFresh(everyBounce, c.name);
  }
}

// The same reading object serves stair after stair: a different stair is never answered from
// the last one's layout, even where the two stand alike.
TEST_F(StairReadingTest, AnotherStairIsReadAfresh) {
  engine::GameObject& other = eng.CreateObject("Stair2");
  engine::GameObject& lone = eng.CreateObject("Coin", &other);
  lone.setTag("Coin");
  ASSERT_EQ(reading.Read(eng, stair, Worth{}).size(), 3u);
  const std::vector<Lane>& lanes = reading.Read(eng, other, Worth{});
  ASSERT_EQ(lanes.size(), 1u);
  EXPECT_EQ(lanes[0].value, 3.0f);
  EXPECT_EQ(reading.Read(eng, stair, Worth{}).size(), 3u);
}

}  // namespace
