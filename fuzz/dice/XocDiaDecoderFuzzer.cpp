// Feeds arbitrary server bytes to every Xoc Dia decoder and checks what the
// table relies on: nothing reads out of bounds, records keep their bit ranges,
// and the list decoders never produce more than the bytes can hold.
#include <cstdint>
#include <cstring>
#include <span>

#include "games/dice/rules/OEDecoder.h"

using namespace Orvane::Xocdia::Utils;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteSpan bytes(data, size);

  const auto actions = OEDecoder::decodeOEActions(bytes);
  std::size_t used = 0;
  for (const auto& action : actions) {
    Check(action.position >= 0 && action.position <= 15);
    Check(static_cast<int>(action.actionType) >= 0 && static_cast<int>(action.actionType) <= 15);
    Check(action.betData.has_value() == (action.actionType == Actiontype::Bet));
    used += OEDecoder::countActionPositionBytes(action);
  }
  Check(used <= size);

  const auto hands = OEDecoder::decodeOEHands(bytes);
  std::size_t pairs = 0;
  for (const auto& seat : hands) {
    Check(seat.position >= 0 && seat.position <= 15);
    Check(seat.bets.has_value());
    for (const auto& bet : *seat.bets) {
      Check(static_cast<int>(bet.type) >= 1 && static_cast<int>(bet.type) <= 7);
      Check(bet.times >= 0 && bet.times <= 8191);
    }
    pairs += seat.bets->size();
  }
  Check(2 * hands.size() + 2 * pairs <= size);

  if (const auto counted = OEDecoder::decodeHandBets(bytes)) Check(1 + 2 * counted->size() <= size);
  if (const auto seat = OEDecoder::decodeOEPositionBets(bytes); seat && seat->bets) {
    Check(2 + 2 * seat->bets->size() <= size);
  }
  (void)OEDecoder::decodeOEHandBet(bytes);

  std::int64_t packed = 0;
  std::memcpy(&packed, data, size < sizeof packed ? size : sizeof packed);
  const auto results = OEDecoder::decodeResults(packed);
  Check(results.size() <= OEDecoder::MAX_RESULTS);
  for (const auto result : results) Check(static_cast<int>(result) >= 1 && static_cast<int>(result) <= 7);
  return 0;
}
