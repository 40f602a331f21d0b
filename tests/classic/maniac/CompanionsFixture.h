// A small classic level for the companions, props and pause tests, in the project's data (its
// voice lines): a floor, the player's body with its mouth, his condition and head, and the
// noise alarm. Clips made in code last as long as a test needs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "classic/maniac/Noise.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "player/FP_Controller.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"
#include "support/TestEngine.h"

namespace companions_test {

inline std::shared_ptr<platform::AudioClip> clip(const std::string& name, float seconds) {
  constexpr int kRate = 22050;
  return std::make_shared<platform::AudioClip>(name, static_cast<std::int64_t>(seconds * kRate), 1, kRate);
}

class CompanionsFixture : public ::testing::Test {
 protected:
  platform::SceneObject& object(const std::string& name, platform::Vec3 position = {}) {
    platform::SceneObject& o = t->scene().createObject(name);
    o.transform().setPosition(position);
    return o;
  }
  platform::AudioSource& source(const std::string& name) { return object(name).addComponent<platform::AudioSource>(); }

  testing_support::TestEngine t{true};
  platform::SceneObject& floor = [&]() -> platform::SceneObject& {
    platform::SceneObject& f = object("Floor", {0, -0.1f, 0});
    f.tag = "Wood";
    f.addComponent<platform::BoxCollider>().size = {80, 0.2f, 80};
    return f;
  }();
  PlayerManager& condition = [&]() -> PlayerManager& {
    auto& m = object("Condition").addComponent<PlayerManager>();
    m.PlayerName = "Eugene";
    return m;
  }();
  FP_Controller& player = [&]() -> FP_Controller& {
    platform::SceneObject& p = object("Player", {0, 0.15f, 0});
    p.tag = "Player";
    auto& capsule = p.addComponent<platform::CharacterCapsule>();
    capsule.height = 2;
    capsule.radius = 0.4f;
    capsule.center = {0, 0.9f, 0};
    platform::SceneObject& mouth = t->scene().createObject("Mouth", &p);
    auto& fp = p.addComponent<FP_Controller>();
    fp.Mouth = &mouth.addComponent<platform::AudioSource>();
    t->scene().createObject("Head", &p).addComponent<PlayerHead>();
    return fp;
  }();
  Noise& noise = object("Alarm").addComponent<Noise>();
};

}  // namespace companions_test
