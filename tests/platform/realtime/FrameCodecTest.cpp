/*
 * Tests framing in which a four-byte big-endian length precedes each payload. EncodeFrame appends
 * whole frames to a string, and FrameDecoder takes the stream in pieces, keeps an unfinished frame
 * between calls to Feed and passes each complete payload to a callback. The tests vary where the
 * stream is cut, probe both sides of the size limit and check that a decoder stays failed after an
 * oversized length.
 */
#include "platform/realtime/FrameCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Realtime {
namespace {

// Feeds one decoder chunk bytes at a time and collects the payloads in order. Only the result of
// the final Feed reaches last. The stream must end on a frame boundary, and chunk must be above
// zero or the loop would not advance.
std::vector<std::string> DecodeInChunks(const std::string& stream, std::size_t chunk,
                                        FrameDecoder::Result* last = nullptr) {
  FrameDecoder decoder;
  std::vector<std::string> frames;
  FrameDecoder::Result result = FrameDecoder::Result::Ok;
  for (std::size_t at = 0; at < stream.size(); at += chunk) {
    result = decoder.Feed(std::string_view(stream).substr(at, chunk), [&](std::span<const std::uint8_t> payload) {
      frames.emplace_back(reinterpret_cast<const char*>(payload.data()), payload.size());
    });
  }
  if (last) *last = result;
  EXPECT_FALSE(decoder.IsMidFrame());
  return frames;
}

// Builds a bare length prefix, high byte first: 0x01020304 gives the bytes 1, 2, 3, 4. It allows
// half frames and lengths that EncodeFrame refuses.
std::string Header(std::uint32_t length) {
  return std::string{static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
                     static_cast<char>(length)};
}

TEST(FrameCodecTest, EncodeWritesABigEndianLengthBeforeThePayload) {
  std::string out;
  ASSERT_TRUE(EncodeFrame("abc", out));
  // The size 7 is needed because the literal starts with a zero byte. Splitting the literal stops
  // the hex escape from swallowing "abc".
  EXPECT_EQ(out, std::string("\x00\x00\x00\x03" "abc", 7));

  out.clear();
  // 300 is 1 * 256 + 44, so the length fills two bytes and their order shows.
  ASSERT_TRUE(EncodeFrame(std::string(300, 'x'), out));
  EXPECT_EQ(out.substr(0, 4), std::string("\x00\x00\x01\x2c", 4));
  EXPECT_EQ(out.size(), 304u);

  // Appends: several frames share one buffer.
  ASSERT_TRUE(EncodeFrame("", out));
  EXPECT_EQ(out.size(), 308u);
  EXPECT_EQ(out.substr(304), std::string(4, '\0'));
}

TEST(FrameCodecTest, EncodeRefusesPayloadsOverTheLimit) {
  std::string out = "kept";
  EXPECT_FALSE(EncodeFrame(std::string(kMaxFrameBytes + 1, 'x'), out));
  // A refused payload leaves the buffer as it was, so frames already in it survive.
  EXPECT_EQ(out, "kept");
  EXPECT_TRUE(EncodeFrame(std::string(kMaxFrameBytes, 'x'), out));
}

TEST(FrameCodecTest, AnyChunkingGivesTheSameFramesInOrder) {
  // Includes an empty payload, one longer than a 65536-byte chunk, and zero bytes that could be
  // mistaken for a length.
  const std::vector<std::string> payloads = {"first", "", std::string(70'000, 'b'), "x", std::string(5, '\0')};
  std::string stream;
  for (const std::string& payload : payloads) ASSERT_TRUE(EncodeFrame(payload, stream));

  // Chunks under 4 split every header; the last size passes the whole stream in one call.
  for (std::size_t chunk : {1u, 2u, 3u, 4u, 5u, 7u, 4096u, 65536u, 1u << 20}) {
    SCOPED_TRACE(chunk);
    EXPECT_EQ(DecodeInChunks(stream, chunk), payloads);
  }
}

TEST(FrameCodecTest, MidFrameIsReportedUntilTheFrameCompletes) {
  FrameDecoder decoder;
  int frames = 0;
  auto count = [&](std::span<const std::uint8_t>) { ++frames; };
  EXPECT_FALSE(decoder.IsMidFrame());
  decoder.Feed(Header(3).substr(0, 2), count);
  // Two header bytes are enough to be mid-frame, though the length is not yet known.
  EXPECT_TRUE(decoder.IsMidFrame());
  decoder.Feed(Header(3).substr(2) + "ab", count);
  EXPECT_TRUE(decoder.IsMidFrame());
  EXPECT_EQ(frames, 0);
  decoder.Feed("c", count);
  EXPECT_FALSE(decoder.IsMidFrame());
  EXPECT_EQ(frames, 1);
}

TEST(FrameCodecTest, LengthOverTheLimitFailsAsSoonAsTheHeaderIsInAndStaysFailed) {
  struct Case {
    const char* name;
    std::string before;  // whole frames ahead of the bad header
    std::size_t chunk;
  };
  std::string good;
  ASSERT_TRUE(EncodeFrame("ok", good));
  const std::vector<Case> cases = {
      {"alone, whole header", "", 4},
      {"alone, byte by byte", "", 1},
      {"after a frame, same chunk", good, 64},
      {"after a frame, byte by byte", good, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameDecoder decoder;
    std::vector<std::size_t> sizes;
    // No payload follows the bad length, so the failure must come from the header alone.
    std::string stream = c.before + Header(static_cast<std::uint32_t>(kMaxFrameBytes + 1));
    FrameDecoder::Result result = FrameDecoder::Result::Ok;
    for (std::size_t at = 0; at < stream.size(); at += c.chunk) {
      result = decoder.Feed(std::string_view(stream).substr(at, c.chunk),
                            [&](std::span<const std::uint8_t> p) { sizes.push_back(p.size()); });
    }
    EXPECT_EQ(result, FrameDecoder::Result::FrameTooLarge);
    EXPECT_TRUE(decoder.Failed());
    EXPECT_EQ(sizes.size(), c.before.empty() ? 0u : 1u);
    // Even a valid frame is now refused, and its payload is not delivered.
    EXPECT_EQ(decoder.Feed(good, [&](std::span<const std::uint8_t> p) { sizes.push_back(p.size()); }),
              FrameDecoder::Result::FrameTooLarge);
    EXPECT_EQ(sizes.size(), c.before.empty() ? 0u : 1u);
  }
}

TEST(FrameCodecTest, ExactlyTheLimitIsAccepted) {
  std::string stream = Header(static_cast<std::uint32_t>(kMaxFrameBytes)) + std::string(kMaxFrameBytes, 'z');
  FrameDecoder::Result result;
  auto frames = DecodeInChunks(stream, 65536, &result);
  EXPECT_EQ(result, FrameDecoder::Result::Ok);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].size(), kMaxFrameBytes);
}

TEST(FrameCodecTest, ASmallerLimitApplies) {
  FrameDecoder decoder(8);
  std::string stream;
  ASSERT_TRUE(EncodeFrame("12345678", stream));
  // The encoder's limit of 16 is separate from the decoder's 8, so this frame can be written but
  // not read.
  ASSERT_TRUE(EncodeFrame("123456789", stream, 16));
  int frames = 0;
  EXPECT_EQ(decoder.Feed(stream, [&](std::span<const std::uint8_t>) { ++frames; }),
            FrameDecoder::Result::FrameTooLarge);
  // The first frame is delivered although the same Feed call ends in failure.
  EXPECT_EQ(frames, 1);
}

}  // namespace
}  // namespace Orvane::Realtime
