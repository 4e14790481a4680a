#include "platform/shared/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace plat {

namespace {

// Deflate packs at most about 1032 bytes into one; a picture of 1 bit per
// pixel and one filter byte per row is the least a header's size implies.
constexpr std::uint64_t MaxDeflateRatio = 1032;

bool SizeBelievable(const png_image& img, std::size_t fileBytes) {
  const std::uint64_t leastRaw = std::uint64_t(img.height) * (1 + (std::uint64_t(img.width) + 7) / 8);
  return leastRaw <= std::uint64_t(fileBytes) * MaxDeflateRatio;
}

// libpng takes memory for a chunk's stated length before reading it, so a
// few damaged bytes could ask for gigabytes. The whole file is here: a chunk
// that states more bytes than follow it is damage, refused before libpng
// sees it. Whatever follows the end chunk is not read and not checked.
bool ChunksFit(const std::string& bytes) {
  auto be32 = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; i++) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  std::size_t pos = 8;
  while (pos + 8 <= bytes.size()) {
    const std::uint64_t length = be32(pos);
    // the type, the data and the checksum
    if (length + 12 > bytes.size() - pos) return false;
    if (bytes.compare(pos + 4, 4, "IEND") == 0) return true;
    pos += 12 + static_cast<std::size_t>(length);
  }
  // Too short for another chunk: libpng reports the missing end itself.
  return true;
}

void PngError(png_structp png, png_const_charp) { std::longjmp(*static_cast<std::jmp_buf*>(png_get_error_ptr(png)), 1); }
void PngWarning(png_structp, png_const_charp) {}
void PngAppend(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

bool DecodePng(const std::string& bytes, std::vector<std::uint32_t>& px, int& w, int& h, int maxSide) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!ChunksFit(bytes) || !png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
  // A damaged or hostile header must not make us allocate gigabytes.
  if (maxSide > MaxImageSide || maxSide <= 0) maxSide = MaxImageSide;
  const png_uint_32 side = static_cast<png_uint_32>(maxSide);
  if (img.width == 0 || img.height == 0 || img.width > side || img.height > side ||
      !SizeBelievable(img, bytes.size())) {
    png_image_free(&img);
    return false;
  }
  img.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
  w = static_cast<int>(img.width);
  h = static_cast<int>(img.height);
  px.assign(static_cast<std::size_t>(w) * h, 0);
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  return true;
}

bool EncodePng(const std::vector<std::uint32_t>& pixels, int width, int height, std::string& out) {
  out.clear();
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return false;
  std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; i++) {
    rgb[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; y++) rows[static_cast<std::size_t>(y)] = &rgb[static_cast<std::size_t>(y) * width * 3];
  std::jmp_buf jb;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &jb, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;
  if (png && info && setjmp(jb) == 0) {
    png_set_write_fn(png, &out, PngAppend, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) out.clear();
  return ok;
}

}  // namespace plat
