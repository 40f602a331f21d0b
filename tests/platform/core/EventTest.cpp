/*
 * Pins down how an Event treats its handler list: repeated subscriptions, changes made while it is
 * being raised, and subscribers whose component has died. The first two tests raise a different
 * number each round, so the recorded values show which handlers ran in which round. The third
 * counts hits on a component that is then destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

struct Listener {
  std::vector<int> got;
  Event<int>* event = nullptr;
  void onValue(int v) { got.push_back(v); }
  void onValueUnsubscribing(int v) {
    got.push_back(v);
    event->unsubscribe(this, &Listener::onValueUnsubscribing);
  }
};

TEST(EventTest, DuplicatesAreAllowedAndUnsubscribeRemovesOne) {
  Event<int> e;
  Listener l;
  e.subscribe(&l, &Listener::onValue);
  e.subscribe(&l, &Listener::onValue);
  e.raise(1);
  e.unsubscribe(&l, &Listener::onValue);
  e.raise(2);
  e.unsubscribe(&l, &Listener::onValue);
  e.unsubscribe(&l, &Listener::onValue);  // nothing left: no effect
  e.raise(3);
  // Two subscriptions deliver 1 twice; after one removal 2 arrives once, and after the second 3
  // reaches nobody.
  EXPECT_EQ(l.got, (std::vector<int>{1, 1, 2}));
}

TEST(EventTest, DispatchWorksOnASnapshot) {
  Event<int> e;
  Listener a, b;
  a.event = &e;
  e.subscribe(&a, &Listener::onValueUnsubscribing);
  bool joined = false;
  e.subscribe([&](int) {
    // `joined` limits this to one new subscription, so b gets 2 once.
    if (!joined) e.subscribe([&](int w) { b.onValue(w); });
    joined = true;
  });
  e.raise(1);  // a unsubscribes itself and a new handler joins: neither changes this dispatch
  EXPECT_EQ(a.got, std::vector<int>{1});
  EXPECT_TRUE(b.got.empty());
  e.raise(2);
  EXPECT_EQ(a.got, std::vector<int>{1});
  EXPECT_EQ(b.got, std::vector<int>{2});
}

TEST(EventTest, HandlersOfDestroyedComponentsAreSkipped) {
  struct Counter : Component {
    int hits = 0;
    void hit() { ++hits; }
  };
  testing_support::TestEngine t;
  Event<> e;
  SceneObject& o = t->scene().createObject("O");
  auto& c = o.addComponent<Counter>();
  e.subscribe(&c, &Counter::hit);
  e.raise();
  EXPECT_EQ(c.hits, 1);
  t->scene().destroy(o);
  t.step();
  e.raise();  // must not touch freed memory
  // Skipping does not remove: the dead subscription still counts.
  EXPECT_EQ(e.subscriberCount(), 1u);
}

}  // namespace
