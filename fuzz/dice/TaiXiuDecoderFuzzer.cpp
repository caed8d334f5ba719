// Feeds arbitrary server bytes to the Tai Xiu decoders: the trend bytes as
// they arrive, and the packed dice and outcomes read from the first bytes.
#include <cstdint>
#include <cstring>
#include <span>

#include "games/dice/rules/TaiXiuHelper.h"

using Orvane::TaiXiu::Utils::TaiXiuHelper;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto sums = TaiXiuHelper::DecodeSoiCau(std::span<const std::uint8_t>(data, size));
  Check(sums.size() == size * 8 / 5);
  for (const auto sum : sums) Check(sum >= 0 && sum <= 31);

  std::int32_t packed = 0;
  std::memcpy(&packed, data, size < sizeof packed ? size : sizeof packed);
  for (const auto die : TaiXiuHelper::decodeDices(packed)) Check(die >= 0 && die <= 7);
  const auto history = TaiXiuHelper::getHistoriesString(packed);
  Check(history.size() >= 18 && history.size() <= 32);
  for (std::size_t i = 0; i < history.size(); ++i) {
    Check(history[i] == (i < 32 && ((static_cast<std::uint32_t>(packed) >> i) & 1u) ? '1' : '0'));
  }
  return 0;
}
