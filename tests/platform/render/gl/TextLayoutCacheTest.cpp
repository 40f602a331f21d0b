/*
 * Checks when the cache lays text out afresh and when it hands back what it has. Each request
 * passes an owner's address and a text source, and layoutsMade() tells whether the request cost a
 * new layout. forgetUnused() closes a round: a layout whose owner did not ask during the round is
 * dropped, so the order of layout() and forgetUnused() calls decides what survives.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/gl/TextLayoutCache.h"

using namespace platform;
using namespace platform::gl;

namespace {

class TextLayoutCacheTest : public ::testing::Test {
 protected:
  static FontSet& fonts() {
    static FontSet set;
    return set;
  }

  TextLayoutCache cache{fonts()};
  // The tests pass only its address, as the key a layout is kept under.
  int owner = 0;

  static TextSource source(std::string_view text) {
    TextSource s;
    s.text = text;
    s.style.size = 20;
    s.box.width = 300;
    return s;
  }
};

TEST_F(TextLayoutCacheTest, LaysOutAgainOnlyWhenTheSourceChanges) {
  const std::string text = "The cellar door";
  const TextLayout& first = cache.layout(&owner, source(text));
  ASSERT_FALSE(first.glyphs.empty());
  EXPECT_EQ(cache.layoutsMade(), 1);
  // An equal text in another string is the same source.
  const std::string copy = text;
  // Comparing addresses shows that the stored layout itself came back, not an equal one made anew.
  EXPECT_EQ(&cache.layout(&owner, source(copy)), &first);
  EXPECT_EQ(cache.layoutsMade(), 1);

  struct Change {
    const char* what;
    std::function<void(TextSource&)> apply;
  };
  const Change changes[] = {
      {"text", [](TextSource& s) { s.text = "The attic door"; }},
      {"rich", [](TextSource& s) { s.rich = true; }},
      {"size", [](TextSource& s) { s.style.size = 24; }},
      {"colour", [](TextSource& s) { s.style.color = {1, 0, 0, 1}; }},
      {"bold", [](TextSource& s) { s.style.bold = true; }},
      {"scale", [](TextSource& s) { s.scale = 2; }},
      {"width", [](TextSource& s) { s.box.width = 80; }},
      {"alignment", [](TextSource& s) { s.box.horizontal = HorizontalAlign::Right; }},
  };
  // Starts at 1 and rises by one per change, to 9 after the eight cases. The repeated request in
  // each case must leave it where it is.
  int made = cache.layoutsMade();
  for (const Change& c : changes) {
    TextSource changed = source(text);
    c.apply(changed);
    cache.layout(&owner, changed);
    EXPECT_EQ(cache.layoutsMade(), ++made) << c.what;
    cache.layout(&owner, changed);
    EXPECT_EQ(cache.layoutsMade(), made) << c.what;
  }
  // A narrower box wraps the same words onto more lines.
  TextSource narrow = source(text);
  narrow.box.width = 80;
  EXPECT_GT(cache.layout(&owner, narrow).lines, 1);
}

TEST_F(TextLayoutCacheTest, KeepsOneLayoutPerOwnerWhileItIsAskedFor) {
  int other = 0;
  cache.layout(&owner, source("Kitchen"));
  cache.layout(&other, source("Kitchen"));
  EXPECT_EQ(cache.layoutsMade(), 2);
  cache.forgetUnused();
  EXPECT_EQ(cache.size(), 2u);
  cache.layout(&owner, source("Kitchen"));
  cache.forgetUnused();  // `other` was not asked for since the last call
  EXPECT_EQ(cache.size(), 1u);
  cache.layout(&owner, source("Kitchen"));
  // Still the two layouts from the start: dropping the entry of `other` did not cost `owner` its
  // own.
  EXPECT_EQ(cache.layoutsMade(), 2);
}

}  // namespace
