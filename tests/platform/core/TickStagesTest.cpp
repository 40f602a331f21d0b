/*
 * Checks that components are ticked in the stages their types override, and that the per-stage
 * lists stay right while components come, go and switch. The first test looks at types alone:
 * stages come from the static type, or by typeid from what a Registration recorded. The fixtures
 * then run frames and compare which objects ticked, in which order. During a stage, switching a
 * component counts if its turn is still to come, a newly added one waits for the next frame, and
 * none ticks twice in a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/TickStages.h"
#include "platform/core/TypeRegistry.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Shared by the tick methods, which write through it unchecked; the fixture sets it before its
// tests make components.
std::vector<std::string>* g_ticks = nullptr;

// Logs "Object" on each tick and runs what the test gives it.
class Ticker : public Component {
 public:
  // Left empty it does nothing; a test sets it to act in the middle of a stage.
  std::function<void()> during;
  void tick(float) override {
    g_ticks->push_back(objectName());
    if (during) during();
  }
};
class PhysicsOnly : public Component {
 public:
  void physicsTick(float) override {}
};
class LateOnly : public Component {
 public:
  void lateTick(float) override {}
};
class Idle : public Component {};
// A tick out of reach of the engine's detection still counts.
class HiddenTick : public Component {
 private:
  void tick(float) override { g_ticks->push_back("hidden"); }
};
class DerivedTicker : public Ticker {};
class Registered : public Component {
 public:
  void lateTick(float) override {}
};

// Records the type's stages under its typeid, for components whose static type is lost.
const Registration<Registered> registeredType("Test.TickStages.Registered", [](auto&) {});

constexpr TickStages kPhysics = stageBit(TickStage::Physics);
constexpr TickStages kFrame = stageBit(TickStage::Frame);
constexpr TickStages kLate = stageBit(TickStage::Late);

TEST(TickStagesTest, TypesTakePartInTheStagesTheyOverride) {
  EXPECT_EQ(tickStagesOf<Ticker>(), kFrame);
  EXPECT_EQ(tickStagesOf<PhysicsOnly>(), kPhysics);
  EXPECT_EQ(tickStagesOf<LateOnly>(), kLate);
  EXPECT_EQ(tickStagesOf<Idle>(), 0);
  EXPECT_EQ(tickStagesOf<HiddenTick>(), kFrame);
  EXPECT_EQ(tickStagesOf<DerivedTicker>(), kFrame);
  EXPECT_EQ(recordedTickStages(typeid(Registered)), kLate);
  // Idle has no registration, so nothing is known of it by typeid and it gets every stage, whereas
  // its static type gives none.
  EXPECT_EQ(recordedTickStages(typeid(Idle)), kEveryTickStage);
}

class TickListTest : public ::testing::Test {
 protected:
  void SetUp() override { g_ticks = &ticks; }
  std::vector<std::string> ticks;
  TestEngine t;

  Ticker& ticker(const std::string& name) { return t->scene().createObject(name).addComponent<Ticker>(); }
  std::size_t listed(TickStage stage) { return t->scene().ticking(stage).size(); }
  std::vector<std::string> frame() {
    // Clearing first limits the result to this frame; the returned copy survives the next call.
    ticks.clear();
    t.step();
    return ticks;
  }
};

TEST_F(TickListTest, EachStageListsOnlyTheComponentsThatUseIt) {
  SceneObject& o = t->scene().createObject("O");
  o.addComponent<Ticker>();
  o.addComponent<PhysicsOnly>();
  o.addComponent<Idle>();
  o.addComponent<HiddenTick>();
  // Made by a registered factory or handed over unknown, as level data and tests do.
  o.addComponent(TypeRegistry::instance().find(typeid(Registered))->createComponent());
  // The cast to Component hides the type and Idle is unregistered, so it is listed in all three
  // stages.
  o.addComponent(std::unique_ptr<Component>(std::make_unique<Idle>()));
  t.step();
  EXPECT_EQ(listed(TickStage::Frame), 3u);    // Ticker, HiddenTick, the unknown Idle
  EXPECT_EQ(listed(TickStage::Physics), 2u);  // PhysicsOnly, the unknown Idle
  EXPECT_EQ(listed(TickStage::Late), 2u);     // Registered, the unknown Idle
  t->scene().destroy(o);
  // Destruction is carried out by the frame, so the lists empty only after it.
  t.step();
  EXPECT_EQ(listed(TickStage::Frame) + listed(TickStage::Physics) + listed(TickStage::Late), 0u);
}

TEST_F(TickListTest, SwitchedOffComponentsLeaveTheListAndComeBackInCreationOrder) {
  Ticker& a = ticker("A");
  ticker("B");
  SceneObject& c = ticker("C").object();
  EXPECT_EQ(frame(), (std::vector<std::string>{"A", "B", "C"}));
  a.setEnabled(false);
  c.setActive(false);
  EXPECT_EQ(frame(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(listed(TickStage::Frame), 1u);
  // Switched on in reverse order, to show that creation order decides and not the order of
  // enabling.
  c.setActive(true);
  a.setEnabled(true);
  EXPECT_EQ(frame(), (std::vector<std::string>{"A", "B", "C"}));
}

// One row of the table: the starting switches, the change, and the objects expected to tick in
// that frame and the one after.
struct ChangeDuringTick {
  const char* name;
  bool bOff, cOff;  // switched off when the frame starts
  // What "A" does to the others during its tick; B was made before A, C after it.
  std::function<void(TestEngine&, Ticker& b, Ticker& c)> change;
  std::vector<std::string> sameFrame;
  std::vector<std::string> nextFrame;
};

class TickListChangeTest : public TickListTest, public ::testing::WithParamInterface<ChangeDuringTick> {};

TEST_P(TickListChangeTest, TakesEffectAsTheStageReachesIt) {
  const ChangeDuringTick& p = GetParam();
  Ticker& b = ticker("B");
  Ticker& a = ticker("A");
  Ticker& c = ticker("C");
  t.step();
  b.setEnabled(!p.bOff);
  c.setEnabled(!p.cOff);
  // Limits the change to the first frame, so the second shows its lasting result.
  bool once = true;
  a.during = [&] {
    if (once) p.change(t, b, c);
    once = false;
  };
  EXPECT_EQ(frame(), p.sameFrame);
  EXPECT_EQ(frame(), p.nextFrame);
}

void enable(Ticker& x) { x.setEnabled(true); }
// Leaves and rejoins within one call, which must neither cost a turn nor give a second one.
void reenable(Ticker& x) {
  x.setEnabled(false);
  x.setEnabled(true);
}

// Take the row where B starts off: the stage begins with A, A enables B, but B's place is already
// passed, so C follows and B first ticks in the next frame. The last argument names each test
// after its row, and GoogleTest needs those names unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TickListChangeTest,
    ::testing::Values(
        ChangeDuringTick{"LaterOneDisabled", false, false, [](TestEngine&, Ticker&, Ticker& c) { c.setEnabled(false); },
                         {"B", "A"}, {"B", "A"}},
        ChangeDuringTick{"LaterOneDestroyed", false, false, [](TestEngine& t, Ticker&, Ticker& c) { t->scene().destroy(c); },
                         {"B", "A"}, {"B", "A"}},
        ChangeDuringTick{"EarlierOneDisabledAfterItsTurn", false, false,
                         [](TestEngine&, Ticker& b, Ticker&) { b.setEnabled(false); }, {"B", "A", "C"}, {"A", "C"}},
        ChangeDuringTick{"LaterOneEnabledTicksAtItsTurn", false, true, [](TestEngine&, Ticker&, Ticker& c) { enable(c); },
                         {"B", "A", "C"}, {"B", "A", "C"}},
        ChangeDuringTick{"EarlierOneEnabledWaitsForTheNextFrame", true, false,
                         [](TestEngine&, Ticker& b, Ticker&) { enable(b); }, {"A", "C"}, {"B", "A", "C"}},
        ChangeDuringTick{"EarlierOneSwitchedOffAndOnTicksOnce", false, false,
                         [](TestEngine&, Ticker& b, Ticker&) { reenable(b); }, {"B", "A", "C"}, {"B", "A", "C"}},
        ChangeDuringTick{"LaterOneSwitchedOffAndOnTicksAtItsTurn", false, false,
                         [](TestEngine&, Ticker&, Ticker& c) { reenable(c); }, {"B", "A", "C"}, {"B", "A", "C"}},
        ChangeDuringTick{"AddedOneWaitsForTheNextFrame", false, false,
                         [](TestEngine& t, Ticker&, Ticker&) { t->scene().createObject("D").addComponent<Ticker>(); },
                         {"B", "A", "C"}, {"B", "A", "C", "D"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
