/*
 * PNG writing and image reading are tested against each other and against headers built byte by
 * byte. A small pixmap goes through encoding, probing and decoding, in memory and by way of a
 * file, and must come back unchanged. Hand-made headers then cover what an encoder would not
 * produce: impossible sizes, broken chunks and data that stops early. For those, Decode has to
 * return no picture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/sdl/ImageCodec.h"

namespace Orvane::Engine::Sdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The sides differ, so swapped axes show up, and each channel follows its own formula, so swapped
// channels do too. Pixel (3, 2) is red 90, green 100, blue 255, alpha 120. Alpha stays between 60
// and 180, which makes lost or forced opacity visible.
Pixmap Checker() {
  Pixmap pixmap(7, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      pixmap.Set(x, y, Rgba{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 50),
                            static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0), static_cast<std::uint8_t>(60 + x * 20)});
    }
  }
  return pixmap;
}

// The first bytes of a PNG whose header claims the given size.
Bytes PngHeader(std::uint32_t w, std::uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {w, h}) {
    // PNG stores numbers high byte first: 30000 is written as 00 00 75 30.
    for (int shift = 24; shift >= 0; shift -= 8) {
      b.push_back(static_cast<std::uint8_t>(v >> shift));
    }
  }
  // Bit depth 8 and colour type 6 (RGBA), three zero method bytes, then four zeros in the place of
  // the checksum.
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

class ImageCodecTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Testing::Runtime().Ok()); }
};

TEST_F(ImageCodecTest, PngRoundTripKeepsEveryPixelAndAlpha) {
  const Pixmap original = Checker();
  const Bytes png = ImageCodec::EncodePng(original);
  ASSERT_FALSE(png.empty());
  const ImageProbe probe = ImageCodec::Probe(png);
  EXPECT_EQ(probe.format, ImageFormat::Png);
  EXPECT_EQ(probe.width, 7);
  EXPECT_EQ(probe.height, 5);
  const auto decoded = ImageCodec::Decode(png);
  ASSERT_TRUE(decoded.has_value());
  // The sizes are asserted first so that the loop below never reads outside the decoded picture.
  ASSERT_EQ(decoded->Width(), 7);
  ASSERT_EQ(decoded->Height(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(decoded->At(x, y), original.At(x, y)) << x << "," << y;
    }
  }
}

TEST_F(ImageCodecTest, WritePngLeavesAFileThatDecodesAgain) {
  const std::string path = Testing::OutputPath("codec_checker.png");
  ASSERT_TRUE(ImageCodec::WritePng(Checker(), path));
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto decoded = ImageCodec::Decode(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->At(3, 2), Checker().At(3, 2));
}

TEST_F(ImageCodecTest, WritePngToAnUnwritablePlaceFails) {
  EXPECT_FALSE(ImageCodec::WritePng(Checker(), "/nonexistent-dir/x.png"));
  EXPECT_TRUE(ImageCodec::EncodePng(Pixmap()).empty());
}

TEST_F(ImageCodecTest, JpegHeaderGivesItsSize) {
  // SOI, an APP0 segment of 16 bytes, then a baseline frame header of
  // 3 x 2 pixels (height first).
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  // A segment's length counts its own two bytes, so 16 leaves 14 to fill.
  jpeg.insert(jpeg.end(), 14, 0);
  jpeg.insert(jpeg.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x02, 0x00, 0x03, 0x03});
  const ImageProbe probe = ImageCodec::Probe(jpeg);
  EXPECT_EQ(probe.format, ImageFormat::Jpeg);
  EXPECT_EQ(probe.width, 3);
  EXPECT_EQ(probe.height, 2);
}

TEST_F(ImageCodecTest, MalformedOrHostileBytesAreDroppedWithoutDecoding) {
  Bytes truncatedPng = ImageCodec::EncodePng(Checker());
  truncatedPng.resize(truncatedPng.size() / 2);
  Bytes badIhdr = PngHeader(4, 4);
  // Byte 12 is the first letter of the chunk type, after 8 bytes of signature and 4 of length.
  badIhdr[12] = 'X';
  // Each entry breaks one thing. The 30000 x 30000 picture would need 3.6 GB at 4 bytes a pixel,
  // while the MaxSide + 1 one is a single row, so only the limit on a side can refuse it. A
  // segment length of 1 is impossible because the length field alone takes 2 bytes.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
      {"signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}},
      {"first chunk not IHDR", badIhdr},
      {"zero width", PngHeader(0, 10)},
      {"huge picture", PngHeader(30000, 30000)},
      {"wider than allowed", PngHeader(ImageCodec::MaxSide + 1, 1)},
      {"header without data", PngHeader(4, 4)},
      {"truncated data", truncatedPng},
      {"jpeg without a frame", {0xFF, 0xD8, 0xFF, 0xD9}},
      {"jpeg with a short segment", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ImageCodec::Decode(c.bytes).has_value()) << c.name;
  }
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
