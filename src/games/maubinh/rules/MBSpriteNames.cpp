/*
 * Turns one-based result numbers into sprite names through three fixed tables that share one
 * bounds-checked lookup. The tables are positional, so moving an entry changes the number that
 * selects it.
 */
#include "games/maubinh/rules/MBSpriteNames.h"

#include <array>

namespace Orvane::MB::Utils {
namespace {

template <std::size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int index) {
  // The lower bound is tested before the cast, so a negative index cannot turn into a huge
  // unsigned one. With 13 names, 13 reads place 12, while 0 and 14 give the empty name.
  return index >= 1 && static_cast<std::size_t>(index) <= N ? names[static_cast<std::size_t>(index) - 1] : std::string_view();
}

constexpr std::array<std::string_view, 8> kRank{
    "thang", "thua", "hoa", "binh_lung", "sap_ca_3_chi", "sap_ca_lang", "thang_ca_3_chi", "thang_ca_lang",
};
constexpr std::array<std::string_view, 13> kChi{
    "mau_thau", "doi",    "thu",    "sam_co", "sanh",   "thung",   "cu_lu",
    "tu_quy",   "thung_pha_sanh", "sochi1", "sochi2", "sochi3", "sochiat",
};
// Indexes 5 and 6 share one sprite name, so twelve black cards and twelve red cards look the same.
constexpr std::array<std::string_view, 11> kToiTrang{
    "binh_lung",   "rong_cuon",   "sanh_rong",   "13_cay_dong_mau", "12_cay_dong_mau", "12_cay_dong_mau",
    "5_doi_xam",   "luc_phe_bon", "3_cai_thung", "3_cai_sanh",      "mau_binh",
};

}  // namespace

std::string_view MBSpriteNames::ConvertNameSpriteRank(int index) { return Lookup(kRank, index); }
std::string_view MBSpriteNames::ConvertNameSpriteChiMB(int index) { return Lookup(kChi, index); }
std::string_view MBSpriteNames::ConvertNameSpriteToiTrangMB(int index) { return Lookup(kToiTrang, index); }

}  // namespace Orvane::MB::Utils
