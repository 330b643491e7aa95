/*
 * Checks that a texture keeps its pixels through encoding and decoding, stays unchanged when given
 * bad bytes, and never alters a pixel block that a copy, a sprite or an earlier reader has seen.
 * Two cases start from a shared four by two picture; others fill a texture with one colour. The
 * last case needs a test world, because it loads pictures by name and then looks in the log.
 */
#include <gtest/gtest.h>

#include "engine/image/texture.hpp"
#include "tests/support/test_world.hpp"

using engine::Color;
using engine::Texture;

namespace {

// Different colours in opposite corners make a flipped row, a flipped column or swapped red and
// blue visible through getPixel.
Texture checker() {
  Texture t(4, 2, Color::black());
  t.setPixel(0, 0, Color::red());    // bottom-left
  t.setPixel(3, 1, Color::blue());   // top-right
  return t;
}

TEST(Texture, PngRoundTripKeepsEveryPixel) {
  const Texture t = checker();
  const auto png = t.encodeToPNG();
  std::string error;
  auto back = Texture::decode(png, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width(), 4);
  EXPECT_EQ(back->height(), 2);
  // Both sides are dereferenced, so this compares the bytes and not the block addresses.
  EXPECT_EQ(*back->pixels(), *t.pixels());
  EXPECT_EQ(back->getPixel(0, 0), Color::red());
  EXPECT_EQ(back->getPixel(3, 1), Color::blue());
}

TEST(Texture, JpegEncodesAndDecodesToTheSameSize) {
  Texture t(32, 16, Color::green());
  const auto jpg = t.encodeToJPG();
  // The two reads below need these bytes to exist; FF D8 is the marker that opens a JPEG stream.
  ASSERT_GT(jpg.size(), 2u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  auto back = Texture::decode(jpg);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 32);
  EXPECT_EQ(back->height(), 16);
  // JPEG is lossy, so the colour is compared with a tolerance.
  EXPECT_NEAR(back->getPixel(5, 5).g, 1.0f, 0.05f);
}

TEST(Texture, BadDataLeavesTheTextureAsItWas) {
  const auto png = Texture(8, 8, Color::red()).encodeToPNG();
  const std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  for (const auto& bytes : {truncated, junk, std::vector<uint8_t>{}}) {
    Texture t(4, 4, Color::white());
    std::string error;
    EXPECT_FALSE(t.loadImage(bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(t.width(), 4);
    EXPECT_EQ(t.getPixel(1, 1), Color::white());
  }
}

TEST(Texture, SpritesShareThePixelsTheyWereCutFrom) {
  Texture t = checker();
  auto whole = t.wholeSprite(engine::Vec2(0, 0));
  EXPECT_EQ(whole->nativeSize(), engine::Vec2(4, 2));
  EXPECT_EQ(whole->pivot, engine::Vec2(0, 0));
  EXPECT_EQ(whole->pixels, t.pixels());
  t.setPixel(1, 1, Color::green());  // the texture moves on; the sprite keeps its picture
  EXPECT_NE(whole->pixels, t.pixels());
  // Four bytes a pixel, top row first: index 5 is the green byte of pixel 1. With height 2, y = 1
  // is that top row, the one setPixel just changed in the texture.
  EXPECT_EQ((*whole->pixels)[4 * 1 + 1], 0);  // row 0 (top), pixel 1: still black
}

TEST(Texture, ChangesNeverReachACopyOrABlockSomeoneHasSeen) {
  Texture t(2, 2, Color::black());
  const Texture copy = t;
  t.setPixel(0, 0, Color::red());
  EXPECT_EQ(copy.getPixel(0, 0), Color::black());
  EXPECT_EQ(t.getPixel(0, 0), Color::red());

  // The client caches uploads by block address: a block it has seen must not change under it,
  // even once nothing holds it but the texture.
  const void* seen = t.pixels().get();
  // A raw address holds no ownership, so a use count alone could not tell that this block was
  // seen.
  t.setPixel(1, 1, Color::green());
  EXPECT_NE(t.pixels().get(), seen);
  EXPECT_EQ(t.getPixel(1, 1), Color::green());
  EXPECT_EQ(t.getPixel(0, 0), Color::red());
}

}  // namespace

namespace {

TEST(TextureResources, PicturesLoadFromTheContentFolderByName) {
  test::TestWorld world;
  auto sprite = Texture::loadSprite("feed/icons/racer");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->nativeSize(), engine::Vec2(128, 128));
  EXPECT_EQ(Texture::loadSprite("feed/icons/racer"), sprite);  // cached
  EXPECT_FALSE(Texture::load("feed/no-such-picture"));
  EXPECT_FALSE(Texture::load("feed/main"));  // exists as .json only
  EXPECT_TRUE(world.log().contains(engine::LogLevel::Error, "feed/no-such-picture"));
}

}  // namespace
