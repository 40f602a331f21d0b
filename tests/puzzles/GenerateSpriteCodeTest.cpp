/*
 * Checks the drawing of a random digit code and its display as pictures in the level. The
 * generator is built inactive, and turning it on makes the first draw; RandomSprite() makes each
 * further one. Tests compare the number in PinCode with the digits read off the places, or check
 * that a setup which cannot give a code is reported and leaves the places blank.
 */
#include <gtest/gtest.h>

#include <set>

#include "puzzles/GenerateSpriteCode.h"
#include "PuzzleFixture.h"

using namespace platform;

namespace {

class GenerateSpriteCodeTest : public ::testing::Test, public puzzle_test::PuzzleFixture {
 protected:
  GenerateSpriteCode& generator(int pictureCount, int placeCount) {
    SceneObject& o = t->scene().createObject("Clues");
    o.setActive(false);
    auto& g = o.addComponent<GenerateSpriteCode>();
    // Only ten pictures exist, so a larger count is filled up with picture 0; with 14, the last
    // four are extras that no digit stands for.
    g.spriteArray.assign(pictures.begin(), pictures.begin() + std::min(pictureCount, 10));
    while (static_cast<int>(g.spriteArray.size()) < pictureCount) g.spriteArray.push_back(pictures[0]);
    for (int k = 0; k < placeCount; ++k) {
      places.push_back(&place("Clue " + std::to_string(k)));
      g.renderArray.push_back(places.back());
    }
    return g;
  }
  std::vector<SpriteRenderer*> places;
};

TEST_F(GenerateSpriteCodeTest, CodesUseDigitsOneToNineWithRepeatsAndMatchTheirPictures) {
  GenerateSpriteCode& g = generator(10, 9);
  g.object().setActive(true);
  std::set<char> digits;
  bool repeated = false;
  for (int draw = 0; draw < 200; ++draw) {
    // Turning the generator on has already drawn a code, so the first round checks that one.
    if (draw > 0) g.RandomSprite();
    const std::string code = std::to_string(g.PinCode);
    ASSERT_EQ(code.size(), 9u);
    EXPECT_EQ(readCode(places), code);
    EXPECT_EQ(code.find('0'), std::string::npos);
    digits.insert(code.begin(), code.end());
    repeated |= std::set<char>(code.begin(), code.end()).size() < code.size();
  }
  EXPECT_EQ(digits.size(), 9u);
  EXPECT_TRUE(repeated);
}

TEST_F(GenerateSpriteCodeTest, TheSameSeedDrawsTheSameCode) {
  std::vector<int> codes;
  for (int run = 0; run < 2; ++run) {
    // Seeded before the generator is turned on, since that is when it draws.
    t->random().seed(42);
    GenerateSpriteCode& g = generator(10, 4);
    g.object().setActive(true);
    codes.push_back(g.PinCode);
  }
  EXPECT_EQ(codes[0], codes[1]);
  // Each digit is at least 1, so the smallest four-digit code is 1111.
  EXPECT_GT(codes[0], 1110);
}

TEST_F(GenerateSpriteCodeTest, PicturesPastTheTenthShowNoDigitAndTwoPicturesOnlyOnes) {
  struct Case {
    int pictures;
    int highestDigit;
  };
  // Picture k stands for digit k and 0 is not drawn, so two pictures leave just the 1 and five
  // leave 1 to 4.
  for (const Case& c : {Case{2, 1}, Case{5, 4}, Case{14, 9}}) {
    GenerateSpriteCode& g = generator(c.pictures, 6);
    g.object().setActive(true);
    for (int draw = 0; draw < 50; ++draw, g.RandomSprite())
      for (char d : std::to_string(g.PinCode)) EXPECT_LE(d - '0', c.highestDigit) << c.pictures;
  }
}

TEST_F(GenerateSpriteCodeTest, AnImpossibleCodeIsReportedAndNoneIsDrawn) {
  struct Case {
    int pictures, places;
    bool missingPlace;
    const char* why;
  };
  // Nine places is the limit because PinCode is an int: 999999999 fits in 32 bits, but ten digits
  // can pass 2147483647.
  for (const Case& c : {Case{0, 3, false, "has 0"}, Case{1, 3, false, "has 1"}, Case{10, 0, false, "no places"},
                        Case{10, 10, false, "10 places, more than the 9"}, Case{10, 3, true, "place 2 is missing"}}) {
    t->log().clear();
    places.clear();
    GenerateSpriteCode& g = generator(c.pictures, c.places);
    if (c.missingPlace) g.renderArray[1] = nullptr;
    g.object().setActive(true);
    EXPECT_EQ(g.PinCode, 0) << c.why;
    EXPECT_TRUE(t->log().contains(c.why)) << c.why;
    // With the second place missing, the first and third must stay blank too, so the places are
    // checked before a picture is set.
    for (auto* p : places) EXPECT_EQ(p->sprite, nullptr) << c.why;
  }
}

}  // namespace
