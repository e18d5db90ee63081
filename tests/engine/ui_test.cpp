// The UI toolkit through a real engine: canvas fitting, anchors, hit rectangles, pointer
// routing and clicks, and the UI part of the render list. Pointer positions are screen
// pixels (origin top left); element positions are canvas pixels (origin bottom left).
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/render_list.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Counts the pointer calls an element receives.
class PointerLog : public Component {
 public:
  int downs = 0, ups = 0;
  void onPointerDown() override { ++downs; }
  void onPointerUp() override { ++ups; }
};

// An engine with one canvas, driven one frame of pointer input at a time.
class UiRig {
 public:
  explicit UiRig(int w = 1080, int h = 1920) : w(w), h(h), canvas(AddCanvas()) {}

  GameObject& AddCanvas(int sortOrder = 0) {
    GameObject& c = engine.CreateObject("Canvas");
    c.AddComponent<Canvas>().sortOrder = sortOrder;
    return c;
  }
  GameObject& AddElement(const std::string& name, GameObject& parent, Vec2 size, Vec2 anchor = {0.5f, 0.5f},
                         Vec2 offset = {0, 0}) {
    GameObject& e = engine.CreateObject(name, &parent);
    e.AddComponent<RectTransform>(size, anchor);
    e.transform().setLocalPosition(Vec3(offset, 0.0f));
    return e;
  }
  // A button with an image, counting its clicks into *clicks.
  GameObject& AddButton(const std::string& name, GameObject& parent, Vec2 size, Vec2 offset, int* clicks) {
    GameObject& b = AddElement(name, parent, size, {0.5f, 0.5f}, offset);
    b.AddComponent<Image>();
    b.AddComponent<Button>().AddListener([clicks] { ++*clicks; });
    return b;
  }
  GameObject& AddPanel(const std::string& name, GameObject& parent, bool raycastTarget = true) {
    GameObject& p = engine.CreateObject(name, &parent);
    p.AddComponent<RectTransform>(Vec2(0, 0), Vec2(0.5f, 0.5f), /*stretch=*/true);
    p.AddComponent<Image>(Color32{0, 0, 0, 160}, "", raycastTarget);
    return p;
  }

  void Frame(bool held, Vec2 pointer) {
    InputFrame in;
    in.pointerHeld = held;
    in.pointerPosition = pointer;
    in.screenWidth = w;
    in.screenHeight = h;
    engine.Frame(1.0f / 60.0f, in);
  }
  // Presses at the first point, holds over the middle ones, releases at the last.
  void Gesture(const std::vector<Vec2>& path) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) Frame(true, path[i]);
    Frame(false, path.back());
  }
  void Tap(Vec2 p) { Gesture({p, p}); }
  // Layout runs each frame; these lay out first so they see changes made since.
  Vec4 Rect(const GameObject& obj) {
    engine.ui().Layout(w, h);
    return engine.ui().ScreenRect(obj);
  }
  GameObject* Hit(Vec2 p) {
    engine.ui().Layout(w, h);
    return engine.ui().HitTest(p);
  }

  MemorySettings settings;
  Engine engine{EngineServices{&settings}};
  int w, h;
  GameObject& canvas;
};

void ExpectRect(const Vec4& actual, const Vec4& expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "component " << i;
}

// On 1080x1920 a canvas pixel is a screen pixel with y flipped. The play button sits at the
// screen centre (540, 960), 400x200; the other button 600 canvas px lower; nothing at kEmpty.
constexpr Vec2 kPlay{540, 960}, kOther{540, 1560}, kEmpty{100, 100};
// An icon inside the play button, near its left edge.
constexpr Vec2 kPlayIcon{400, 960};

struct Menu {
  explicit Menu(UiRig& rig)
      : play(rig.AddButton("Play", rig.canvas, {400, 200}, {0, 0}, &playClicks)),
        other(rig.AddButton("Other", rig.canvas, {400, 200}, {0, -600}, &otherClicks)),
        icon(rig.AddElement("Icon", play, {80, 80}, {0.0f, 0.5f}, {60, 0})) {
    icon.AddComponent<Image>(Color32{}, "star");
  }
  int playClicks = 0, otherClicks = 0;
  GameObject& play;
  GameObject& other;
  GameObject& icon;
};

