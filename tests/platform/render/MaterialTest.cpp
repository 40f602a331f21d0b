/*
 * Checks how materials written in a JSON library are loaded by path, shared between renderers,
 * copied for a single renderer and refused when written wrongly. The fixture writes a library into
 * the test engine's data, and load() turns "library path/material name" into one shared object per
 * path. Renderers hold a list of these objects: sharedMaterial() gives access to the common one,
 * material() to a copy owned by that renderer. The last test has its own engine and a library full
 * of mistakes.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Colours appear here in the accepted forms: hex with six or eight digits, and arrays of three or
// four numbers. Each key under "materials" becomes the last part of the path, as in
// "Materials/House/Heater On".
const char* kHouse = R"({ "kind": "MaterialLibrary", "materials": {
  "Heater Off": { "color": "#404040", "floats": { "_On": 0 } },
  "Heater On": { "color": [1, 0.5, 0.2], "emission": "#FF8000FF", "floats": { "_On": 1 } },
  "Highlight": { "color": [1, 1, 1, 0.3] } } })";

class MaterialTest : public ::testing::Test {
 protected:
  TestEngine t;
  void SetUp() override { t.writeData("resources/Materials/House.json", kHouse); }

  // Renderers given the same path end up holding the same object, which the sharing tests rely on.
  // An unknown path would put a null into the list.
  Renderer& rendererWith(const std::string& name, std::initializer_list<const char*> paths) {
    auto& r = t->scene().createObject(name).addComponent<Renderer>();
    for (const char* p : paths) r.materials.push_back(engine().resources().load<Material>(p));
    return r;
  }
};

TEST_F(MaterialTest, LibraryMaterialsAreSharedByPath) {
  auto on = engine().resources().load<Material>("Materials/House/Heater On");
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(on, engine().resources().load<Material>("Materials/House/Heater On"));
  EXPECT_EQ(on->name, "Heater On");
  EXPECT_EQ(on->assetPath(), "Materials/House/Heater On");
  // Hex 80 is 128, so the green part is 128 / 255, about 0.502 and not exactly 0.5.
  EXPECT_EQ(on->emission, (Color{1, 128 / 255.0f, 0, 1}));
  EXPECT_FLOAT_EQ(on->getFloat("_On"), 1);
  // A float that the material does not have yields the caller's fallback.
  EXPECT_FLOAT_EQ(on->getFloat("_Missing", 7), 7);
}

TEST_F(MaterialTest, UnknownMaterialsAreRefusedWithTheirName) {
  EXPECT_EQ(engine().resources().load<Material>("Materials/House/Curtain"), nullptr);
  EXPECT_TRUE(t->log().contains("Material \"Curtain\": is not in the material library \"Materials/House\""));
  // The name alone is not enough even though a library holds it: without a slash there is no
  // library to look in, and the message says how to write it.
  EXPECT_EQ(engine().resources().load<Material>("Heater On"), nullptr);
  EXPECT_TRUE(t->log().contains("Material \"Heater On\": write it as \"Library/Material name\""));
}

TEST_F(MaterialTest, SharedMaterialChangeShowsOnEveryRendererOwnCopyOnlyOnOne) {
  Renderer& a = rendererWith("A", {"Materials/House/Heater Off"});
  Renderer& b = rendererWith("B", {"Materials/House/Heater Off"});
  // Goes to the object that both renderers hold, so B sees the change without being touched.
  a.sharedMaterial()->setFloat("_On", 1);
  EXPECT_FLOAT_EQ(b.sharedMaterial()->getFloat("_On"), 1);
  Material* own = a.material();
  EXPECT_EQ(own->name, "Heater Off (Instance)");
  EXPECT_EQ(a.material(), own);  // made once
  own->setFloat("_On", 0);
  // The copy was set back to 0 just before, yet the shared material keeps its 1.
  EXPECT_FLOAT_EQ(b.sharedMaterial()->getFloat("_On"), 1);
  // The copy changes its name but still tells which asset it came from.
  EXPECT_EQ(own->assetPath(), "Materials/House/Heater Off");
}

TEST_F(MaterialTest, SwappingTheSharedMaterialMakesANewCopyOnNextAccess) {
  Renderer& heater = rendererWith("Heater", {"Materials/House/Heater Off"});
  EXPECT_EQ(heater.material()->name, "Heater Off (Instance)");
  // Must also drop the copy made above, or material() would go on returning the old "Heater Off
  // (Instance)".
  heater.setSharedMaterial(engine().resources().load<Material>("Materials/House/Heater On"));
  EXPECT_EQ(heater.sharedMaterial()->name, "Heater On");
  EXPECT_EQ(heater.material()->name, "Heater On (Instance)");
}

TEST_F(MaterialTest, HighlightPassIsAppendedAndTheFirstOccurrenceRemoved) {
  Renderer& r = rendererWith("Door", {"Materials/House/Heater Off", "Materials/House/Highlight", "Materials/House/Heater On"});
  auto highlight = engine().resources().load<Material>("Materials/House/Highlight");
  // The list is now Off, Highlight, On, Highlight. Removing the first match leaves Off, On,
  // Highlight: later entries move up, and the appended one survives.
  r.appendMaterial(highlight);
  EXPECT_TRUE(r.removeFirstMaterial(highlight.get()));
  ASSERT_EQ(r.materials.size(), 3u);
  EXPECT_EQ(r.materials[1]->name, "Heater On");
  EXPECT_EQ(r.materials[2], highlight);
  Material stray;
  // A material that is not in the list leaves it alone and gives false.
  EXPECT_FALSE(r.removeFirstMaterial(&stray));
}

TEST_F(MaterialTest, RendererLoadsItsMaterialsFromLevelData) {
  t.writeData("levels/Room.json", R"({ "objects": [ { "name": "Heater", "components": [
      { "type": "MeshShape", "shape": "Box" },
      { "type": "Renderer", "materials": [ "Materials/House/Heater Off" ], "enabled": false } ] } ] })");
  t.writeLevelList({"Room"});
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Room"));
  auto* r = t->scene().find("Heater")->getComponent<Renderer>();
  ASSERT_NE(r, nullptr);
  // The renderer is switched off in the level data, but its materials are loaded all the same.
  EXPECT_FALSE(r->visible());
  // A path in level data leads to the same shared object as a direct load, so a change to it
  // reaches renderers from both sources.
  EXPECT_EQ(r->sharedMaterial(), engine().resources().load<Material>("Materials/House/Heater Off"));
}

TEST(MaterialLibraryCheck, ReportsEveryMistakeWithItsPlace) {
  TestEngine t;
  t.writeData("resources/Materials/Bad.json", R"({ "kind": "MaterialLibrary", "colour": 1, "materials": {
      "Bad": { "color": "#12345", "emission": [1, "x", 0], "floats": { "_On": "yes" }, "shine": 1,
               "albedo": "Textures/Missing", "normal": 3, "tile": 0 } } })");
  std::vector<LoadError> errors;
  // Collects all the mistakes in one run instead of stopping at the first.
  t->resources().checkAll(errors);
  std::vector<std::string> texts;
  for (auto& e : errors) texts.push_back(e.text());
  const std::string file = (t.dataRoot() / "resources/Materials/Bad.json").string();
  // Errors are expected in alphabetical order of their keys, not in the order written: "albedo"
  // comes before "color" although the file has it later.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       file + ", field \"colour\": unknown key",
                       file + ", field \"materials.Bad.albedo\": Sprite \"Textures/Missing\": no .png, .jpg or .jpeg file under " +
                           (t.dataRoot() / "resources").string(),
                       file + ", field \"materials.Bad.color\": expected [r, g, b, a] or \"#RRGGBB\"",
                       file + ", field \"materials.Bad.emission\": expected [r, g, b, a] or \"#RRGGBB\"",
                       file + ", field \"materials.Bad.floats._On\": expected a number",
                       file + ", field \"materials.Bad.normal\": expected the resource path of a picture",
                       file + ", field \"materials.Bad.shine\": unknown key of a material (color, emission, floats, "
                              "albedo, normal, roughness, tile)",
                       file + ", field \"materials.Bad.tile\": expected the metres one picture covers, above 0"}));
  // A material with mistakes is not handed out half filled; loading it gives null.
  EXPECT_EQ(t->resources().load<Material>("Materials/Bad/Bad"), nullptr);
}

}  // namespace
