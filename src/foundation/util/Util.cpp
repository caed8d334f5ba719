/*
 * Answers small lookups for the screens: carriers, weak passwords, picture addresses and values
 * from a key-value file. The carrier and password functions depend only on their argument and
 * fixed tables. GetUrlAvatar and ReadDataWithKey also take hosts or directories from the current
 * FoundationSettings and log a warning for most inputs they refuse. ReadDataWithKey also leaves a
 * copy of the file in the cache directory, which later calls then read.
 */
#include "foundation/util/Util.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "foundation/logging/Logger.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/util/Url.h"
#include "foundation/util/Utility.h"

namespace Orvane::Util {

// The size is stated here and in the header, so adding an entry means changing both. Too many
// entries would not compile, while too few would leave empty views at the end.
const std::array<std::string_view, 55> ezPassword = {
    "123456",   "1234567",    "12345678", "123456789", "1234567890", "111111",   "000000",   "222222",
    "333333",   "444444",     "555555",   "666666",    "777777",     "888888",   "999999",   "654321",
    "123123",   "112233",     "121212",   "123321",    "696969",     "147258",   "159753",   "qwerty",
    "qwertyui", "qwertyuiop", "asdfgh",   "asdfghjkl", "zxcvbnm",    "1qaz2wsx", "qwe123",   "abc123",
    "password", "password1",  "iloveyou", "princess",  "sunshine",   "monkey",   "dragon",   "football",
    "baseball", "master",     "shadow",   "letmein",   "welcome",    "trustno1", "superman", "michael",
    "jessica",  "charlie",    "jordan",   "hello",     "admin",      "abc",      "123456",
};

// The views point at string literals, so they stay valid for the whole run.
std::string_view CarrierName(int carrier) {
  switch (carrier) {
    case TELCO_VIETTEL:
      return "Viettel";
    case TELCO_MOBIFONE:
      return "Mobifone";
    case TELCO_VINAPHONE:
      return "Vinaphone";
    default:
      return "";
  }
}

bool CheckEZPassword(std::string_view pas) {
  // An empty text is not reported as weak, so a caller that requires a password has to test for
  // emptiness separately.
  if (pas.empty()) return false;
  return std::find(ezPassword.begin(), ezPassword.end(), pas) != ezPassword.end();
}

// A numeric social id wins over `url`: once it is found, the function returns from that branch
// even if the address cannot be built. Only an id that is absent, "0" or not numeric lets `url` be
// used.
std::string GetUrlAvatar(std::string_view url, std::string_view fbID) {
  const bool claimsId = !fbID.empty() && fbID != "0";
  if (url.empty() && !claimsId) return "";
  if (claimsId) {
    if (Utils::Url::IsAllDigits(fbID)) {
      const std::string host = Utils::FoundationSettings::Current()->SocialPictureHost();
      auto address = Utils::Url::NormalizeHttpUrl(host + "/" + std::string(fbID) +
                                                  "/picture?type=square&width=256&height=256");
      if (!address) Logger::LogWarning("GetUrlAvatar: the social picture host is not an http(s) address");
      return address.value_or("");
    }
    Logger::LogWarning("GetUrlAvatar: a social id that is not a number is ignored");
    if (url.empty()) return "";
  }
  if (Utils::Url::HasScheme(url)) {
    // The normalised form serves only as a test here; the caller's own spelling is returned.
    if (Utils::Url::NormalizeHttpUrl(url)) return std::string(url);
    Logger::LogWarning("GetUrlAvatar: an avatar address that is not http(s) is ignored");
    return "";
  }
  const std::string base = Utils::FoundationSettings::Current()->HttpUrl();
  // The suffix follows the name without a separator, so the name abc ends as abc256.jpg. Encoding
  // the name keeps characters such as "?" from changing the structure of the address.
  auto address = Utils::Url::NormalizeHttpUrl(base + "/uzq/u/" + Utils::Url::PercentEncode(url) + "256.jpg");
  if (!address) Logger::LogWarning("GetUrlAvatar: the web server address is not an http(s) address");
  return address.value_or("");
}

int GetTelcoFromNetworkCode(std::string_view code) {
  if (code == "45204") return TELCO_VIETTEL;
  if (code == "45201") return TELCO_MOBIFONE;
  if (code == "45202") return TELCO_VINAPHONE;
  return TELCO_NONE;
}

std::string GetTelcoFromPhoneNumber(std::string_view phoneNumber) {
  // The numbers "^\+?(84|0)(<prefix>\d{7})$" of each carrier, tested in this
  // order: an optional "+", the country code 84 or a leading 0, then one of
  // the carrier's prefixes and seven digits.
  struct Carrier {
    const char* key;
    std::initializer_list<std::string_view> prefixes;
  };
  // The first three keys are the TELCO numbers written as text; the last two carriers have no such
  // constant, which is why the result is a string.
  static const Carrier carriers[] = {
      {"3", {"88", "91", "94", "123", "124", "125", "127", "129"}},
      {"1", {"86", "96", "97", "98", "160", "161", "162", "163", "164", "165", "166", "167", "168", "169"}},
      {"2", {"89", "90", "93", "120", "121", "122", "126", "128"}},
      {"Vietnamobile", {"92", "186", "188"}},
      {"GTel", {"99", "199"}},
  };
  std::string_view rest = phoneNumber;
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  // substr clamps its length, so texts shorter than two characters simply fail the comparison.
  // After this step "+84912345678" and "0912345678" both leave "912345678".
  if (rest.substr(0, 2) == "84") {
    rest.remove_prefix(2);
  } else if (rest.substr(0, 1) == "0") {
    rest.remove_prefix(1);
  } else {
    return "";
  }
  if (!Utils::Url::IsAllDigits(rest)) return "";
  for (const auto& carrier : carriers) {
    for (std::string_view prefix : carrier.prefixes) {
      // The length must match exactly, so a two-digit prefix fits only nine remaining digits and a
      // three-digit one only ten. "912345678" has 2 + 7 digits and starts with "91", which gives
      // "3"; "1234567890" has 3 + 7 and matches "123".
      if (rest.size() == prefix.size() + 7 && rest.substr(0, prefix.size()) == prefix) return carrier.key;
    }
  }
  return "";
}

std::string CrateDateUTC(std::int64_t millis) {
  return Utils::Utility::CrateDateUTC(millis);
}

namespace ReadData {
namespace {

bool IsPlainFileName(std::string_view name) {
  // The name is joined to two directories, so separators and the dot names are refused to keep the
  // path inside them. The length 3 is passed explicitly because the set contains a NUL, which
  // would otherwise end the literal early.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

std::optional<std::string> ReadDataWithKey(std::string_view fileName, std::string_view separation,
                                           std::string_view key) {
  namespace fs = std::filesystem;
  if (!IsPlainFileName(fileName)) {
    Logger::LogWarning("ReadDataWithKey: \"{0}\" is not a plain file name", {fileName});
    return std::nullopt;
  }
  // An empty separator would be found at position 0 of each line, leaving no key to compare.
  if (separation.empty()) return std::nullopt;
  const auto settings = Utils::FoundationSettings::Current();
  const fs::path target = fs::path(settings->PathCache()) / fs::path(std::string(fileName));
  std::error_code error;
  // The packaged file is consulted only while the cache has no copy. A changed packaged file
  // therefore has no effect until the cached one is removed.
  if (!fs::exists(target, error)) {
    const fs::path packaged = fs::path(settings->PathAssets()) / fs::path(std::string(fileName));
    fs::copy_file(packaged, target, error);
    if (error) {
      Logger::LogWarning("ReadDataWithKey: cannot copy {0} to {1}: {2}",
                         {packaged.string(), target.string(), error.message()});
      return std::nullopt;
    }
  }
  // Binary mode hands over line endings untouched; the loop below splits "\n", "\r" and "\r\n"
  // itself.
  std::ifstream file(target, std::ios::binary);
  if (!file) {
    Logger::LogWarning("ReadDataWithKey: cannot read {0}", {target.string()});
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << file.rdbuf();
  const std::string text = buffer.str();
  std::size_t start = 0;
  // `start` may equal text.size() for an empty file or after a final line break. That pass sees
  // one empty line and then leaves through the break.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    const std::size_t first = line.find(separation);
    if (first != std::string_view::npos && line.substr(0, first) == key) {
      const std::string_view rest = line.substr(first + separation.size());
      // With "=" as separator, the line "a=b=c" gives "b" for key "a". Without a second separator,
      // find returns npos and substr takes the rest of the line. The result is copied because the
      // view points into the local `text`.
      return std::string(rest.substr(0, rest.find(separation)));
    }
    if (end >= text.size()) break;
    // "\r\n" is stepped over as one line end, so it does not produce an extra empty line.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return std::nullopt;
}

// The file is read again on each call; nothing is remembered in memory.
std::optional<std::string> GetTrackId() {
  return ReadDataWithKey("inject.txt", "=", "PTE_TRACK_ID");
}

}  // namespace ReadData
}  // namespace Orvane::Util