TEST(UiClick, FiresOnlyWhenPressedAndReleasedOnTheSameButton) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;
    int playClicks, otherClicks;
  } cases[] = {
      {"pressed and released on it", {kPlay, kPlay}, 1, 0},
      {"released elsewhere", {kPlay, kEmpty}, 0, 0},
      {"pressed elsewhere, released on it", {kEmpty, kPlay}, 0, 0},
      {"dragged off and back before the release", {kPlay, kEmpty, kOther, kPlay}, 1, 0},
      {"pressed on one button, released on another", {kPlay, kOther}, 0, 0},
      {"pressed and released on the icon inside it", {kPlayIcon, kPlayIcon}, 1, 0},
      {"pressed on the icon, released on the button", {kPlayIcon, kPlay}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiRig rig;
    Menu menu(rig);
    rig.Gesture(c.path);
    EXPECT_EQ(menu.playClicks, c.playClicks);
    EXPECT_EQ(menu.otherClicks, c.otherClicks);
  }
}

TEST(UiClick, PointerDownAndUpGoToThePressedElement) {
  UiRig rig;
  Menu menu(rig);
  auto& playLog = menu.play.AddComponent<PointerLog>();
  auto& iconLog = menu.icon.AddComponent<PointerLog>();
  auto& otherLog = menu.other.AddComponent<PointerLog>();

  // The icon is hit, but the button above it takes the press; the release elsewhere still
  // reaches the button, and the element under the release gets nothing.
  rig.Frame(true, kPlayIcon);
  EXPECT_EQ(playLog.downs, 1);
  EXPECT_EQ(playLog.ups, 0);
  rig.Frame(true, kOther);
  EXPECT_EQ(playLog.ups, 0) << "moving while held is not a release";
  rig.Frame(false, kOther);
  EXPECT_EQ(playLog.ups, 1);
  EXPECT_EQ(iconLog.downs + iconLog.ups, 0);
  EXPECT_EQ(otherLog.downs + otherLog.ups, 0);
  EXPECT_EQ(menu.playClicks + menu.otherClicks, 0);

  // Without a button above it, the hit image itself takes the press.
  GameObject& badge = rig.AddElement("Badge", rig.canvas, {100, 100}, {0.0f, 1.0f}, {50, -50});
  badge.AddComponent<Image>();
  auto& badgeLog = badge.AddComponent<PointerLog>();
  rig.Tap({50, 50});
  EXPECT_EQ(badgeLog.downs, 1);
  EXPECT_EQ(badgeLog.ups, 1);
}

TEST(UiClick, ButtonDeactivatedWhileHeldGetsItsPointerUpButNoClick) {
  UiRig rig;
  Menu menu(rig);
  auto& log = menu.play.AddComponent<PointerLog>();
  rig.Frame(true, kPlay);
  menu.play.SetActive(false);
  rig.Frame(false, kPlay);
  EXPECT_EQ(log.ups, 1);
  EXPECT_EQ(menu.playClicks, 0);
}

TEST(UiClick, HandlersRunInOrderEvenWhenOneRemovesThemAll) {
  UiRig rig;
  GameObject& b = rig.AddElement("Retry", rig.canvas, {400, 200});
  auto& button = b.AddComponent<Button>();  // no image: a button alone is a target
  std::vector<int> ran;
  button.AddListener([&] {
    ran.push_back(1);
    button.RemoveAllListeners();
    b.SetActive(false);
  });
  button.AddListener([&] { ran.push_back(2); });
  rig.Tap(kPlay);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  b.SetActive(true);
  rig.Tap(kPlay);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(UiClick, NotInteractableOrDisabledButtonTakesThePressButDoesNotClick) {
  for (bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "disabled" : "not interactable");
    UiRig rig;
    Menu menu(rig);
    auto& button = *menu.play.GetComponent<Button>();
    if (disable) button.setEnabled(false);
    else button.interactable = false;
    rig.Tap(kPlay);
    EXPECT_EQ(menu.playClicks, 0);
  }
}

