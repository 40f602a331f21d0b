/*
 * Checks the masks and skins a player can choose in the menu and what the maniac then wears. The
 * menu tests store preferences, open the cosmetics panel and read the label and state of each
 * chooser by its path. Another test gives MaskSkins hand-made lists and checks which parts become
 * active, and the last compares the choosers in the menu with the parts of the real figure.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ShellFixture.h"
#include "classic/maniac/ManiacLogic.h"
#include "platform/data/LevelLoader.h"
#include "shell/ManiacMask.h"
#include "shell/ManiacSkin.h"
#include "shell/MaskSkins.h"

using namespace platform;

namespace {

class CosmeticsTest : public ::testing::Test, public shell_test::ShellFixture {
 protected:
  // Runs before the test body, so these values are stored before a level opens. Tests that need
  // further keys set them before calling openCosmetics, so that the choosers find them.
  void SetUp() override {
    prefs().setInt("FirstLanguage", 1);
    prefs().setInt("Privacy", 1);
    prefs().setInt("LanguageNum", 1);
  }
  void openCosmetics() {
    open("Sandbox_Flow");
    t.stepSeconds(6);
    open("MainMenu");
    press("Menu/MainPanel/Cosmetics");
  }
  // The chooser's object name is the mask's name with a prefix: "GasMask" leads to
  // Menu/Cosmetics/Mask_GasMask/Choose/Label.
  std::string mask(const char* name) { return text(std::string("Menu/Cosmetics/Mask_") + name + "/Choose/Label"); }
  bool maskOpen(const char* name) { return button(std::string("Menu/Cosmetics/Mask_") + name + "/Choose")->isInteractable(); }
};

TEST_F(CosmeticsTest, TheChoosersShowTheStoredChoiceWhatIsOpenAndWhatIsSecret) {
  // The key has no Skin suffix, while the chooser's object is called Skin_SurgeonSkin. With the
  // key stored the label is "Select"; the butcher's skin, without one, stays "Hidden".
  prefs().setInt("Skin_Surgeon", 1);
  openCosmetics();
  struct Case {
    const char* mask;
    const char* label;
    bool open;
  };
  for (Case c : {Case{"GasMask", "Selected", true},        // the default choice
                 Case{"HockeyMask", "Secret", false},      // not found yet
                 Case{"ClownMask", "Select", true}}) {     // a sponsor's: open without its key
    EXPECT_EQ(mask(c.mask), c.label) << c.mask;
    EXPECT_EQ(maskOpen(c.mask), c.open) << c.mask;
  }
  EXPECT_EQ(text("Menu/Cosmetics/Skin_ClassicSkin/Choose/Label"), "Equipped");
  EXPECT_EQ(text("Menu/Cosmetics/Skin_ButcherSkin/Choose/Label"), "Hidden");
  EXPECT_EQ(text("Menu/Cosmetics/Skin_SurgeonSkin/Choose/Label"), "Select");
}

TEST_F(CosmeticsTest, AChoiceIsKeptAndRelabelsEveryChooserOfItsKind) {
  prefs().setInt("Mask_Pumpkin", 1);
  openCosmetics();
  press("Menu/Cosmetics/Mask_PumpkinMask/Choose");
  EXPECT_EQ(prefs().getString("MaskName"), "PumpkinMask");
  EXPECT_EQ(mask("PumpkinMask"), "Selected");
  // The mask worn before must drop back from "Selected" to "Select", though only the pumpkin's
  // button was pressed. A locked one keeps its "Secret".
  EXPECT_EQ(mask("GasMask"), "Select");
  EXPECT_EQ(mask("HockeyMask"), "Secret");
  EXPECT_EQ(text("Menu/Cosmetics/Skin_ClassicSkin/Choose/Label"), "Equipped");  // skins untouched
  press("Menu/Cosmetics/Mask_HockeyMask/Choose");  // locked: nothing
  EXPECT_EQ(prefs().getString("MaskName"), "PumpkinMask");
}

TEST(MaskSkinsTest, TheManiacWearsTheStoredChoiceOrTheDefaults) {
  struct Case {
    const char* storedMask;  // null: none stored
    const char* wornMask;
  };
  for (Case c : {Case{nullptr, "GasMask"}, Case{"SackMask", "SackMask"}, Case{"NoSuchMask", nullptr}}) {
    testing_support::TestEngine t;
    if (c.storedMask) t->preferences().setString("MaskName", c.storedMask);
    // Activated only after both lists are filled, so the component starts with complete lists.
    SceneObject& maniac = t->scene().createObject("Maniac", nullptr, false);
    auto& wear = maniac.addComponent<MaskSkins>();
    for (const char* name : {"GasMask", "SackMask"})
      wear.AllMasks.push_back({name, &t->scene().createObject(name, &maniac, false)});
    for (const char* name : {"ClassicSkin", "WinterSkin"})
      wear.AllSkins.push_back({name, &t->scene().createObject(name, &maniac, false)});
    t->scene().activate(maniac);
    t.step();
    // For NoSuchMask the expected name is null, so each mask is expected to be off: an unknown
    // stored name does not fall back to the default. The null test also has to come before the
    // comparison with the string.
    for (const Masks& m : wear.AllMasks)
      EXPECT_EQ(m.Target->activeSelf(), c.wornMask && m.Name == c.wornMask) << m.Name;
    // No case stores a skin, so the default skin is expected each time, whatever happens to the
    // mask.
    EXPECT_TRUE(wear.AllSkins[0].Target->activeSelf());
    EXPECT_FALSE(wear.AllSkins[1].Target->activeSelf());
  }
}

// Every mask and skin the menu offers is a part of the maniac's figure, so no choice leaves him
// bare-headed or in his shirt.
TEST_F(CosmeticsTest, TheFigureCarriesEveryMaskAndSkinTheMenuOffers) {
  open("MainMenu");
  SceneObject* figure = spawnTemplate("Maniac/Maniac");
  ASSERT_NE(figure, nullptr);
  const ManiacLogic& logic = *figure->getComponent<ManiacLogic>();
  // An entry counts only if it also has a target; a matching name without an object would leave
  // nothing to show.
  auto carried = [](const auto& parts, const std::string& name) {
    return std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return p.Name == name && p.Target; });
  };
  int offered = 0;
  for (const ManiacMask* m : t->scene().findComponents<ManiacMask>(true)) {
    EXPECT_TRUE(carried(logic.AllMasks, m->MaskName)) << m->MaskName;
    ++offered;
  }
  for (const ManiacSkin* s : t->scene().findComponents<ManiacSkin>(true)) {
    EXPECT_TRUE(carried(logic.AllSkins, s->SkinName)) << s->SkinName;
    ++offered;
  }
  // If the menu had no choosers, both loops would pass without checking anything.
  EXPECT_GT(offered, 0);
}

}  // namespace
