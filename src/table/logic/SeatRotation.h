#pragma once

#include <cstddef>
#include <vector>

namespace Orvane::Table {

// The other players of a table as they sit around the own seat: from a list
// in seat order and the own index in it, the players after the own one to
// the end, then those before it. So the seat that plays next after the own
// one comes first. An index outside the list (the own user does not play)
// gives the whole list.
template <class T>
std::vector<T> AfterMySeatThenBefore(const std::vector<T>& bySeat, int myIndex) {
  if (myIndex < 0 || static_cast<std::size_t>(myIndex) >= bySeat.size()) return bySeat;
  std::vector<T> out;
  out.reserve(bySeat.size() - 1);
  for (std::size_t i = static_cast<std::size_t>(myIndex) + 1; i < bySeat.size(); ++i) out.push_back(bySeat[i]);
  for (std::size_t i = 0; i < static_cast<std::size_t>(myIndex); ++i) out.push_back(bySeat[i]);
  return out;
}

}  // namespace Orvane::Table