TEST(UiClick, PressedButtonDestroyedBeforeTheReleaseIsForgotten) {
  UiRig rig;
  Menu menu(rig);
  rig.Frame(true, kPlay);
  rig.engine.Destroy(menu.play);
  rig.Frame(true, kPlay);  // destroyed at the end of this frame
  int clicks = 0;
  GameObject& replacement = rig.AddButton("Replacement", rig.canvas, {400, 200}, {0, 0}, &clicks);
  auto& log = replacement.AddComponent<PointerLog>();
  rig.Frame(false, kPlay);
  EXPECT_EQ(log.ups, 0);
  EXPECT_EQ(clicks, 0);
  rig.Tap(kPlay);
  EXPECT_EQ(clicks, 1);
}

TEST(UiHitTest, PanelInFrontBlocksTheButtonBehindIt) {
  struct Case {
    const char* name;
    int popupCanvasOrder;  // < 0: the popup is a later sibling on the menu's canvas
    bool popupCanvasFirst;
    bool raycastTarget;
    bool blocks;
  } cases[] = {
      {"later sibling on the same canvas", -1, false, true, true},
      {"higher canvas created before the menu's", 5, true, true, true},
      {"lower canvas created after the menu's", 0, false, true, false},
      {"overlay that ignores the pointer", -1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiRig rig;
    GameObject* popupCanvas = c.popupCanvasOrder < 0 ? &rig.canvas : nullptr;
    if (c.popupCanvasFirst) popupCanvas = &rig.AddCanvas(c.popupCanvasOrder);
    // The menu lives on its own canvas (order 1) so the popup canvas can sit above or below it.
    GameObject& menuCanvas = c.popupCanvasOrder < 0 ? rig.canvas : rig.AddCanvas(1);
    int clicks = 0;
    rig.AddButton("Play", menuCanvas, {400, 200}, {0, 0}, &clicks);
    if (!popupCanvas) popupCanvas = &rig.AddCanvas(c.popupCanvasOrder);
    GameObject& popup = rig.AddPanel("Popup", *popupCanvas, c.raycastTarget);

    rig.Tap(kPlay);
    EXPECT_EQ(clicks, c.blocks ? 0 : 1);
    EXPECT_EQ(rig.Hit(kPlay) == &popup, c.blocks);

    popup.SetActive(false);
    rig.Tap(kPlay);
    EXPECT_EQ(clicks, c.blocks ? 1 : 2) << "a hidden popup blocks nothing";
  }
}

TEST(UiHitTest, InactiveElementsAreNeverHit) {
  for (bool hideParent : {false, true}) {
    SCOPED_TRACE(hideParent ? "parent inactive" : "button inactive");
    UiRig rig;
    int behindClicks = 0, frontClicks = 0;
    GameObject& behind = rig.AddButton("Behind", rig.canvas, {400, 200}, {0, 0}, &behindClicks);
    GameObject& group = rig.AddElement("Group", rig.canvas, {1080, 1920});
    GameObject& front = rig.AddButton("Front", group, {400, 200}, {0, 0}, &frontClicks);
    (hideParent ? group : front).SetActive(false);

    EXPECT_EQ(rig.Hit(kPlay), &behind);
    rig.Tap(kPlay);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(behindClicks, 1);

    behind.SetActive(false);
    EXPECT_EQ(rig.Hit(kPlay), nullptr);
    rig.Tap(kPlay);
    EXPECT_EQ(behindClicks + frontClicks, 1);
  }
}

// The hit test reads the last layout's draw order while that layout holds; whatever changed
// since (without laying out again) is seen at once, as a walk of the trees sees it.
TEST(UiHitTest, ChangesSinceTheLastLayoutAreSeenAtOnce) {
  struct Case {
    const char* name;
    std::function<void(UiRig&, Menu&, GameObject& popup)> change;
    const char* hit;  // the object hit at kPlay afterwards, by name; null: nothing
  } cases[] = {
      {"nothing", [](UiRig&, Menu&, GameObject&) {}, "Play"},
      {"a popup shown", [](UiRig&, Menu&, GameObject& popup) { popup.SetActive(true); }, "Popup"},
      {"the button hidden", [](UiRig&, Menu& m, GameObject&) { m.play.SetActive(false); }, nullptr},
      {"the button's image and button disabled",
       [](UiRig&, Menu& m, GameObject&) {
         m.play.GetComponent<Image>()->setEnabled(false);
         m.play.GetComponent<Button>()->setEnabled(false);
       },
       nullptr},
      {"the image no target, the button still one",
       [](UiRig&, Menu& m, GameObject&) { m.play.GetComponent<Image>()->raycastTarget = false; }, "Play"},
      {"a higher canvas's popup, then the canvas disabled",
       [](UiRig& rig, Menu&, GameObject&) {
         GameObject& top = rig.AddCanvas(3);
         rig.AddPanel("Cover", top);
         rig.engine.ui().Layout(rig.w, rig.h);
         top.GetComponent<Canvas>()->setEnabled(false);
       },
       "Play"},
      {"the menu's canvas put below another's panel",
       [](UiRig& rig, Menu&, GameObject&) {
         GameObject& other = rig.AddCanvas(1);
         rig.AddPanel("Under", other);
         rig.engine.ui().Layout(rig.w, rig.h);
         other.GetComponent<Canvas>()->sortOrder = -1;
       },
       "Play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiRig rig;
    Menu menu(rig);
    GameObject& popup = rig.AddPanel("Popup", rig.canvas);
    popup.SetActive(false);
    rig.engine.ui().Layout(rig.w, rig.h);
    c.change(rig, menu, popup);
    GameObject* hit = rig.engine.ui().HitTest(kPlay);  // no layout in between
    EXPECT_EQ(hit ? hit->name().c_str() : "nothing", std::string(c.hit ? c.hit : "nothing"));
    EXPECT_EQ(rig.Hit(kPlay), hit) << "laid out again";
  }
}

TEST(UiLayout, CanvasFitsTheReferenceWidthOrHeight) {
  struct Case {
    int w, h;
    Vec2 size;
    float scale;
  } cases[] = {
      {1080, 1920, {1080, 1920}, 1.0f},    // the reference phone
      {1080, 2400, {1080, 2400}, 1.0f},    // taller: width fits, more canvas height
      {540, 960, {1080, 1920}, 0.5f},      // small screen, same shape
      {1440, 1920, {1440, 1920}, 1.0f},    // tablet: height fits, more canvas width
      {1920, 1080, {1920 * 1920.0f / 1080, 1920}, 0.5625f},  // landscape window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    UiRig rig(c.w, c.h);
    rig.Frame(false, kEmpty);
    const Canvas& canvas = *rig.canvas.GetComponent<Canvas>();
    EXPECT_NEAR(canvas.size().x, c.size.x, 1e-2f);
    EXPECT_NEAR(canvas.size().y, c.size.y, 1e-2f);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-6f);
    ExpectRect(rig.Rect(rig.canvas), {0, 0, c.w, c.h});
  }
}

TEST(UiLayout, AnchoredElementsHugTheirEdgeOnEveryScreen) {
  struct Case {
    int w, h;
    Vec4 topBar, corner, topPivoted;
  } cases[] = {
      {1080, 2400, {340, 50, 400, 100}, {980, 2300, 100, 100}, {340, 0, 400, 100}},
      {1080, 1920, {340, 50, 400, 100}, {980, 1820, 100, 100}, {340, 0, 400, 100}},
      {540, 960, {170, 25, 200, 50}, {490, 910, 50, 50}, {170, 0, 200, 50}},
      {1440, 1920, {520, 50, 400, 100}, {1340, 1820, 100, 100}, {520, 0, 400, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    UiRig rig(c.w, c.h);
    // 100 canvas px below the top edge, centred; and the bottom-right corner square.
    GameObject& topBar = rig.AddElement("TopBar", rig.canvas, {400, 100}, {0.5f, 1.0f}, {0, -100});
    GameObject& corner = rig.AddElement("Corner", rig.canvas, {100, 100}, {1.0f, 0.0f}, {-50, 50});
    // Pivot at its top edge: placed at the anchor, it hangs from the top of the screen.
    GameObject& hanging = rig.AddElement("Hanging", rig.canvas, {400, 100}, {0.5f, 1.0f});
    hanging.GetComponent<RectTransform>()->setPivot({0.5f, 1.0f});
    ExpectRect(rig.Rect(topBar), c.topBar);
    ExpectRect(rig.Rect(corner), c.corner);
    ExpectRect(rig.Rect(hanging), c.topPivoted);
  }
}

// A panel laid out as a portrait column keeps its corner elements in the column on a wide
// screen, while its own dim still covers the whole screen; on a screen as tall as the column
// or taller the column is the whole panel.
TEST(UiLayout, AColumnPanelKeepsItsChildrenInTheColumn) {
  struct Case {
    int w, h;
    Vec4 panel, corner;
  } cases[] = {
      {1920, 1080, {0, 0, 1920, 1080}, {1207.5f, 0, 56.25f, 56.25f}},  // column 1080 of 3413 canvas px
      {1440, 1920, {0, 0, 1440, 1920}, {1160, 0, 100, 100}},            // tablet: 1080 of 1440
      {1080, 1920, {0, 0, 1080, 1920}, {980, 0, 100, 100}},
      {1080, 2400, {0, 0, 1080, 2400}, {980, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    UiRig rig(c.w, c.h);
    GameObject& panel = rig.AddPanel("Panel", rig.canvas);
    panel.GetComponent<RectTransform>()->setColumnAspect(9.0f / 16.0f);
    GameObject& corner = rig.AddElement("Corner", panel, {100, 100}, {1.0f, 1.0f}, {-50, -50});
    ExpectRect(rig.Rect(panel), c.panel);
    ExpectRect(rig.Rect(corner), c.corner);
  }
}

// A screen shift moves where an element and its children are drawn and touched, and leaves
// their transforms where the layout put them.
TEST(UiLayout, AScreenShiftMovesTheDrawnAndTouchedElementButNotItsPlace) {
  UiRig rig;
  Menu menu(rig);
  rig.Frame(false, kEmpty);
  const Vec3 playAt = menu.play.transform().position(), iconAt = menu.icon.transform().position();
  menu.play.GetComponent<RectTransform>()->screenShift = {0, -300};  // canvas px, y up: 300 screen px lower
  ExpectRect(rig.Rect(menu.play), {340, 1160, 400, 200});
  ExpectRect(rig.Rect(menu.icon), {360, 1220, 80, 80});
  EXPECT_EQ(rig.Hit(kPlayIcon + Vec2(0, 300)), &menu.icon);
  EXPECT_EQ(rig.Hit(kPlay + Vec2(100, 300)), &menu.play);
  EXPECT_EQ(rig.Hit(kPlay + Vec2(100, -50)), nullptr);  // where it was
  rig.Tap(kPlay + Vec2(100, 300));
  EXPECT_EQ(menu.playClicks, 1);
  EXPECT_EQ(menu.play.transform().position(), playAt);
  EXPECT_EQ(menu.icon.transform().position(), iconAt);
  RenderList list;
  BuildRenderList(rig.engine, rig.w, rig.h, list);
  ASSERT_FALSE(list.ui.empty());
  ExpectRect(list.ui.front().rect, {340, 1160, 400, 200});
}

// Layout is skipped while nothing it depends on changed; each of these changes, made after
// a layout, must be seen by the next one.
TEST(UiLayout, EveryChangeAfterALayoutIsLaidOutAgain) {
  struct Case {
    const char* name;
    std::function<void(UiRig&, GameObject& badge, GameObject& panel)> change;
    Vec4 badge;  // the badge's screen rect after the change
  } cases[] = {
      {"Nothing", [](UiRig&, GameObject&, GameObject&) {}, {790, 710, 100, 100}},
      {"Size", [](UiRig&, GameObject& b, GameObject&) { b.GetComponent<RectTransform>()->setSize({50, 50}); },
       {815, 735, 50, 50}},
      {"Anchor", [](UiRig&, GameObject& b, GameObject&) { b.GetComponent<RectTransform>()->setAnchor({0.0f, 0.0f}); },
       {190, 1110, 100, 100}},
      {"Stretch", [](UiRig&, GameObject& b, GameObject&) { b.GetComponent<RectTransform>()->setStretch(true); },
       {240, 760, 600, 400}},
      {"ParentSize", [](UiRig&, GameObject&, GameObject& p) { p.GetComponent<RectTransform>()->setSize({200, 200}); },
       {590, 810, 100, 100}},
      {"Reparented", [](UiRig& r, GameObject& b, GameObject&) { b.SetParent(&r.canvas); }, {1030, -50, 100, 100}},
      {"ScreenSize", [](UiRig& r, GameObject&, GameObject&) { r.w = 540, r.h = 960; }, {395, 355, 50, 50}},
      {"ReferenceResolution",
       [](UiRig& r, GameObject&, GameObject&) { r.canvas.GetComponent<Canvas>()->referenceResolution = {540, 960}; },
       {1040, 460, 200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiRig rig;
    GameObject& panel = rig.AddElement("Panel", rig.canvas, {600, 400});
    GameObject& badge = rig.AddElement("Badge", panel, {100, 100}, {1.0f, 1.0f});
    ExpectRect(rig.Rect(badge), {790, 710, 100, 100});
    c.change(rig, badge, panel);
    ExpectRect(rig.Rect(badge), c.badge);
  }
}

TEST(UiLayout, TheDrawOrderFollowsActivationAndNewElements) {
  UiRig rig;
  GameObject& a = rig.AddElement("A", rig.canvas, {10, 10});
  rig.Rect(a);
  ASSERT_EQ(rig.engine.ui().laidOutOrder(), (std::vector<GameObject*>{&rig.canvas, &a}));
  GameObject& b = rig.AddElement("B", rig.canvas, {10, 10});
  rig.Rect(a);
  EXPECT_EQ(rig.engine.ui().laidOutOrder(), (std::vector<GameObject*>{&rig.canvas, &a, &b}));
  a.SetActive(false);
  rig.Rect(a);
  EXPECT_EQ(rig.engine.ui().laidOutOrder(), (std::vector<GameObject*>{&rig.canvas, &b}));
  GameObject& top = rig.AddCanvas(1);
  rig.canvas.GetComponent<Canvas>()->sortOrder = 2;  // now drawn above the new canvas
  rig.Rect(a);
  EXPECT_EQ(rig.engine.ui().laidOutOrder(), (std::vector<GameObject*>{&top, &rig.canvas, &b}));
}

// Switching world objects on and off leaves the layout alone, but a canvas carried inside
// a world object (a label above a stair) comes and goes with the objects above it.
TEST(UiLayout, ACanvasInsideAWorldObjectFollowsItsActivation) {
  UiRig rig;
  GameObject& world = rig.engine.CreateObject("Stair");
  GameObject& holder = rig.engine.CreateObject("Holder", &world);
  GameObject& carried = rig.engine.CreateObject("Carried", &holder);
  carried.AddComponent<Canvas>().sortOrder = 1;
  GameObject& tag = rig.AddElement("Tag", carried, {10, 10});
  GameObject& elsewhere = rig.engine.CreateObject("Coin");
  const std::vector<GameObject*> all{&rig.canvas, &carried, &tag};
  rig.Rect(tag);
  ASSERT_EQ(rig.engine.ui().laidOutOrder(), all);
  struct Step {
    GameObject* object;
    bool active;
    std::vector<GameObject*> order;
  };
  const Step steps[] = {{&elsewhere, false, all},       {&world, false, {&rig.canvas}}, {&elsewhere, true, {&rig.canvas}},
                        {&world, true, all},            {&holder, false, {&rig.canvas}}, {&holder, true, all}};
  for (const Step& step : steps) {
    step.object->SetActive(step.active);
    rig.Rect(tag);
    EXPECT_EQ(rig.engine.ui().laidOutOrder(), step.order) << step.object->name() << (step.active ? " on" : " off");
  }
}

TEST(UiLayout, ChildrenAnchorInTheirParentsRect) {
  UiRig rig;
  // A 600x400 panel at the centre: canvas x 240..840, y 760..1160.
  GameObject& panel = rig.AddElement("Panel", rig.canvas, {600, 400});
  GameObject& fill = rig.AddPanel("Fill", panel);
  GameObject& badge = rig.AddElement("Badge", panel, {100, 100}, {1.0f, 1.0f});
  ExpectRect(rig.Rect(fill), {240, 760, 600, 400});
  ExpectRect(rig.Rect(badge), {790, 710, 100, 100});
  EXPECT_EQ(fill.GetComponent<RectTransform>()->effectiveSize(), Vec2(600, 400));

  // Pivoted at its bottom-left corner, the panel now spans canvas x 540..1140, y 960..1360,
  // and its children follow its rectangle, not its origin.
  panel.GetComponent<RectTransform>()->setPivot({0.0f, 0.0f});
  ExpectRect(rig.Rect(fill), {540, 560, 600, 400});
  ExpectRect(rig.Rect(badge), {1090, 510, 100, 100});
}

TEST(UiHitTest, HitRectFollowsTheCanvasScaleAndTheElementScale) {
  struct Case {
    const char* name;
    int w, h;
    float buttonScale, parentScale;
    Vec4 rect;
    Vec2 inside, outside;
  } cases[] = {
      {"half-size screen", 540, 960, 1.0f, 1.0f, {170, 430, 200, 100}, {365, 480}, {375, 480}},
      {"button at half scale", 1080, 1920, 0.5f, 1.0f, {440, 910, 200, 100}, {635, 1005}, {645, 960}},
      {"parent at half scale", 1080, 1920, 1.0f, 0.5f, {440, 910, 200, 100}, {635, 1005}, {540, 1015}},
      {"half-size screen and button at half scale", 540, 960, 0.5f, 1.0f, {220, 455, 100, 50}, {315, 480}, {325, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiRig rig(c.w, c.h);
    GameObject& group = rig.AddElement("Group", rig.canvas, {1080, 1920});
    group.transform().setLocalScale(Vec3(c.parentScale));
    int clicks = 0;
    GameObject& button = rig.AddButton("Play", group, {400, 200}, {0, 0}, &clicks);
    button.transform().setLocalScale(Vec3(c.buttonScale));
    ExpectRect(rig.Rect(button), c.rect);
    rig.Tap(c.outside);
    EXPECT_EQ(clicks, 0);
    rig.Tap(c.inside);
    EXPECT_EQ(clicks, 1);
  }
}

TEST(UiRenderList, EmitsElementsInDrawOrderWithScreenRects) {
  UiRig rig(540, 960);
  // Created first, but its higher sort order draws it last.
  GameObject& overlay = rig.AddCanvas(5);
  GameObject& toast = rig.AddElement("Toast", overlay, {400, 100}, {0.5f, 1.0f}, {0, -100});
  toast.AddComponent<Image>(Color32{0, 0, 255, 255});

  GameObject& panel = rig.AddPanel("Panel", rig.canvas);
  GameObject& coin = rig.AddElement("Coin", panel, {200, 200});
  coin.AddComponent<Image>(Color32{255, 200, 0, 255}, "coin").cornerRadius = 20;
  GameObject& count = rig.AddElement("Count", coin, {200, 100});
  count.transform().setLocalScale(Vec3(2.0f));
  auto& label = count.AddComponent<Label>("x3", 48.0f, Color32{10, 20, 30, 255});
  label.align = TextAlign::Left;
  GameObject& hidden = rig.AddElement("Hidden", panel, {200, 200});
  hidden.AddComponent<Image>();
  hidden.SetActive(false);

  RenderList list;
  BuildRenderList(rig.engine, 540, 960, list);
  ASSERT_EQ(list.ui.size(), 4u);
  const auto& ui = list.ui;
  EXPECT_EQ(ui[0].kind, RenderList::UiKind::Rect);
  ExpectRect(ui[0].rect, {0, 0, 540, 960});
  EXPECT_EQ(ui[0].color, (Color32{0, 0, 0, 160}));

  EXPECT_EQ(ui[1].kind, RenderList::UiKind::Sprite);
  EXPECT_EQ(ui[1].sprite, "coin");
  ExpectRect(ui[1].rect, {220, 430, 100, 100});
  EXPECT_FLOAT_EQ(ui[1].cornerRadius, 10.0f);

  EXPECT_EQ(ui[2].kind, RenderList::UiKind::Text);
  EXPECT_EQ(ui[2].text, "x3");
  ExpectRect(ui[2].rect, {170, 430, 200, 100});
  EXPECT_FLOAT_EQ(ui[2].fontSize, 48.0f) << "48 canvas px, half-size screen, doubled by the scale";
  EXPECT_EQ(ui[2].align, TextAlign::Left);
  EXPECT_EQ(ui[2].color, (Color32{10, 20, 30, 255}));

  EXPECT_EQ(ui[3].kind, RenderList::UiKind::Rect);
  ExpectRect(ui[3].rect, {170, 25, 200, 50});
  EXPECT_EQ(list.screenWidth, 540);
  EXPECT_EQ(list.screenHeight, 960);

  // A steady frame refills the same storage.
  const auto* storage = list.ui.data();
  BuildRenderList(rig.engine, 540, 960, list);
  EXPECT_EQ(list.ui.size(), 4u);
  EXPECT_EQ(list.ui.data(), storage);
}

TEST(UiRenderList, EmitsCamerasByDepthAndOnlyShownRenderersAndTexts) {
  MemorySettings settings;
  Engine engine{EngineServices{&settings}};
  auto& front = engine.CreateObject("Front").AddComponent<Camera>();
  front.depth = 1;
  front.backgroundColor = {1, 2, 3, 255};
  auto& mainCam = engine.CreateObject("Main").AddComponent<Camera>();
  mainCam.depth = -1;
  mainCam.clearFlags = ClearMode::SolidColor;
  mainCam.farPlane = 90.0f;
  mainCam.transform().setLocalPosition(Vec3(0, 5, -10));
  engine.CreateObject("Off").AddComponent<Camera>().setEnabled(false);

  GameObject& stair = engine.CreateObject("Stair");
  stair.transform().setLocalPosition(Vec3(1, 2, 3));
  auto& shown = stair.AddComponent<MeshRenderer>(Shape::Box, Color32{9, 9, 9, 255});
  shown.material().mainTexture = "stone";
  ColorOverride tint;
  tint.SetColor("_Color", {200, 0, 0, 255});
  shown.SetPropertyBlock(tint);
  engine.CreateObject("Disabled").AddComponent<MeshRenderer>().setEnabled(false);
  GameObject& hidden = engine.CreateObject("Hidden");
  hidden.AddComponent<MeshRenderer>();
  hidden.AddComponent<TextMesh>("+9");
  hidden.SetActive(false);
  engine.CreateObject("Points").AddComponent<TextMesh>("+5", Color32{0, 255, 0, 255}, 0.5f);

  RenderList list;
  BuildRenderList(engine, 1080, 1920, list);
  ASSERT_EQ(list.views.size(), 2u);
  EXPECT_EQ(list.views[0].eye, Vec3(0, 5, -10));
  EXPECT_EQ(list.views[0].skyBoxShare, 0.0f);  // the solid colour alone
  EXPECT_EQ(list.views[0].farPlane, 90.0f);
  EXPECT_EQ(list.views[0].projection, mainCam.projectionMatrix(1080.0f / 1920.0f));
  EXPECT_EQ(list.views[1].background, (Color32{1, 2, 3, 255}));

  ASSERT_EQ(list.meshes.size(), 1u);
  EXPECT_EQ(list.meshes[0].texture, "stone");
  EXPECT_EQ(list.meshes[0].color, (Color32{200, 0, 0, 255}));
  EXPECT_EQ(list.meshes[0].model, stair.transform().localToWorld());

  ASSERT_EQ(list.texts.size(), 1u);
  EXPECT_EQ(list.texts[0].text, "+5");
  EXPECT_EQ(list.texts[0].size, 0.5f);
}

}  // namespace
