/*
 * Exercises small scene components one at a time, each test in an engine of its own. The usual
 * course is to add the component, set its public fields, step once so that it starts, and then
 * call its operation and look at what changed: hooks fired, a label's text, fog, transforms,
 * spawned objects, stored preferences or the log. The picture frame tests differ in that the
 * component does its work during the steps themselves, so they change the sprite, step and compare
 * sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Renderer.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFixture.h"
#include "scene/AdjustWidthToImage.h"
#include "scene/ChangeFog.h"
#include "scene/ClearPreferences.h"
#include "scene/EventCollision.h"
#include "scene/FirstStartGame.h"
#include "scene/GameTimer.h"
#include "scene/IfMaterial.h"
#include "scene/LevelStartPref.h"
#include "scene/LookAtCamera.h"
#include "scene/PlayAudioOnEnable.h"
#include "scene/SpawnPrefab.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// An empty tag list accepts every surface, while a filled one needs a match and enough force
// together. The last case sets the force to 0, so only the tag can be what holds the hook back.
TEST(EventCollisionTest, FiresOnAHardEnoughContactWithAListedSurface) {
  struct Case {
    const char* name;
    std::vector<std::string> surfaceTags;
    const char* floorTag;
    float forceCollision;
    bool fires;
  };
  // The ball falls about 3 m: it lands at about 7 m/s.
  const std::vector<Case> cases = {
      {"any surface, hard enough", {}, "Untagged", 1, true},
      {"any surface, too soft", {}, "Untagged", 100, false},
      {"listed surface", {"Wood", "Floor"}, "Floor", 1, true},
      {"listed surface, too soft", {"Floor"}, "Floor", 100, false},
      {"unlisted surface at any speed", {"Floor"}, "Untagged", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine t;
    physics_test::makeBox("Floor", {0, -0.5f, 0}, {10, 1, 10}).tag = c.floorTag;
    SceneObject& ball = physics_test::makeBall("Bottle", {0, 3, 0}, 0.2f);
    physics_test::addBody(ball);
    auto& onHit = ball.addComponent<EventCollision>();
    onHit.surfaceTags = c.surfaceTags;
    onHit.forceCollision = c.forceCollision;
    int fired = 0;
    onHit.onCollisionEvent.addListener([&](const HookArg&) { ++fired; });
    // The ball's underside starts 2.8 above the floor and needs roughly 0.75 s to fall that far,
    // so 1.2 s includes the landing.
    t.stepSeconds(1.2f);
    // Only whether the hook fired matters here, since a bouncing ball can touch the floor more
    // than once.
    EXPECT_EQ(fired > 0, c.fires);
  }
}

// The check compares with the state it last saw: the first look at "Heater Off" fires nothing, a
// change to "Heater On" fires once however often it is checked again, and the change back fires
// the other hook.
TEST(IfMaterialTest, EachHookFiresOnAChangeOfTheHeatersMaterialOnly) {
  TestEngine t;
  auto material = [](const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
  };
  auto& renderer = t->scene().createObject("Heater").addComponent<Renderer>();
  renderer.setSharedMaterial(material("Heater Off"));
  auto& watch = t->scene().createObject("Watch").addComponent<IfMaterial>();
  watch.meshRenderer = &renderer;
  std::vector<std::string> fired;
  // The labels name the material that sets each hook off: EventHeater answers the change to
  // "Heater Off", EventHeaterClose the change to "Heater On".
  watch.EventHeater.addListener([&](const HookArg&) { fired.push_back("off"); });
  watch.EventHeaterClose.addListener([&](const HookArg&) { fired.push_back("on"); });
  t.step();
  watch.CheckMaterialName();
  // The name is read from the renderer's own instance of the material, which adds the suffix, so a
  // comparison with the bare asset name would not match.
  EXPECT_EQ(watch.currentMaterialName, "Heater Off (Instance)");
  renderer.setSharedMaterial(material("Heater On"));
  watch.CheckMaterialName();
  watch.CheckMaterialName();
  EXPECT_TRUE(watch.isOpened);
  renderer.setSharedMaterial(material("Heater Off"));
  watch.CheckMaterialName();
  EXPECT_EQ(fired, (std::vector<std::string>{"on", "off"}));
}

TEST(GameTimerTest, ShowsHoursMinutesAndWholeSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // 3725.9 s is 1 h (3600) with 125.9 s left, which is 2 min and 5.9 s; the fraction is cut off,
  // not rounded. Hours may grow past two digits, as 360000 / 3600 = 100 shows. Negative, NaN and
  // infinite times read as zero, and huge ones stop at 1000000000 hours.
  for (const Case& c : {Case{3725.9f, "01:02:05"}, Case{0, "00:00:00"}, Case{59.99f, "00:00:59"}, Case{360000, "100:00:00"},
                       Case{-5, "00:00:00"}, Case{NAN, "00:00:00"}, Case{INFINITY, "00:00:00"},
                       Case{1e30f, "1000000000:00:00"}})
    EXPECT_EQ(GameTimer::format(c.seconds), c.shown) << c.seconds;
}

TEST(GameTimerTest, CountsGameTimeOnlyWhileRunning) {
  TestEngine t;
  SceneObject& o = t->scene().createObject("Clock");
  auto& timer = o.addComponent<GameTimer>();
  timer.timerText = &o.addComponent<TextLabel>();
  t.step();
  timer.StartTimer();
  t.stepSeconds(2.5f);
  timer.PauseTimer();
  t.stepSeconds(1);
  // The second stepped after the pause must not count; the tolerance allows for the length of a
  // frame.
  EXPECT_NEAR(timer.time, 2.5f, 0.02f);
  EXPECT_EQ(timer.timerText->text, "00:00:02");
  timer.ResetTimer();
  // No step lies between the reset and these checks, so ResetTimer itself has to rewrite the
  // label.
  EXPECT_EQ(timer.time, 0);
  EXPECT_EQ(timer.timerText->text, "00:00:00");
  timer.StartTimer();
  t.stepSeconds(1.5f);
  timer.StopTime();
  t.stepSeconds(1);
  EXPECT_FALSE(timer.isRunning);
  // Stopping leaves the last time on the label: 1.5 s, shown as 1.
  EXPECT_EQ(timer.timerText->text, "00:00:01");
}

TEST(ChangeFogTest, SetsTheLevelsFogOrReportsThatThereIsNone) {
  TestEngine t;
  auto& change = t->scene().createObject("Morning").addComponent<ChangeFog>();
  change.colorFog = {0.8f, 0.8f, 0.9f, 1};
  change.startFog = 5;
  change.EndFog = 40;
  t.step();
  change.SetFog();
  EXPECT_TRUE(t->log().contains("[ChangeFog:SetFog] ChangeFog on Morning: the level has no Fog"));
  // The fog is added after the component has started and after a failed call, so SetFog has to
  // look for it at the time of each call.
  auto& fog = t->scene().createObject("Fog").addComponent<Fog>();
  change.SetFog();
  EXPECT_EQ(fog.start, 5);
  EXPECT_EQ(fog.end, 40);
  EXPECT_FLOAT_EQ(fog.color.b, 0.9f);
}

TEST(LookAtCameraTest, FacesTheMainCameraEveryFrameOrOnlyAtStart) {
  for (bool onlyAtStart : {false, true}) {
    SCOPED_TRACE(onlyAtStart);
    TestEngine t;
    SceneObject& camera = t->scene().createObject("Camera");
    camera.tag = Camera::kMainCameraTag;
    camera.addComponent<Camera>();
    camera.transform().setPosition({0, 0, 5});
    SceneObject& sign = t->scene().createObject("Zzz");
    sign.addComponent<LookAtCamera>().lookOnlyOnAwake = onlyAtStart;
    t.step();
    EXPECT_NEAR(distance(sign.transform().forward(), {0, 0, 1}), 0, 1e-4f);
    // The sign stands at the origin, so moving the camera from +z to +x turns the expected
    // direction by a quarter, unless the sign looked only at the start.
    camera.transform().setPosition({5, 0, 0});
    t.step();
    const Vec3 expected = onlyAtStart ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    EXPECT_NEAR(distance(sign.transform().forward(), expected), 0, 1e-4f);
  }
}

TEST(SpawnPrefabTest, EachSpawnCopiesTheTemplateAtItsPlace) {
  TestEngine t;
  t.writeData("templates/Props/Bottle.json", R"({"name": "Bottle"})");
  auto& spawner = t->scene().createObject("Crate").addComponent<SpawnPrefab>();
  spawner.prefab = "Props/Bottle";
  spawner.position = {1, 2, 3};
  t.step();
  spawner.Spawn();
  spawner.Spawn();
  std::vector<SceneObject*> bottles;
  for (SceneObject* o : t->scene().rootObjects())
    if (o->name == "Bottle") bottles.push_back(o);
  // Must be an ASSERT, since the next line reads the second element.
  ASSERT_EQ(bottles.size(), 2u);
  EXPECT_NEAR(distance(bottles[1]->transform().position(), {1, 2, 3}), 0, 1e-5f);
  // An unknown template is named in the log, and the call still returns normally.
  spawner.prefab = "Props/Missing";
  spawner.Spawn();
  EXPECT_TRUE(t->log().contains("Props/Missing"));
}

TEST(PlayAudioOnEnableTest, PlaysEachTimeItsObjectIsSwitchedOn) {
  TestEngine t;
  std::filesystem::create_directories(t.dataRoot() / "resources/Sounds");
  // Resources are loaded from the test's own data folder, by a path without the file extension.
  std::filesystem::copy_file(std::filesystem::path(GRIMHOLD_SOURCE_DIR) / "tests/data/tone_mono.wav",
                             t.dataRoot() / "resources/Sounds/radio.wav");
  auto& radio = t->scene().createObject("Radio").addComponent<AudioSource>();
  radio.clip = t->resources().load<AudioClip>("Sounds/radio");
  SceneObject& story = t->scene().createObject("Story");
  // Switched off before the component is added, so that adding it and stepping do not already
  // count as switching on.
  story.setActive(false);
  story.addComponent<PlayAudioOnEnable>().Audio = &radio;
  t.step();
  EXPECT_FALSE(radio.isPlaying());
  story.setActive(true);
  // Checked without a step in between: the sound starts within setActive itself.
  EXPECT_TRUE(radio.isPlaying());
}

TEST(PreferenceComponentsTest, FirstStartAndLevelStartWriteTheirKeys) {
  TestEngine t;
  // A different value is stored first, so "menu" at the end proves that the level start overwrote
  // it.
  t->preferences().setString("NameLevel", "Level_B");
  SceneObject& o = t->scene().createObject("Level");
  o.addComponent<FirstStartGame>();
  o.addComponent<LevelStartPref>().scriptSettings = &o.addComponent<Settings>();
  t.step();
  EXPECT_EQ(t->preferences().getInt("FirstStartGame"), 1);
  EXPECT_EQ(t->preferences().getString("NameLevel"), "menu");
}

TEST(PreferenceComponentsTest, DeleteSavesEmptiesThePreferenceFileAtOnce) {
  TestEngine t;
  t->preferences().setInt("CountFish", 3);
  t->preferences().setString("NameLevel", "Level_C");
  auto& reset = t->scene().createObject("Reset").addComponent<ClearPreferences>();
  t.step();
  reset.DeleteSaves();
  EXPECT_FALSE(t->preferences().hasKey("CountFish"));
  // The file is read back right after the call, with no step and no shutdown in between that could
  // have written it.
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(t.folder() / "prefs.json")), nlohmann::json::object());
}

// A frame beside a 400 x 300 picture; its sprite varies.
class AdjustWidthToImageTest : public ::testing::Test, public ui_test::UiFixture {
 public:
  SceneObject& c = canvas();
  Image& picture = image(c, "Note", {{0, 0}, {400, 300}});
  SceneObject& frame = place(c, "Frame", {{0, 0}, {50, 300}});
  LayoutElement& layout = frame.addComponent<LayoutElement>();
  // Built in a lambda so that the target picture is set before the first step runs the component.
  AdjustWidthToImage& adjust = [&]() -> AdjustWidthToImage& {
    auto& a = frame.addComponent<AdjustWidthToImage>();
    a.targetImage = &picture;
    return a;
  }();
  float frameWidth() const { return frame.getComponent<RectTransform>()->size().x; }
  // Four bytes per pixel. The cast makes the product a size_t from the first factor on, and a
  // width or height of 0 simply gives an empty buffer.
  static std::shared_ptr<Sprite> sprite(int width, int height) {
    return std::make_shared<Sprite>("Test", width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4));
  }
};

// The width is the picture's height times the sprite's proportions, limited to the picture's own
// width: 100x100 at height 300 gives 300, 200x100 would give 600 but stops at 400, and a sprite of
// width 0 gives 0.
TEST_F(AdjustWidthToImageTest, TheFrameIsAsWideAsThePictureShown) {
  struct Case {
    int spriteWidth, spriteHeight;
    float width;
  };
  for (const Case& k : {Case{100, 100, 300}, Case{200, 100, 400}, Case{0, 100, 0}}) {
    SCOPED_TRACE(k.spriteWidth);
    picture.sprite = sprite(k.spriteWidth, k.spriteHeight);
    t.step();
    EXPECT_FLOAT_EQ(frameWidth(), k.width);
    EXPECT_FLOAT_EQ(layout.preferredWidth, k.width);
  }
}

TEST_F(AdjustWidthToImageTest, ASpriteWithoutHeightLeavesTheFrameAsItIsAndIsReportedOnce) {
  struct Case {
    int spriteWidth, spriteHeight;
    float pictureHeight;
  };
  // Width over zero height is infinite or NaN; times a zero-high picture it is NaN either way.
  for (const Case& k : {Case{100, 0, 300}, Case{0, 0, 300}, Case{100, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << k.spriteWidth << "x" << k.spriteHeight << " in " << k.pictureHeight);
    t->log().clear();
    picture.object().getComponent<RectTransform>()->setSize({400, k.pictureHeight});
    picture.sprite = sprite(k.spriteWidth, k.spriteHeight);
    // Three steps with the same bad sprite, so a report made every frame would be counted three
    // times.
    t.step(3);
    EXPECT_FLOAT_EQ(frameWidth(), 50);
    EXPECT_FALSE(layout.hasPreferredWidth());
    int reports = 0;
    // Only lines that begin with this text count; each comparison adds 0 or 1.
    for (const LogLine& l : t->log().lines()) reports += l.text.find("[AdjustWidthToImage] AdjustWidthToImage on Canvas/Frame") == 0;
    EXPECT_EQ(reports, 1);
    picture.sprite = sprite(100, 100);  // a picture with proportions again: the next mistake is reported anew
    t.step();
    picture.object().getComponent<RectTransform>()->setSize({400, 300});
    // The good sprite has just resized the frame, so its size and the layout's -1, which stands
    // for no preferred width, are put back for the next case.
    frame.getComponent<RectTransform>()->setSize({50, 300});
    layout.preferredWidth = -1;
  }
}

TEST_F(AdjustWidthToImageTest, WithoutASpriteNothingHappensAndNothingIsSaid) {
  t.step(2);
  EXPECT_FLOAT_EQ(frameWidth(), 50);
  EXPECT_FALSE(t->log().contains("[AdjustWidthToImage]"));
}

}  // namespace
