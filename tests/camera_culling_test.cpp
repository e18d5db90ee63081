// Over a seeded game played by the bot (the splash's camera move, menus, runs at speed, the
// camera's turns, game overs and restarts), every camera's kept view and projection equal a
// build from scratch at the end of every frame, and the ball's "seen" answer equals the one
// fresh planes give. What is culled decides when a run ends: a bit-different matrix would
// show here long before it moved a run.
#include "headless_fixture.h"

#include "ads/ad_manager.h"
#include "autoplay/autoplay_bot.h"
#include "gameplay/game_controller.h"
#include "scenes/game.h"

#include <engine/render.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace skystep_test;

namespace {

engine::Mat4 FreshView(const engine::Camera& c) {
  const engine::Mat4 placement =
      glm::translate(engine::Mat4(1.0f), c.transform().position()) * glm::mat4_cast(c.transform().rotation());
  return glm::scale(engine::Mat4(1.0f), engine::Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

// The box test of fresh planes from the rows of projection * view.
bool FreshSees(const engine::Camera& c, float aspect, const engine::Bounds& b) {
  const engine::Mat4 pv = glm::perspective(glm::radians(c.fieldOfView), aspect, c.nearPlane, c.farPlane) * FreshView(c);
  const glm::mat4 rows = glm::transpose(pv);
  const std::array<engine::Vec4, 6> planes{rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                                           rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (const engine::Vec4& p : planes) {
    const engine::Vec3 n(p);
    const engine::Vec3 far(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
    if (glm::dot(n, far) + p.w < 0.0f) return false;
  }
  return true;
}

bool SameBits(const engine::Mat4& a, const engine::Mat4& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

TEST(CameraCulling, KeptMatricesAndTheBallsAnswerEqualFreshOnesOverASeededGame) {
  game::AdManager::CounterForShowngAds = 0;
  HeadlessWorld world;
  game::RegisterGame(world.engine);
  world.engine.random().Seed(7);
  world.engine.tweens().Seed(7);
  game::autoplay::BotOptions options;
  options.seed = 7;
  game::autoplay::AutoplayBot bot(options);
  world.host.setFrameHook([&](engine::Engine& e, engine::InputFrame& in) { bot(e, in); });
  const float aspect = 1080.0f / 1920.0f;

  int cameraFrames = 0, ballFrames = 0, viewDiffers = 0, projectionDiffers = 0, answerDiffers = 0;
  world.engine.onFrameEnd = [&] {
    const engine::Camera* seeing = nullptr;
    int enabled = 0;
    for (const auto& o : world.engine.objects()) {
      if (o->destroyed() || o->pendingDestroy()) continue;
      const auto* c = o->GetComponent<engine::Camera>();
      if (!c) continue;
      ++cameraFrames;
      if (!SameBits(c->viewMatrix(), FreshView(*c))) ++viewDiffers;
      const engine::Mat4 fresh = glm::perspective(glm::radians(c->fieldOfView), aspect, c->nearPlane, c->farPlane);
      if (!SameBits(c->projectionMatrix(aspect), fresh)) ++projectionDiffers;
      if (c->enabled() && o->activeInHierarchy()) seeing = c, ++enabled;
    }
    // The ball's answer, where one camera sees and the ball was tested this frame.
    game::GameController* run = game::GameController::_instance;
    if (enabled != 1 || !run || !run->player || !run->player->activeInHierarchy()) return;
    const auto* look = run->player->GetComponent<engine::MeshRenderer>();
    if (!look || !look->enabled() || look->gameObject().pendingDestroy()) return;
    ++ballFrames;
    if (look->isVisible() != FreshSees(*seeing, aspect, look->worldBounds())) ++answerDiffers;
  };
  world.host.Start(game::kLaunchScene);
  world.host.Step(6000);
  world.engine.onFrameEnd = nullptr;

  EXPECT_GT(bot.plays(), 1) << "the game went through a restart";
  EXPECT_GT(cameraFrames, 5000);
  EXPECT_GT(ballFrames, 2000);
  EXPECT_EQ(viewDiffers, 0);
  EXPECT_EQ(projectionDiffers, 0);
  EXPECT_EQ(answerDiffers, 0);
}

}  // namespace
