#include "scenes/run_panels.h"

#include "gameplay/mode_types.h"
#include "core/palette.h"
#include "look/game_over_look.h"
#include "screens/game_over_screen.h"

namespace game::scenes {

namespace pal = palette;
using namespace ui::anchor;
using ui::Place;

GameOverUi BuildGameOverPanel(engine::Engine& e, engine::GameObject& canvas, ui::AddFeedback pop) {
  GameOverUi ui;
  engine::GameObject& over = ui::Panel(e, canvas, "GameOver", pal::PanelDim, true);
  ui.panel = &over;
  engine::GameObject& card = ui::Box(e, over, "Card", Place{{820, 760}, kCentre, {0, 220}}, pal::Card, 70);
  ui.card = &card;
  ui::Text(e, card, "Title", Place{{760, 120}, kTop, {0, -110}}, "GAME OVER", 90, pal::Accent);
  ui::Text(e, card, "ScoreCaption", Place{{760, 60}, kTop, {0, -220}}, "SCORE", 44, pal::TextDark);
  ui.score = &ui::Text(e, card, "Score", Place{{760, 190}, kTop, {0, -340}}, "0", 170, pal::TextDark);
  ui.bestIcon = &ui::Sprite(e, card, "BestIcon", Place{{90, 90}, kBottom, {-300, 150}}, "Icon_Crown");
  ui.best = &ui::Text(e, card, "Best", Place{{220, 100}, kBottom, {-130, 150}}, "0", 70, pal::TextDark, engine::TextAlign::Left);
  engine::GameObject& gemsIcon = ui::Sprite(e, card, "GemsIcon", Place{{90, 90}, kBottom, {90, 150}}, "Icon_Diamond");
  ui.gems = &ui::Text(e, card, "Gems", Place{{220, 100}, kBottom, {260, 150}}, "0", 70, pal::TextDark, engine::TextAlign::Left);
  // The best and the balance closer under the score, shown there so the objects keep their
  // places: no wide empty band in the middle of the card.
  for (engine::GameObject* o : {ui.bestIcon, &ui.best->gameObject(), &gemsIcon, &ui.gems->gameObject()})
    o->GetComponent<engine::RectTransform>()->screenShift = {0, 40};

  ui.restart = &ui::Button(e, over, "Restart", Place{{300, 300}, kCentre, {0, -380}}, pal::Accent, "Icon_Restart", {}, 56, pop);
  ui.restart->gameObject().SetActive(false);  // revealed one second into the screen
  ui.share = &ui::Button(e, over, "Share", Place{{180, 180}, kCentre, {-320, -380}}, pal::AccentAlt, "Icon_Share", {}, 56, pop);
  ui.soundOn = &ui::Button(e, over, "SoundOn", Place{{180, 180}, kCentre, {320, -380}}, pal::AccentAlt, "Icon_SoundOn", {}, 56, pop);
  ui.soundOff = &ui::Button(e, over, "SoundOff", Place{{180, 180}, kCentre, {320, -380}}, pal::AccentAlt, "Icon_SoundOff", {}, 56, pop);
  ui.soundOff->gameObject().SetActive(false);
  for (engine::Button* b : {ui.share, ui.soundOn, ui.soundOff}) b->transform().setLocalScale(engine::Vec3(0.2f));
  over.SetActive(false);
  return ui;
}

// No and Close are separate buttons with separate pointers, so each needs its own wiring.
QuitPopupUi BuildQuitPopup(engine::Engine& e, engine::GameObject& canvas, ui::AddFeedback pop) {
  QuitPopupUi ui;
  engine::GameObject& popup = ui::Panel(e, canvas, "QuitPopup", pal::PanelDim, true);
  ui.panel = &popup;
  engine::GameObject& dialog = ui::Box(e, popup, "Dialog", Place{{820, 520}, kCentre, {0, 0}}, pal::Card, 70, true);
  ui::Text(e, dialog, "Question", Place{{760, 120}, kTop, {0, -150}}, "Quit the game?", 70, pal::TextDark);
  ui.yes = &ui::Button(e, dialog, "Yes", Place{{300, 140}, kBottom, {-180, 130}}, pal::Accent, {}, "YES", 60, pop);
  ui.no = &ui::Button(e, dialog, "No", Place{{300, 140}, kBottom, {180, 130}}, pal::AccentAlt, {}, "NO", 60, pop);
  ui.close = &ui::Button(e, dialog, "Close", Place{{100, 100}, kTopRight, {-60, -60}}, pal::IconButton, "Icon_Close", {}, 56, pop);
  popup.SetActive(false);
  return ui;
}

template <Mode M>
void AttachGameOverScreen(const GameOverUi& ui, const GameOptions& options) {
  auto& over = ui.panel->AddComponent<GameOverScreenT<M>>();
  over.currentScoreText = ui.score;
  over.gemsText = ui.gems;
  over.highScoreText = ui.best;
  over.restartBtn = ui.restart;
  over.shareBtn = ui.share;
  over.soundOn = ui.soundOn;
  over.soundOff = ui.soundOff;
  over.storeLink = options.storeLink;
}

void AttachGameOverLook(engine::Engine& e, const GameOverUi& ui) {
  auto& look = ui.panel->AddComponent<GameOverLook>();
  look.NoteBestBefore(e.settings());
  look.card = ui.card->GetComponent<engine::RectTransform>();
  // The tag rides on the card's top edge; the burst goes off behind the best score's crown.
  auto& tag = ui.card->AddComponent<engine::Label>("", look.def.tagSize, pal::Gold);
  tag.textShift = {0.0f, 425.0f};
  tag.outline = pal::TextOutline;
  tag.setEnabled(false);
  look.tag = &tag;
  auto& burst = ui.bestIcon->AddComponent<engine::Label>("", look.def.burstFrom, pal::Gold);
  burst.bold = false;
  look.burst = &burst;
}

#define SKYSTEP_ATTACH_GAME_OVER(_, M) template void AttachGameOverScreen<M>(const GameOverUi&, const GameOptions&);
SKYSTEP_EACH_MODE(SKYSTEP_ATTACH_GAME_OVER, _)
#undef SKYSTEP_ATTACH_GAME_OVER

}  // namespace game::scenes
