/*
 * Checks how a level's bootstrapper fills the service registry from a configuration and from
 * default services, initialises them and cleans them up. A test writes level and configuration
 * files as JSON, loads the level through the engine and then asks ServiceLocator what is
 * registered. Two probe services append their calls to one shared list, which makes the order of
 * initialisation visible. Registry and list are global, so the fixture clears the list and the
 * services depend on the engine's life.
 */
#include "services/ServicesBootstrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/LevelManager.h"
#include "saving/SaveSystem.h"
#include "saving/files/StandaloneFileManager.h"
#include "services/ServiceLocator.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace Velmora::ServiceLocator;
using Grimhold::FileSystem::IFileManager;
using Grimhold::SavingSystem::ISaveSystem;
using testing_support::TestEngine;

namespace {

// Global because the bootstrapper creates the probes from type names, which leaves a test no
// chance to hand them a recorder of their own.
std::vector<std::string> calls;

// Two services that record their calls and what they saw of each other.
class IFirstProbe : public IService {};
class ISecondProbe : public IService {};

// Self is the interface the probe is registered under, Other the one it looks up. Instantiating it
// both ways round gives two services that depend on each other.
template <class Self, class Other>
class Probe : public Self {
 public:
  void InitDeps() override {
    calls.push_back(name() + ".InitDeps");
    // Becomes true only if the other probe is registered by now. For the first probe this means
    // that registration finished before any InitDeps ran.
    sawOther = ServiceLocator::Get<Other>() != nullptr;
  }
  void Start() override { calls.push_back(name() + ".Start"); }
  void Clean() override { calls.push_back(name() + ".Clean"); }
  bool sawOther = false;

 private:
  static std::string name() { return std::is_same_v<Self, IFirstProbe> ? "First" : "Second"; }
};
using FirstProbe = Probe<IFirstProbe, ISecondProbe>;
using SecondProbe = Probe<ISecondProbe, IFirstProbe>;

// A configured save service in place of the marked default.
class ConfiguredSaveSystem : public Grimhold::SavingSystem::SaveSystem {};

// These namespace-scope constants register the types while the program starts, before a test runs,
// so that JSON can refer to them by the quoted names. The interfaces have nothing to declare,
// hence the empty functions.
const Registration<IFirstProbe> firstInterface("Tests.IFirstProbe", [](auto&) {});
const Registration<ISecondProbe> secondInterface("Tests.ISecondProbe", [](auto&) {});
// The implemented interfaces are declared here as well as in C++. The word template is required
// since the type of t is a parameter of the generic lambda.
const Registration<FirstProbe> firstType("Tests.FirstProbe", [](auto& t) {
  t.template implements<IFirstProbe>();
  t.template implements<IService>();
});
const Registration<SecondProbe> secondType("Tests.SecondProbe", [](auto& t) {
  t.template implements<ISecondProbe>();
  t.template implements<IService>();
});
const Registration<ConfiguredSaveSystem> configuredType("Tests.ConfiguredSaveSystem", [](auto& t) {
  t.template base<Grimhold::SavingSystem::SaveSystem>();
  t.template implements<ISaveSystem>();
  t.template implements<IService>();
});

// Builds one element of the Entries array. The names go in unescaped, so they must not contain
// quotes or backslashes.
std::string entry(const std::string& i, const std::string& impl) {
  return R"({"m_Interface": ")" + i + R"(", "m_Implementation": ")" + impl + R"("})";
}

class ServicesBootstrapperTest : public ::testing::Test {
 protected:
  ServicesBootstrapperTest() {
    // The list outlives the tests, so calls recorded by earlier ones would otherwise spoil the
    // comparisons.
    calls.clear();
    t.writeLevelList({"Boot", "Next"});
    t->levels().readBuildList();
  }

  // A level holding a bootstrapper configured with `entries` (none: no configuration).
  void writeBoot(const std::string& level, const std::vector<std::string>& entries, bool configured = true) {
    // Joins the entries with a separator before each one except the first: two entries a and b
    // become "a, b", and no entries give an empty array.
    std::string list;
    for (const std::string& e : entries) list += (list.empty() ? "" : ", ") + e;
    t.writeData("resources/Settings/" + level + ".json", R"({"kind": "BootstrapperConfig", "Entries": [)" + list + "]}");
    // The settings file is written either way; without configuration only this reference is left
    // out. For Boot it reads "Settings/Boot", without the resources folder and the extension.
    const std::string config = configured ? R"(, "m_Config": "Settings/)" + level + R"(")" : "";
    t.writeData("levels/" + level + ".json", R"({"objects": [{"name": "Services", "components": [
      {"type": "Velmora.ServiceLocator.ServicesBootstrapper")" + config + "}]}]}");
  }
  void enter(const std::string& level) {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries
    // on.
    ASSERT_TRUE(t->levels().load(level));
    t.step();
  }
  bool logged(const std::string& text) { return t->log().contains(text); }

  TestEngine t;
};

const std::string kFileManager = entry("Grimhold.FileSystem.IFileManager", "Grimhold.FileSystem.StandaloneFileManager");
const std::string kProbes[] = {entry("Tests.IFirstProbe", "Tests.FirstProbe"), entry("Tests.ISecondProbe", "Tests.SecondProbe")};

