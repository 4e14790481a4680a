// PNG decoding: any bytes are refused or give a bounded image whose pixels
// fill it, and that image written as a PNG decodes to the same colours.
#include <vector>

#include "fuzz_check.h"
#include "platform/shared/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  if (!plat::DecodePng(FuzzBytes(data, size), px, w, h)) return 0;
  FUZZ_CHECK(w > 0 && h > 0 && w <= plat::MaxImageSide && h <= plat::MaxImageSide);
  FUZZ_CHECK(px.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h));

  std::string encoded;
  FUZZ_CHECK(plat::EncodePng(px, w, h, encoded));
  std::vector<std::uint32_t> again;
  int w2 = 0, h2 = 0;
  FUZZ_CHECK(plat::DecodePng(encoded, again, w2, h2));
  FUZZ_CHECK(w2 == w && h2 == h);
  for (std::size_t i = 0; i < px.size(); i++) FUZZ_CHECK(again[i] == (px[i] | 0xFF000000u));
  return 0;
}
