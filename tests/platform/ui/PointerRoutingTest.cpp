/*
 * Checks which widget receives a finger or mouse event, and which events it gets. Input is fed in
 * screen pixels, the UI finds the topmost widget that catches pointers, and a PointerLog on it
 * records each event as a name and a pointer id. A press is remembered with its taker, so later
 * moves and the release may go to a widget no longer under the pointer. Where no widget is hit,
 * the press goes to the level through the main camera and a picker.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/TextLabel.h"
#include "UiFixture.h"

using namespace platform;
using ui_test::PointerLog;

namespace {

class PointerRoutingTest : public ::testing::Test, public ui_test::UiFixture {
 protected:
  // Two overlapping panels; the later sibling draws on top.
  SceneObject& c = canvas();
  // The panels share the square from 300 to 500. So {400, 400} is over both, {200, 200} over the
  // back one only and {600, 600} over the front one only.
  Image& back = image(c, "Back", {{100, 100}, {500, 500}});
  Image& front = image(c, "Front", {{300, 300}, {700, 700}});
  PointerLog& backLog = back.object().addComponent<PointerLog>();
  PointerLog& frontLog = front.object().addComponent<PointerLog>();
};

TEST_F(PointerRoutingTest, HitTestListsWidgetsTopmostFirst) {
  EXPECT_EQ(ui.hitTest({400, 400}), (std::vector<SceneObject*>{&front.object(), &back.object()}));
  EXPECT_EQ(ui.hitTest({200, 200}), (std::vector<SceneObject*>{&back.object()}));
  EXPECT_TRUE(ui.hitTest({900, 900}).empty());
}

TEST_F(PointerRoutingTest, TopmostWidgetTakesThePress) {
  tap({400, 400});
  // A finger brings its own Enter and Exit: it is over nothing before it lands and after it lifts.
  // Exit comes last, after the click.
  EXPECT_EQ(frontLog.events, (std::vector<std::string>{"Enter 0", "Down 0", "Up 0", "Click 0", "Exit 0"}));
  EXPECT_TRUE(backLog.events.empty());
}

TEST_F(PointerRoutingTest, HigherSortOrderCanvasIsOnTopWhateverItsPlaceInTheLevel) {
  // Created after the fixture's canvas, yet its order of -1 puts it beneath, although it covers
  // the whole screen.
  SceneObject& low = canvas("Low", -1);
  PointerLog& lowLog = image(low, "Covering", {{0, 0}, {1920, 1080}}).object().addComponent<PointerLog>();
  SceneObject& high = canvas("High", 5);
  PointerLog& highLog = image(high, "Corner", {{350, 350}, {450, 450}}).object().addComponent<PointerLog>();
  tap({400, 400});
  EXPECT_TRUE(highLog.saw("Click 0"));
  EXPECT_TRUE(frontLog.events.empty());
  // Clear of the panels and the corner image, so the press falls through to the lowest canvas.
  tap({1500, 900});
  EXPECT_TRUE(lowLog.saw("Click 0"));
}

TEST_F(PointerRoutingTest, WidgetsThatDoNotCatchPointersLetThemThrough) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"hit-testing off", [&] { front.hitTestable = false; }},
      {"group that does not block", [&] { front.object().addComponent<CanvasGroup>().blocksHitTesting = false; }},
      {"disabled image", [&] { front.setEnabled(false); }},
      {"inactive object", [&] { front.object().setActive(false); }},
  };
  // The cases share one front panel, so each must undo its change before the next. A group added
  // by a case stays on the panel, hence the loop that sets its blocking back on.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.change();
    backLog.events.clear();
    tap({400, 400});
    EXPECT_TRUE(backLog.saw("Click 0"));
    EXPECT_FALSE(frontLog.saw("Click 0"));
    // Back to a catching front panel for the next case.
    front.hitTestable = true;
    front.setEnabled(true);
    front.object().setActive(true);
    for (CanvasGroup* g : front.object().getComponents<CanvasGroup>()) g->blocksHitTesting = true;
  }
}

TEST_F(PointerRoutingTest, GroupThatForbidsInteractionStillBlocksWhatIsBehind) {
  SceneObject& panel = place(c, "Panel", {{0, 0}, {1920, 1080}});
  panel.addComponent<Image>();
  // The ban on the panel reaches the button on its child, which turns Disabled. The panel's image
  // still catches the pointer, so nothing behind it sees the tap.
  panel.addComponent<CanvasGroup>().interactable = false;
  Image& art = image(panel, "ButtonArt", {{350, 350}, {450, 450}});
  auto& button = art.object().addComponent<Button>();
  int clicks = 0;
  button.onClick.addListener([&](const HookArg&) { ++clicks; });
  tap({400, 400});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(frontLog.events.empty());
  EXPECT_EQ(button.state(), Selectable::State::Disabled);
  panel.getComponent<CanvasGroup>()->interactable = true;
  tap({400, 400});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, EventsBubbleToTheNearestParentThatTakesThem) {
  // The log now takes clicks only, so a press that starts at the caption can find a different
  // taker than the click.
  frontLog.kinds = pointerKindBit(PointerEventKind::Click);
  TextLabel& caption = place(front.object(), "Caption", {{0, 0}, {400, 400}}).addComponent<TextLabel>();
  caption.hitTestable = true;
  PointerLog& captionLog = caption.object().addComponent<PointerLog>();
  captionLog.kinds = pointerKindBit(PointerEventKind::Down);
  tap({400, 400});
  EXPECT_EQ(captionLog.events, (std::vector<std::string>{"Down 0"}));
  // The click went to the parent, but only because the press was taken by the label: no click.
  EXPECT_FALSE(frontLog.saw("Click 0"));
  // Now neither the label nor the front panel takes Down. With no taker of the press in the way,
  // the click climbs from the label to the panel.
  captionLog.kinds = 0;
  tap({400, 400});
  EXPECT_TRUE(frontLog.saw("Click 0"));
}

TEST_F(PointerRoutingTest, ReleaseAwayFromThePressedWidgetIsNoClick) {
  fingerDown(0, {400, 400});
  fingerMove(0, {1000, 1000});
  fingerUp(0, {1000, 1000});
  // The release still goes to the widget that was pressed, though the finger is elsewhere; only
  // the click needs the finger to be over it.
  EXPECT_TRUE(frontLog.saw("Up 0"));
  EXPECT_FALSE(frontLog.saw("Click 0"));
  EXPECT_TRUE(frontLog.saw("Exit 0"));
}

TEST_F(PointerRoutingTest, DragKeepsTheFingerThatStartedIt) {
  // Each finger keeps its own press and drag, so the moves are interleaved to show that neither
  // disturbs the other.
  fingerDown(0, {200, 200});   // on the back panel only
  fingerDown(1, {600, 600});   // on the front panel only
  fingerMove(0, {205, 200});   // within the drag threshold
  EXPECT_FALSE(backLog.saw("BeginDrag 0"));
  // 60 pixels from the press, beyond the threshold that the 5 pixels before did not reach. The
  // drag begins, and this same move also gives the first Drag.
  fingerMove(0, {260, 200});
  fingerMove(1, {605, 600});   // a finger that stays within the threshold still clicks
  fingerMove(0, {900, 900});   // off every widget: the drag stays with the back panel
  fingerUp(1, {605, 600});
  fingerUp(0, {900, 900});
  // Leaving the panel gives Exit in the middle of the drag, but Drag goes on. EndDrag comes after
  // Up, and a finger that dragged gives no click.
  EXPECT_EQ(backLog.events, (std::vector<std::string>{"Enter 0", "Down 0", "BeginDrag 0", "Drag 0", "Exit 0", "Drag 0",
                                                      "Up 0", "EndDrag 0"}));
  EXPECT_EQ(frontLog.events, (std::vector<std::string>{"Enter 1", "Down 1", "Up 1", "Click 1", "Exit 1"}));
}

TEST_F(PointerRoutingTest, MouseButtonsArePointersOfTheirOwnAndTheMouseHovers) {
  in.feedMouseMotion({400, 400}, {});
  // Fed input reaches the widgets during a step, so each change gets a step of its own before the
  // log is read.
  t.step();
  EXPECT_EQ(frontLog.events, (std::vector<std::string>{"Enter -1"}));
  in.feedMouseButton(MouseButton::Right, true);
  t.step();
  in.feedMouseButton(MouseButton::Right, false);
  t.step();
  in.feedMouseMotion({200, 200}, {});
  t.step();
  // Hovering belongs to pointer -1 and the right button to -2. The button gives Down, Up and Click
  // but no Enter or Exit, as the mouse was over the panel already.
  EXPECT_EQ(frontLog.events, (std::vector<std::string>{"Enter -1", "Down -2", "Up -2", "Click -2", "Exit -1"}));
  EXPECT_EQ(backLog.events, (std::vector<std::string>{"Enter -1"}));
}

TEST_F(PointerRoutingTest, PointerEventsRaiseCodeListenersWithTheDataAndTheLevelHook) {
  auto& events = front.object().addComponent<PointerEvents>();
  std::vector<std::pair<int, Vec2>> drags;
  events.listeners(PointerEventKind::Drag).subscribe([&](PointerEventData& d) {
    drags.emplace_back(d.pointerId, d.delta);
    d.use();
    EXPECT_TRUE(d.used());
  });
  int downs = 0;
  // The hook that a level file can fill is raised beside the code listeners, once for the one
  // press.
  events.onPointerDown.addListener([&](const HookArg&) { ++downs; });
  fingerDown(2, {600, 600});
  fingerMove(2, {630, 600});
  fingerMove(2, {630, 650});
  fingerUp(2, {630, 650});
  EXPECT_EQ(downs, 1);
  // Each delta is measured from the previous move, not from the press: {630, 600} to {630, 650}
  // gives {0, 50}. The first one holds the whole 30 pixels, including those that crossed the drag
  // threshold.
  EXPECT_EQ(drags, (std::vector<std::pair<int, Vec2>>{{2, {30, 0}}, {2, {0, 50}}}));
  EXPECT_TRUE(frontLog.saw("Drag 2"));  // every handler on the object gets it
}

// A level object under the finger, found by a picker standing in for the physics ray cast.
class TapTarget : public Component {
 public:
  int downs = 0, ups = 0;
  void onObjectPointerDown() override { ++downs; }
  void onObjectPointerUp() override { ++ups; }
};

TEST_F(PointerRoutingTest, PressOnNoWidgetTapsTheLevelThroughTheMainCamera) {
  SceneObject& cameraObject = t->scene().createObject("Camera");
  cameraObject.tag = Camera::kMainCameraTag;
  cameraObject.addComponent<Camera>();
  SceneObject& door = t->scene().createObject("Door");
  auto& target = door.addComponent<TapTarget>();
  std::vector<Vec3> directions;
  // Returns the door whatever the ray, so the test depends on when the picker is asked and with
  // which direction, not on any physics shape.
  ui.setWorldPicker([&](Vec3, Vec3 direction) {
    directions.push_back(direction);
    return &door;
  });
  tap({400, 400});  // on a widget: the level is not asked
  EXPECT_TRUE(directions.empty());
  // Drops the events of the first tap, so that the Enter and Up checks below speak of the second
  // finger press alone.
  frontLog.events.clear();
  // The centre of a 1920 by 1080 screen, to the right of both panels.
  fingerDown(0, {960, 540});
  EXPECT_EQ(target.downs, 1);
  ASSERT_EQ(directions.size(), 1u);
  EXPECT_NEAR(directions[0].z, 1.0f, 1e-4f);  // the centre of the screen looks straight ahead
  fingerMove(0, {400, 400});
  fingerUp(0, {400, 400});  // the release goes to the object that took the press
  EXPECT_EQ(target.ups, 1);
  // The finger enters the panel it slides onto, but the panel took no press and so gets no Up.
  EXPECT_TRUE(frontLog.saw("Enter 0"));
  EXPECT_FALSE(frontLog.saw("Up 0"));
}

TEST_F(PointerRoutingTest, NoMainCameraNoTap) {
  SceneObject& door = t->scene().createObject("Door");
  auto& target = door.addComponent<TapTarget>();
  ui.setWorldPicker([&](Vec3, Vec3) { return &door; });
  // A camera without the main camera tag does not count: there is no ray to cast, so the door is
  // not pressed even though the picker would return it.
  t->scene().createObject("Untagged camera").addComponent<Camera>();
  tap({960, 540});
  EXPECT_EQ(target.downs, 0);
}

TEST_F(PointerRoutingTest, DrawListRunsBackToFrontWithGroupAlpha) {
  front.object().addComponent<CanvasGroup>().alpha = 0.5f;
  front.color.a = 0.5f;
  SceneObject& top = canvas("Top", 1);
  Image& overlay = image(top, "Overlay", {{0, 0}, {10, 10}});
  // The reverse of the hit test's order: later siblings follow earlier ones, and the canvas with
  // the higher sort order comes last.
  EXPECT_EQ(ui.drawList(), (std::vector<Graphic*>{&back, &front, &overlay}));
  // The group's alpha multiplies the graphic's own: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(front.drawColor().a, 0.25f);
}

}  // namespace