TEST_F(ServicesBootstrapperTest, ConfiguredPairsAndMarkedDefaultsAreRegisteredThenInitialisedInTwoPasses) {
  writeBoot("Boot", {kFileManager, kProbes[0], kProbes[1]});
  enter("Boot");
  ASSERT_NE(ServiceLocator::Get<IFileManager>(), nullptr);
  EXPECT_NE(dynamic_cast<Grimhold::FileSystem::StandaloneFileManager*>(ServiceLocator::Get<IFileManager>()), nullptr);
  ASSERT_NE(ServiceLocator::Get<ISaveSystem>(), nullptr);
  // The default's InitDeps saw the file manager registered in the same bootstrap: it saves.
  EXPECT_TRUE(ServiceLocator::Get<ISaveSystem>()->Save());
  // Both InitDeps come before either Start, and each pass follows the order of the entries.
  // Initialising one service completely before the next would put First.Start in second place.
  EXPECT_EQ(calls, (std::vector<std::string>{"First.InitDeps", "Second.InitDeps", "First.Start", "Second.Start"}));
  EXPECT_TRUE(dynamic_cast<FirstProbe*>(ServiceLocator::Get<IFirstProbe>())->sawOther);
  EXPECT_TRUE(dynamic_cast<SecondProbe*>(ServiceLocator::Get<ISecondProbe>())->sawOther);
}

TEST_F(ServicesBootstrapperTest, AConfiguredImplementationDisplacesTheDefault) {
  writeBoot("Boot", {entry("Grimhold.SavingSystem.ISaveSystem", "Tests.ConfiguredSaveSystem")});
  enter("Boot");
  // The default is a plain SaveSystem, for which this cast gives null, so a non-null result proves
  // that the configured class won. It is added first; the default's later attempt is refused with
  // the message checked below.
  EXPECT_NE(dynamic_cast<ConfiguredSaveSystem*>(ServiceLocator::Get<ISaveSystem>()), nullptr);
  EXPECT_TRUE(logged("[ServiceLocator.Add] Grimhold.SavingSystem.ISaveSystem is already created"));
}

TEST_F(ServicesBootstrapperTest, WithoutConfigurationOnlyTheDefaultsAreRegistered) {
  writeBoot("Boot", {}, false);
  enter("Boot");
  EXPECT_NE(ServiceLocator::Get<ISaveSystem>(), nullptr);
  EXPECT_EQ(ServiceLocator::Get<IFileManager>(), nullptr);
  // A save service without a file service says so and reports no save.
  EXPECT_FALSE(ServiceLocator::Get<ISaveSystem>()->Save());
  EXPECT_TRUE(logged("[SaveSystem.Save] There is no IFileManager service; nothing was written"));
}

TEST_F(ServicesBootstrapperTest, ALaterCopyRemovesItselfAndLeavesTheServices) {
  writeBoot("Boot", {kFileManager, kProbes[0], kProbes[1]});
  writeBoot("Next", {kFileManager});
  enter("Boot");
  ISaveSystem* saves = ServiceLocator::Get<ISaveSystem>();
  // Drops the calls made while Boot started, so the list at the end holds only what the change of
  // level caused.
  calls.clear();
  enter("Next");
  t.step();
  EXPECT_EQ(ServiceLocator::Get<ISaveSystem>(), saves);
  EXPECT_EQ(t->scene().findComponents<ServicesBootstrapper>(true).size(), 1u);
  // The unload of Boot cleaned every service once; nothing was created or started again.
  EXPECT_EQ(calls, (std::vector<std::string>{"First.Clean", "Second.Clean"}));
}

TEST_F(ServicesBootstrapperTest, AnUnknownNameStopsTheBootstrapAtThatEntry) {
  // The faulty entry stands in the middle: the one before it shows what stays registered, the one
  // after it shows that the loop stopped.
  writeBoot("Boot", {kProbes[0], entry("Tests.ISecondProbe", "Tests.NoSuchProbe"), kFileManager});
  enter("Boot");
  EXPECT_TRUE(logged("[ServicesBootstrapper.AddCustomImplementations] Settings/Boot, Entries[1]: no type is named \"Tests.NoSuchProbe\""));
  EXPECT_NE(ServiceLocator::Get<IFirstProbe>(), nullptr);  // registered before the mistake
  EXPECT_EQ(ServiceLocator::Get<IFileManager>(), nullptr);
  EXPECT_EQ(ServiceLocator::Get<ISaveSystem>(), nullptr);  // no defaults
  EXPECT_TRUE(calls.empty());                              // no Init
}

// Uses its own engine in a block instead of the fixture, whose engine would live until the test
// ends. The checks after the block look at the static state that remains once the engine is
// destroyed.
TEST(ServiceLocatorLifetime, TheRegistryIsEmptyOnceTheLiveBootstrapperIsGone) {
  {
    TestEngine t;
    t.writeLevelList({"Boot"});
    t.writeData("levels/Boot.json", R"({"objects": [{"name": "S", "components": [{"type": "Velmora.ServiceLocator.ServicesBootstrapper"}]}]})");
    t->levels().readBuildList();
    ASSERT_TRUE(t->levels().load("Boot"));
    // No step has run yet: the default service is already registered when load returns.
    EXPECT_NE(ServiceLocator::Get<ISaveSystem>(), nullptr);
  }
  EXPECT_EQ(ServiceLocator::Get<ISaveSystem>(), nullptr);
  EXPECT_FALSE(ServicesBootstrapper::m_Instance);
}

}  // namespace
