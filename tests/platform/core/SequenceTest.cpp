/*
 * Exercises the coroutine sequences and scheduled operations that a component runs on the engine's
 * frames. Host offers small coroutines for the kinds of wait and logs a line at each stage, so the
 * log shows how far a sequence got. startSequence runs the body at once up to its first wait;
 * later parts resume as the TestEngine is stepped. Stopping by id, an exception, or deactivating
 * or destroying the object ends a sequence early, and several tests check that none is left
 * behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

class Host : public Component {
 public:
  std::vector<std::string> log;
  // Id for stopsItself(), which reads it only after its first wait; by then the caller has stored
  // what startSequence returned.
  SequenceId self = 0;

  Sequence waits(float seconds) {
    log.push_back("begin");
    co_await wait(seconds);
    log.push_back("after wait");
  }
  Sequence realtime(float seconds) {
    co_await waitRealtime(seconds);
    log.push_back("after realtime");
  }
  Sequence frames() {
    co_await nextFrame();
    log.push_back("frame 1");
    // Even a zero wait gives up the rest of this frame.
    co_await wait(0);
    log.push_back("frame 2");
  }
  Sequence until(const bool& flag) {
    // Refers to the caller's flag, which has to outlive the sequence.
    co_await waitUntil([&flag] { return flag; });
    log.push_back("flag seen");
  }
  Sequence child() {
    log.push_back("child begin");
    co_await wait(0.1f);
    log.push_back("child end");
  }
  Sequence parent() {
    co_await child();
    log.push_back("parent after child");
  }
  Sequence stopsItself() {
    co_await nextFrame();
    log.push_back("stopping");
    // The body still runs on to the next co_await but is not resumed from there.
    stopSequence(self);
    co_await nextFrame();
    log.push_back("never");
  }
  Sequence throws() {
    co_await nextFrame();
    throw std::runtime_error("sequence failed");
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  TestEngine t;
  // Members are built in this order: the object needs the engine and the host needs the object.
  SceneObject& object = t->scene().createObject("Host");
  Host& host = object.addComponent<Host>();
};

TEST_F(SequenceTest, WaitResumesAfterGameSecondsAndNotWhilePaused) {
  host.startSequence(host.waits(0.5f));
  EXPECT_EQ(host.log, std::vector<std::string>{"begin"});
  // 0.5 s is 30 frames: 29 leave it waiting, 120 paused frames add nothing, and 2 more reach
  // 31/60, about 0.517 s.
  t.step(29, 1.0f / 60);
  EXPECT_EQ(host.log.size(), 1u);
  t->clock().setTimeScale(0);
  t.step(120, 1.0f / 60);
  EXPECT_EQ(host.log.size(), 1u);
  t->clock().setTimeScale(1);
  t.step(2, 1.0f / 60);
  EXPECT_EQ(host.log.back(), "after wait");
}

TEST_F(SequenceTest, RealtimeWaitRunsWhileGameIsPaused) {
  t->clock().setTimeScale(0);
  host.startSequence(host.realtime(0.25f));
  // 14 frames are about 0.233 s and 16 about 0.267 s, on either side of the 0.25 s wait.
  t.step(14, 1.0f / 60);
  EXPECT_TRUE(host.log.empty());
  t.step(2, 1.0f / 60);
  EXPECT_EQ(host.log, std::vector<std::string>{"after realtime"});
}

TEST_F(SequenceTest, NextFrameAndZeroWaitResumeOneFrameLater) {
  host.startSequence(host.frames());
  EXPECT_TRUE(host.log.empty());
  t.step();
  EXPECT_EQ(host.log, std::vector<std::string>{"frame 1"});
  t.step();
  EXPECT_EQ(host.log, (std::vector<std::string>{"frame 1", "frame 2"}));
}

TEST_F(SequenceTest, WaitUntilPollsEveryFrame) {
  bool flag = false;
  host.startSequence(host.until(flag));
  t.step(5);
  EXPECT_TRUE(host.log.empty());
  flag = true;
  t.step();
  EXPECT_EQ(host.log, std::vector<std::string>{"flag seen"});
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndBeforeTheParentGoesOn) {
  host.startSequence(host.parent());
  EXPECT_EQ(host.log, std::vector<std::string>{"child begin"});
  t.stepSeconds(0.2f);
  EXPECT_EQ(host.log, (std::vector<std::string>{"child begin", "child end", "parent after child"}));
  EXPECT_EQ(t->sequences().count(), 0u);
}

TEST_F(SequenceTest, StoppingMidWaitAndStoppingItselfAreSafe) {
  SequenceId id = host.startSequence(host.waits(0.1f));
  EXPECT_TRUE(host.isSequenceRunning(id));
  host.stopSequence(id);
  EXPECT_FALSE(host.isSequenceRunning(id));
  host.self = host.startSequence(host.stopsItself());
  t.step(3);
  EXPECT_EQ(host.log, (std::vector<std::string>{"begin", "stopping"}));
  EXPECT_EQ(t->sequences().count(), 0u);
}

TEST_F(SequenceTest, DeactivatingOrDestroyingTheObjectStopsItsSequences) {
  host.startSequence(host.waits(0.1f));
  object.setActive(false);
  // Switching back on does not revive the sequence, although the time then stepped far exceeds its
  // wait.
  object.setActive(true);
  t.stepSeconds(0.5f);
  EXPECT_EQ(host.log, std::vector<std::string>{"begin"});

  host.startSequence(host.waits(0.1f));
  t->scene().destroy(object);
  t.stepSeconds(0.5f);
  EXPECT_EQ(t->sequences().count(), 0u);
}

TEST_F(SequenceTest, ExceptionInsideASequenceIsLogged) {
  host.startSequence(host.throws());
  t.step(2);
  EXPECT_TRUE(t->log().contains("sequence failed"));
  EXPECT_EQ(t->sequences().count(), 0u);
}

TEST_F(SequenceTest, ScheduledOperationsRunOnceInTimeOrderAndCancelByName) {
  std::vector<std::string> ran;
  host.schedule("Late", 0.3f, [&] { ran.push_back("late"); });
  host.schedule("Early", 0.1f, [&] { ran.push_back("early 1"); });
  host.schedule("Early", 0.2f, [&] { ran.push_back("early 2"); });
  host.schedule("Gone", 0.15f, [&] { ran.push_back("gone"); });
  host.schedule("Gone", 0.25f, [&] { ran.push_back("gone"); });
  EXPECT_TRUE(host.isScheduled("Gone"));
  // One call drops both operations of that name.
  host.cancelScheduled("Gone");
  EXPECT_FALSE(host.isScheduled("Gone"));
  t.stepSeconds(1.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"early 1", "early 2", "late"}));
}

TEST_F(SequenceTest, ScheduledOperationCanCancelOneDueInTheSameFrame) {
  std::vector<std::string> ran;
  host.schedule("First", 0.1f, [&] {
    ran.push_back("first");
    host.cancelScheduled("Second");
  });
  host.schedule("Second", 0.1f, [&] { ran.push_back("second"); });
  // Both fall due in this one frame, so the cancellation has to hold against an operation whose
  // time has already come.
  t.step(1, 0.2f);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST_F(SequenceTest, ScheduledOperationsOfADestroyedComponentDoNotRun) {
  bool ran = false;
  host.schedule("Boom", 0.1f, [&] { ran = true; });
  t->scene().destroy(object);
  t.stepSeconds(0.5f);
  EXPECT_FALSE(ran);
}

}  // namespace
