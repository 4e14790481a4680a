#include "platform/shared/png_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A real PNG whose header is changed to claim another size (its checksum
// mended, so that only the size is wrong).
std::string ClaimingSize(std::uint32_t w, std::uint32_t h) {
  std::string png;
  EXPECT_TRUE(plat::EncodePng(std::vector<std::uint32_t>(6, 0xFF336699u), 3, 2, png));
  png.replace(16, 8, Be32(w) + Be32(h));
  const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + 12);
  png.replace(29, 4, Be32(static_cast<std::uint32_t>(crc32(0, chunk, 17))));
  return png;
}

TEST(PngCodec, EncodedPixelsDecodeOpaque) {
  const std::vector<std::uint32_t> px = {0x00102030u, 0xFFFFFFFFu, 0x80000000u, 0x12ABCDEFu};
  std::string png;
  ASSERT_TRUE(plat::EncodePng(px, 2, 2, png));
  std::vector<std::uint32_t> back;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::DecodePng(png, back, w, h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, (std::vector<std::uint32_t>{0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0xFFABCDEFu}));
}

// A tiny file declaring a huge picture is refused before any pixel memory
// is taken, whether its sides are past the bound or its bytes could not
// hold that many pixels; so is a picture larger than the caller can hold.
TEST(PngCodec, OversizedHeadersAreRefusedBeforeAllocating) {
  struct Case {
    std::uint32_t w, h;
    int maxSide;
  };
  const Case cases[] = {{16384, 16384, plat::MaxImageSide}, {8192, 8192, plat::MaxImageSide},
                        {plat::MaxImageSide + 1, 1, plat::MaxImageSide}, {3, 2, 2}};
  for (const Case& c : cases) {
    const std::string png = ClaimingSize(c.w, c.h);
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(plat::DecodePng(png, px, w, h, c.maxSide)) << c.w << "x" << c.h;
    EXPECT_EQ(px.capacity(), 0u) << c.w << "x" << c.h;
  }
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  EXPECT_TRUE(plat::DecodePng(ClaimingSize(3, 2), px, w, h, 3));
}

// A chunk stating more bytes than the file holds is refused (libpng would
// take memory for the stated length first); bytes after the end chunk are
// left alone.
TEST(PngCodec, ChunksLongerThanTheFileAreRefused) {
  std::string png;
  ASSERT_TRUE(plat::EncodePng(std::vector<std::uint32_t>(6, 0xFF336699u), 3, 2, png));
  const std::size_t afterHeader = 8 + 25;
  const std::string claimsTooMuch = png.substr(0, afterHeader) + Be32(0x73737373u) + "tEXt" + png.substr(afterHeader);
  const std::string trailing = png + Be32(0x7FFFFFFFu) + "junk";
  struct Case {
    const std::string& bytes;
    bool decodes;
  } cases[] = {{claimsTooMuch, false}, {trailing, true}};
  for (const Case& c : cases) {
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    EXPECT_EQ(plat::DecodePng(c.bytes, px, w, h), c.decodes);
  }
}

}  // namespace
