#pragma once

#include <string_view>

namespace Orvane::MB::Utils {

// The names of the sprites that show a result, a row type or an instant win.
// An index outside a table gives the empty name, which finds no sprite, so the
// display keeps its previous image.
class MBSpriteNames {
 public:
  // 1 "thang" ... 8 "thang_ca_lang": the result of a row or of a sweep.
  static std::string_view ConvertNameSpriteRank(int index);
  // 1-9 the row types (MBType), 10-13 the row banners "sochi1" ... "sochiat".
  static std::string_view ConvertNameSpriteChiMB(int index);
  // 1 the fouled badge, 2-10 the instant wins (MBToiTrangType), 11 the
  // instant-win marker.
  static std::string_view ConvertNameSpriteToiTrangMB(int index);
};

}  // namespace Orvane::MB::Utils
