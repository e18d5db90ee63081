// The bot's kept next-stair search against a scan of every stair, frame after seeded frame:
// stairs recycled up the track, slid sideways, switched off and on, placed level with
// another, a list refilled with other stairs; the ball going up, down and standing. The
// kept answer is the scanned one every time, to the object.
#include "autoplay/next_stair.h"

#include <engine/engine.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The nearest active stair whose landing line lies ahead: the first in list order of the
// smallest such z.
const engine::GameObject* Scanned(const std::vector<engine::GameObject*>& stairs, float ballZ) {
  const engine::GameObject* best = nullptr;
  float bestZ = std::numeric_limits<float>::max();
  for (const engine::GameObject* o : stairs) {
    if (!o->activeInHierarchy()) continue;
    const float z = o->transform().position().z;
    if (z - 0.5f > ballZ + 0.05f && z < bestZ) {
      bestZ = z;
      best = o;
    }
  }
  return best;
}

class NextStairTest : public ::testing::Test {
 protected:
  engine::GameObject& AddStair(float z) {
    engine::GameObject& stair = eng.CreateObject("Stair" + std::to_string(made++));
    stair.transform().setLocalPosition({0.0f, 0.7f * z / 2.0f, z});
    return stair;
  }
  // Draws from the engine's own seeded source, so every run of the test is the same run.
  int Draw(int below) { return eng.random().Range(0, below); }
  void ExpectScanned(const char* what, int frame) {
    ASSERT_EQ(search.Find(eng, stairs, ballZ), Scanned(stairs, ballZ)) << what << ", frame " << frame << ", ball at " << ballZ;
  }

  engine::MemorySettings settings;
  engine::Engine eng{engine::EngineServices{&settings}};
  std::vector<engine::GameObject*> stairs;
  game::autoplay::NextStair search;
  float ballZ = 0.0f;
  int made = 0;
};

TEST_F(NextStairTest, TheKeptAnswerIsTheScannedOneAfterEveryChange) {
  for (int i = 0; i < 15; ++i) stairs.push_back(&AddStair(2.0f * static_cast<float>(i)));
  float top = 28.0f;
  const char* changes[] = {"nothing", "the ball moved", "the lowest recycled", "a stair slid",
                           "a stair switched off", "a stair switched on", "a stair put level with another",
                           "the list refilled", "the ball put back"};
  for (int frame = 0; frame < 4000; ++frame) {
    const int change = Draw(static_cast<int>(std::size(changes)));
    engine::GameObject& some = *stairs[static_cast<std::size_t>(Draw(static_cast<int>(stairs.size())))];
    switch (change) {
      case 1: ballZ += 0.05f * static_cast<float>(Draw(40)); break;
      case 2: {  // the lowest by z, as the ring recycles it: off, moved above the top, on
        engine::GameObject* lowest = stairs[0];
        for (engine::GameObject* s : stairs)
          if (s->transform().position().z < lowest->transform().position().z) lowest = s;
        lowest->SetActive(false);
        top += 2.0f;
        lowest->transform().setLocalPosition({0.0f, 0.7f * top / 2.0f, top});
        lowest->SetActive(true);
        break;
      }
      case 3: some.transform().setLocalPosition(some.transform().localPosition() + engine::Vec3(0.3f, 0.0f, 0.0f)); break;
      case 4: some.SetActive(false); break;
      case 5: some.SetActive(true); break;
      case 6: some.transform().setLocalPosition(stairs[0]->transform().localPosition()); break;
      case 7:
        stairs.push_back(&AddStair(ballZ + 1.0f));
        stairs.erase(stairs.begin() + Draw(static_cast<int>(stairs.size())));
        break;
      case 8: ballZ -= 0.5f * static_cast<float>(Draw(8)); break;
      default: break;
    }
    ExpectScanned(changes[change], frame);
  }
}

// Between two frames the same list may hold other stairs at the same places: the answer is
// one of the list's stairs, never one read from it before.
TEST_F(NextStairTest, AStairTakenOutOfTheListIsNeverTheAnswer) {
  engine::GameObject& first = AddStair(2.0f);
  stairs = {&first, &AddStair(4.0f)};
  ExpectScanned("both", 0);
  engine::GameObject& replacement = AddStair(2.0f);
  stairs[0] = &replacement;
  ExpectScanned("the first replaced at its place", 1);
  EXPECT_EQ(search.Find(eng, stairs, ballZ), &replacement);
  stairs.clear();
  EXPECT_EQ(search.Find(eng, stairs, ballZ), nullptr);
}

}  // namespace
