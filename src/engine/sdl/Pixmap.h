#pragma once

#include <cstdint>
#include <vector>

namespace Orvane::Engine::Sdl {

// One colour with straight (not premultiplied) alpha, 8 bits a channel.
struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  friend bool operator==(const Rgba&, const Rgba&) = default;

  // 0xRRGGBB or 0xRRGGBBAA written as in a style sheet.
  static constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
    return Rgba{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
  }
  constexpr Rgba WithAlpha(std::uint8_t alpha) const { return Rgba{r, g, b, alpha}; }
};

// An image in memory: width x height pixels, rows top to bottom, each pixel
// the bytes R, G, B, A. It is what the art generator paints into, what the
// text renderer hands out and what screenshots are read back as; it holds no
// SDL object so that code outside the backend can look at pixels.
class Pixmap {
 public:
  Pixmap() = default;
  Pixmap(int width, int height, Rgba fill = Rgba{0, 0, 0, 0});

  int Width() const { return width; }
  int Height() const { return height; }
  bool Empty() const { return width <= 0 || height <= 0; }

  Rgba At(int x, int y) const;
  void Set(int x, int y, Rgba colour);
  // Source-over blend of a colour whose alpha is further scaled by coverage
  // (0..1); pixels outside the image are ignored.
  void Blend(int x, int y, Rgba colour, float coverage = 1.0f);

  // Copies a rectangle of another pixmap here (no blending); parts outside
  // either image are clipped.
  void CopyFrom(const Pixmap& source, int sourceX, int sourceY, int width, int height, int x, int y);
  // Draws another pixmap here with source-over blending, its colours
  // multiplied by tint.
  void Draw(const Pixmap& source, int x, int y, Rgba tint = Rgba{255, 255, 255, 255});

  std::uint8_t* Data() { return bytes.data(); }
  const std::uint8_t* Data() const { return bytes.data(); }
  int Pitch() const { return width * 4; }
  std::size_t ByteSize() const { return bytes.size(); }

 private:
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
};

}  // namespace Orvane::Engine::Sdl
