/*
 * Checks the money, name and network conversions, the password and carrier lookups, the web
 * addresses, the date texts, the reader for packaged key files and the singleton that is built on
 * first use. Most tests walk a table of inputs and expected results; refused input gives empty
 * text, "0" or no value, depending on the function. Some state outlives a single test, so the time
 * zone is restored, the file tests use a folder named after the test, and the singleton tests
 * reset the shared object first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "TestSettings.h"
#include "foundation/util/BaseSingleton.h"
#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "foundation/util/Url.h"
#include "foundation/util/Util.h"
#include "foundation/util/Utility.h"
#include "support/output/TestOutput.h"

namespace Orvane::Util {
namespace {

using Utils::FormatArg;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// FormatArg lets one table mix numbers, text, booleans and null, which the converters must all
// accept.
struct MoneyCase {
  FormatArg value;
  const char* expected;
};

// Takes the converter as a plain function pointer, so one loop serves every converter with this
// signature. The name is used only in the failure label.
void CheckMoney(std::string (*convert)(const FormatArg&), const char* name,
                std::initializer_list<MoneyCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(convert(c.value), c.expected) << name << "(" << Utils::ToText(c.value) << ")";
  }
}

// The short form starts at 10,000,000: the value is divided by a million and shown with up to two
// decimals, so 12345678 becomes 12.35M. The comparison is signed, so no negative amount reaches
// it.
TEST(ConvertTest, FormatMoney) {
  struct Case {
    std::int64_t value;
    const char* expected;
  };
  for (const auto& c : std::initializer_list<Case>{
           {0, "00"},  // no special case for 0: two digits
           {5, "05"},
           {9, "09"},
           {10, "10"},
           {999, "999"},
           {1000, "1,000"},
           {1500000, "1,500,000"},
           {9999999, "9,999,999"},
           {10000000, "10M"},
           {10005000, "10.01M"},  // 10.005 rounds half away from zero
           {12345678, "12.35M"},
           {-5, "-05"},
           {-10000000, "-10,000,000"},  // negatives always take the whole form
           {kMax, "9223372000000M"},    // a single-precision quotient keeps 7 digits
       }) {
    // Both functions must give the same text for every row.
    EXPECT_EQ(Convert::FormatMoney(c.value), c.expected) << c.value;
    EXPECT_EQ(Utils::Utility::FormatMoney(c.value), c.expected) << c.value;
  }
}

// Amounts stay whole below 10,000, use K from there and M from 1,000,000. The unit is chosen
// before rounding, so 999999 becomes 999.999 and then "1000K", not "1M". An argument counts only
// if its text parses as an int64; everything else, such as the largest uint64, gives "0". Zero
// itself also gives "0", while 5 is padded to "05".
TEST(ConvertTest, ConvertShortcutMoney) {
  CheckMoney(Convert::ConvertShortcutMoney, "ConvertShortcutMoney",
             {
                 {0, "0"},
                 {5, "05"},
                 {9999, "9,999"},
                 {10000, "10K"},
                 {12500, "12.5K"},
                 {999999, "1000K"},  // 999.999 rounds to two decimals
                 {1000000, "1M"},
                 {1500000, "1.5M"},
                 {-5000, "-5,000"},
                 {-50000, "-50,000"},
                 {"25000", "25K"},
                 {" 42 ", "42"},
                 {1500.0, "1,500"},  // the text "1500" parses
                 {1500.5, "0"},      // "1500.5" does not
                 {"1,000", "0"},
                 {"abc", "0"},
                 {true, "0"},
                 {nullptr, "0"},
                 {std::numeric_limits<std::uint64_t>::max(), "0"},
             });
}

// Here the thresholds apply to the magnitude, so negative amounts are shortened too: -2500 gives
// "-2.5K". Shortening starts at 1,000 rather than 10,000.
TEST(ConvertTest, ConvertShortcutM_Money) {
  CheckMoney(Convert::ConvertShortcutM_Money, "ConvertShortcutM_Money",
             {
                 {0, "0"},
                 {100, "100"},
                 {999, "999"},
                 {-999, "-999"},
                 {1000, "1K"},
                 {1005, "1.01K"},
                 {2000, "2K"},
                 {5000, "5K"},
                 {-1000, "-1K"},
                 {-2500, "-2.5K"},
                 {-999999, "-1000K"},
                 {1000000, "1M"},
                 {1234567, "1.23M"},
                 {-1000000, "-1M"},
                 {"x", "0"},
             });
}

// The first converter keeps the whole form up to 9,999,999 and then goes straight to M, with no K
// step.
TEST(ConvertTest, TaiXiuTexts) {
  CheckMoney(Convert::ConvertShortcutMoneyTaiXiu, "ConvertShortcutMoneyTaiXiu",
             {
                 {0, "0"},
                 {7, "07"},
                 {9999999, "9,999,999"},
                 {10000000, "10M"},
                 {25500000, "25.5M"},
                 {-20000000, "-20,000,000"},
                 {"?", "0"},
             });
  // This one is shortened from 1,000 upwards, but only for positive counts: 1500 gives "1.5K" and
  // -1500 stays "-1,500".
  CheckMoney(Convert::ConvertPeopleTX, "ConvertPeopleTX",
             {
                 {0, "0"},
                 {5, "05"},
                 {999, "999"},
                 {1000, "1K"},
                 {1500, "1.5K"},
                 {999999, "1000K"},
                 {1500000, "1.5M"},
                 {-1500, "-1,500"},
             });
}

// Gives the number and its unit as separate texts. A shortened number has exactly two decimals, so
// 2500 gives "2.50" and "K". Without a unit the digits are ungrouped, as in "-5000".
TEST(ConvertTest, ConvertMoneyAndShortCut) {
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(Convert::ConvertMoneyAndShortCut(0), (Pair{"0", ""}));
  EXPECT_EQ(Convert::ConvertMoneyAndShortCut("x"), (Pair{"0", ""}));
  EXPECT_EQ(Convert::ConvertMoneyAndShortCut(999), (Pair{"999", ""}));
  EXPECT_EQ(Convert::ConvertMoneyAndShortCut(-5000), (Pair{"-5000", ""}));
  EXPECT_EQ(Convert::ConvertMoneyAndShortCut(1000), (Pair{"1.00", "K"}));
  EXPECT_EQ(Convert::ConvertMoneyAndShortCut(2500), (Pair{"2.50", "K"}));
  EXPECT_EQ(Convert::ConvertMoneyAndShortCut(1500000), (Pair{"1.50", "M"}));
}

// The limit counts code points, not bytes; a cut at ten bytes could split a Vietnamese letter or
// an emoji. Ten are kept as they are, and an eleventh brings the dots, so the result can be longer
// than the input: "0123456789A" goes from 11 characters to 13.
TEST(ConvertTest, ConvertNamePlayerCutsAfterTenCharacters) {
  struct Case {
    const char* name;
    const char* expected;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"", ""},
           {"Lan", "Lan"},
           {"0123456789", "0123456789"},
           {"0123456789A", "0123456789..."},
           // "Nguyễn Văn" is ten code points and more bytes.
           {"Nguy\xE1\xBB\x85n V\xC4\x83n", "Nguy\xE1\xBB\x85n V\xC4\x83n"},
           {"Nguy\xE1\xBB\x85n V\xC4\x83n A", "Nguy\xE1\xBB\x85n V\xC4\x83n..."},
           // "Trần Thị Thu Hà" keeps "Trần Thị T".
           {"Tr\xE1\xBA\xA7n Th\xE1\xBB\x8B Thu H\xC3\xA0", "Tr\xE1\xBA\xA7n Th\xE1\xBB\x8B T..."},
           {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
            "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80!",
            "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
            "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80..."},
       }) {
    EXPECT_EQ(Convert::ConvertNamePlayer(c.name), c.expected) << c.name;
  }
}

TEST(ConvertTest, ConvertDataType) {
  using Utils::ENetworkDataType;
  using Utils::ENetworkReachability;
  EXPECT_EQ(Convert::ConvertDataType(ENetworkReachability::NotReachable), ENetworkDataType::None);
  EXPECT_EQ(Convert::ConvertDataType(ENetworkReachability::ReachableViaCarrierDataNetwork),
            ENetworkDataType::MobileData);
  EXPECT_EQ(Convert::ConvertDataType(ENetworkReachability::ReachableViaLocalAreaNetwork),
            ENetworkDataType::Cable);
  // Pins the numbers behind the names, so renumbering the enum shows up here.
  EXPECT_EQ(static_cast<int>(ENetworkDataType::None), -1);
  EXPECT_EQ(static_cast<int>(ENetworkDataType::MobileData), 3);
}

TEST(UtilTest, WeakPasswords) {
  // Adding or removing a password means changing this total and the count of distinct entries
  // below.
  EXPECT_EQ(ezPassword.size(), 55u);
  EXPECT_EQ(std::set<std::string_view>(ezPassword.begin(), ezPassword.end()).size(), 54u);  // one twice
  // The lookup matches the whole text exactly, so another letter case or a trailing space makes a
  // password pass as not listed.
  EXPECT_TRUE(CheckEZPassword("123456"));
  EXPECT_TRUE(CheckEZPassword("qwerty"));
  EXPECT_FALSE(CheckEZPassword("Qwerty"));  // letter case counts
  EXPECT_FALSE(CheckEZPassword("qwerty "));
  EXPECT_FALSE(CheckEZPassword(""));
  EXPECT_FALSE(CheckEZPassword("x7#Lq9!v"));
}

TEST(UtilTest, Carriers) {
  EXPECT_EQ(GetTelcoFromNetworkCode("45204"), TELCO_VIETTEL);
  EXPECT_EQ(GetTelcoFromNetworkCode("45201"), TELCO_MOBIFONE);
  EXPECT_EQ(GetTelcoFromNetworkCode("45202"), TELCO_VINAPHONE);
  // A code that is well formed but not in the lookup gives the same answer as empty text.
  EXPECT_EQ(GetTelcoFromNetworkCode("45205"), TELCO_NONE);
  EXPECT_EQ(GetTelcoFromNetworkCode(""), TELCO_NONE);
  EXPECT_EQ(CarrierName(TELCO_VIETTEL), "Viettel");
  EXPECT_EQ(CarrierName(TELCO_MOBIFONE), "Mobifone");
  EXPECT_EQ(CarrierName(TELCO_VINAPHONE), "Vinaphone");
  EXPECT_EQ(CarrierName(TELCO_NONE), "");

  struct Case {
    const char* number;
    const char* key;
  };
  // A leading 0, 84, +84 and +0 are all accepted, so 0881234567 and +84881234567 give the same
  // key. After that come a two-digit prefix or an older three-digit one starting with 1, then
  // seven digits: 0 88 1234567 and 0 123 1234567. Any other length, a trailing blank, an unlisted
  // prefix or a repeated country code gives empty text.
  for (const auto& c : std::initializer_list<Case>{
           {"0881234567", "3"},
           {"+84881234567", "3"},
           {"84911234567", "3"},
           {"01231234567", "3"},
           {"+0881234567", "3"},
           {"0861234567", "1"},
           {"0971234567", "1"},
           {"01651234567", "1"},
           {"0891234567", "2"},
           {"0901234567", "2"},
           {"01281234567", "2"},
           {"0921234567", "Vietnamobile"},
           {"01861234567", "Vietnamobile"},
           {"0991234567", "GTel"},
           {"01991234567", "GTel"},
           {"088123456", ""},    // one digit short
           {"08812345678", ""},  // one digit long
           {"0881234567 ", ""},
           {"0001234567", ""},
           {"0851234567", ""},
           {"1881234567", ""},
           {"", ""},
           {"+84+881234567", ""},
       }) {
    EXPECT_EQ(GetTelcoFromPhoneNumber(c.number), c.key) << c.number;
  }
  // A very long input must be refused as well; a matcher that recursed for each character could
  // exhaust the stack here.
  EXPECT_EQ(GetTelcoFromPhoneNumber(std::string(100000, '9')), "");
}

TEST(UtilTest, GetUrlAvatarAcceptsOnlyWebAddresses) {
  Testing::ScopedTestSettings settings;
  // The expected picture addresses show this host in normalised form, in lower case and without
  // the default port 80.
  settings->config.httpUrl = "http://Avatar.Example.COM:80";
  settings->config.socialPictureHost = "https://graph.example.net";
  struct Case {
    const char* url;
    const char* id;
    const char* expected;
  };
  // An id of digits other than "0" wins over the url and gives the social picture address.
  // Otherwise a url with a scheme is kept only if it is a well-formed http or https address. A url
  // without a scheme is taken as a picture name: it is percent-encoded, so the slashes in "../../x
  // y" become %2F and cannot change the folder, and then "256.jpg" is added. "12a" is not all
  // digits, so it falls through to the url.
  for (const auto& c : std::initializer_list<Case>{
           {"", "", ""},
           {"", "0", ""},
           {"anything", "12345", "https://graph.example.net/12345/picture?type=square&width=256&height=256"},
           {"", "12345", "https://graph.example.net/12345/picture?type=square&width=256&height=256"},
           {"https://cdn.example.com/a.png", "0", "https://cdn.example.com/a.png"},
           {"HTTP://cdn.example.com/A.png", "", "HTTP://cdn.example.com/A.png"},  // returned unchanged
           {"file:///etc/passwd", "", ""},
           {"javascript:alert(1)", "", ""},
           {"ftp://host/a.png", "0", ""},
           {"http://a b/x.png", "", ""},
           {"http:///nohost", "", ""},
           {"abc_1", "", "http://avatar.example.com/uzq/u/abc_1256.jpg"},
           {"../../x y", "", "http://avatar.example.com/uzq/u/..%2F..%2Fx%20y256.jpg"},
           {"name", "12a", "http://avatar.example.com/uzq/u/name256.jpg"},  // not a social id
           {"", "12a", ""},
           {"", "1/../../admin", ""},
       }) {
    EXPECT_EQ(GetUrlAvatar(c.url, c.id), c.expected) << c.url << " / " << c.id;
  }
}

TEST(UrlTest, Helpers) {
  // Each byte outside the unreserved set is encoded on its own, so the two-byte letter gives
  // %C3%BC, while - . _ ~ stay as they are.
  EXPECT_EQ(Utils::Url::PercentEncode("a b/\xC3\xBC-._~"), "a%20b%2F%C3%BC-._~");
  // A scheme must begin with a letter, may contain a plus sign and needs its colon.
  EXPECT_TRUE(Utils::Url::HasScheme("svn+ssh://x"));
  EXPECT_FALSE(Utils::Url::HasScheme("1http://x"));
  EXPECT_FALSE(Utils::Url::HasScheme("name_without_colon"));
  struct Case {
    const char* url;
    std::optional<std::string> normalised;
  };
  // Scheme and host are put in lower case, the scheme's default port is dropped and an empty path
  // becomes "/"; user, path and query keep their letter case. Colons inside the brackets of an
  // IPv6 host must not be taken for the port separator. A port that is not a number, missing
  // slashes, another scheme or a control character gives no value.
  for (const auto& c : std::initializer_list<Case>{
           {"HTTPS://Host.Example:443/Path?Q=1", "https://host.example/Path?Q=1"},
           {"http://host:8080", "http://host:8080/"},
           {"http://host:80?x", "http://host/?x"},
           {"https://user@Host/p", "https://user@host/p"},
           {"http://[::1]:8000/x", "http://[::1]:8000/x"},
           {"http://host:port/", std::nullopt},
           {"http:/host", std::nullopt},
           {"mailto:a@b", std::nullopt},
           {"http://ho\tst/", std::nullopt},
       }) {
    EXPECT_EQ(Utils::Url::NormalizeHttpUrl(c.url), c.normalised) << c.url;
  }
}

// Any negative number counts as null, not just -1, while 0 is a real value.
TEST(UtilityTest, NullIntegersAreNegative) {
  EXPECT_TRUE(Utils::Utility::isNullInteger(-1));
  EXPECT_TRUE(Utils::Utility::isNullInteger(std::numeric_limits<std::int32_t>::min()));
  EXPECT_FALSE(Utils::Utility::isNullInteger(0));
  EXPECT_FALSE(Utils::Utility::isNullInteger(7));
}

// The time is in milliseconds since 1970 and the offset in seconds.
TEST(UtilityTest, DateTexts) {
  struct Case {
    std::int64_t millis;
    std::int64_t offset;
    const char* expected;
  };
  // Partial seconds round down, also before 1970: -1 ms is 23:59:59 of the day before, where
  // cutting towards zero would give midnight. The year 2000 is a leap year although it divides by
  // 100. Only years 1 to 9999 are written, and the limit applies after the offset: the last valid
  // millisecond becomes empty text once an hour is added.
  for (const auto& c : std::initializer_list<Case>{
           {0, 0, "01/01/1970 00:00:00"},
           {0, 7 * 3600, "01/01/1970 07:00:00"},
           {-1, 0, "31/12/1969 23:59:59"},
           {1700000000123, 7 * 3600, "15/11/2023 05:13:20"},
           {951782400000, 0, "29/02/2000 00:00:00"},
           {951868799999, 0, "29/02/2000 23:59:59"},
           {-62135596800000, 0, "01/01/0001 00:00:00"},
           {253402300799999, 0, "31/12/9999 23:59:59"},
           {253402300800000, 0, ""},
           {std::numeric_limits<std::int64_t>::min(), 0, ""},
           {253402300799999, 3600, ""},  // past the year 9999 once local
       }) {
    EXPECT_EQ(Utils::Utility::FormatDateTime(c.millis, c.offset), c.expected) << c.millis;
  }
}

TEST(UtilityTest, CrateDateUTCUsesTheLocalTimeZone) {
  const char* saved = std::getenv("TZ");
  // Copied at once, because the setenv call below may invalidate the pointer from getenv.
  const std::string previous = saved ? saved : "";
  // In this POSIX form the sign is reversed, so minus seven means ahead of UTC.
  setenv("TZ", "ICT-7", 1);  // seven hours east of UTC, no tz database needed
  // Makes the C library read the changed variable again.
  tzset();
  EXPECT_EQ(Utils::Utility::CrateDateUTC(1700000000123), "15/11/2023 05:13:20");
  EXPECT_EQ(CrateDateUTC(0), "01/01/1970 07:00:00");
  EXPECT_EQ(CrateDateUTC(kMax), "");
  // An unset TZ and an empty one can mean different zones, so a variable that was missing is
  // removed again, not set to empty text.
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

class ReadDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so two tests of this fixture do not share files.
    root = ::Orvane::Testing::OutputDir() /
           ("read_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that stopped before TearDown may have left; an old cached copy would be
    // read instead of the new asset.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "assets");
    std::filesystem::create_directories(root / "cache");
    settings->pathAssets = (root / "assets").string();
    settings->pathCache = (root / "cache").string();
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  void WriteAsset(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // reader opens it. Binary mode keeps the line endings as written.
    std::ofstream(root / "assets" / name, std::ios::binary) << text;
  }

  Testing::ScopedTestSettings settings;
  std::filesystem::path root;
};

TEST_F(ReadDataTest, FindsTheKeyAfterCopyingThePackagedFile) {
  // Mixes three line endings, and a lone carriage return must end a line too, or B would not be
  // found. The line that has the key but no separator is skipped, and the first full match wins
  // over the later "second".
  WriteAsset("inject.txt", "A=1\r\nPTE_TRACK_ID\nPTE_TRACK_ID=abc=def\nPTE_TRACK_ID=second\rB=2");
  EXPECT_EQ(ReadData::GetTrackId(), "abc");  // the piece between the first two separators
  EXPECT_TRUE(std::filesystem::exists(root / "cache" / "inject.txt"));
  EXPECT_EQ(ReadData::ReadDataWithKey("inject.txt", "=", "B"), "2");
  EXPECT_EQ(ReadData::ReadDataWithKey("inject.txt", "=", "C"), std::nullopt);
  // An empty separator finds nothing, even for a key that is in the file.
  EXPECT_EQ(ReadData::ReadDataWithKey("inject.txt", "", "A"), std::nullopt);

  // The copy is made once; later reads use it.
  WriteAsset("inject.txt", "PTE_TRACK_ID=changed");
  EXPECT_EQ(ReadData::GetTrackId(), "abc");
}

// Only a bare file name is accepted; an empty name or one with a folder part, relative or
// absolute, gives no value.
TEST_F(ReadDataTest, RefusesPathsAndMissingFiles) {
  WriteAsset("inject.txt", "K=v");
  EXPECT_EQ(ReadData::ReadDataWithKey("missing.txt", "=", "K"), std::nullopt);
  for (const char* name : {"../inject.txt", "assets/inject.txt", "..", "", "/etc/passwd"}) {
    EXPECT_EQ(ReadData::ReadDataWithKey(name, "=", "K"), std::nullopt) << name;
  }
  // Seen from the cache folder, "../inject.txt" would be this path, so its absence shows that
  // nothing was copied outside the cache.
  EXPECT_FALSE(std::filesystem::exists(root / "inject.txt"));
  // The plain name still works, so the refusals above were due to the names and not to a missing
  // asset.
  EXPECT_EQ(ReadData::ReadDataWithKey("inject.txt", "=", "K"), "v");
}

// A singleton that counts its initialisations.
class Counted : public BaseSingleton<Counted> {
 public:
  // Static, so the count carries over from one object to the next; each test sets it back to zero.
  inline static int inits = 0;
  int value = 0;
  Counted* seenDuringInit = nullptr;

 protected:
  // Calls Instance() while the object is still being set up, so the base must neither lock itself
  // out nor start building a second object.
  void Init() override {
    ++inits;
    seenDuringInit = &Instance();  // a use from inside Init gets this object
  }
};

TEST(BaseSingletonTest, CreatesOnceAndAfreshAfterReset) {
  // An earlier test may have left an object behind, so the reset comes before the count is
  // cleared.
  Counted::ResetSingleton();
  Counted::inits = 0;
  Counted& first = Counted::Instance();
  EXPECT_EQ(&Counted::Instance(), &first);
  EXPECT_EQ(Counted::inits, 1);
  EXPECT_EQ(first.seenDuringInit, &first);
  first.value = 7;

  Counted::ResetSingleton();
  EXPECT_FALSE(Counted::HasInstance());
  Counted& second = Counted::Instance();
  // The addresses can be compared because the first object still exists; if it were freed, the new
  // one could land in the same place.
  EXPECT_NE(&second, &first);
  EXPECT_EQ(Counted::inits, 2);
  EXPECT_EQ(second.value, 0);
  EXPECT_EQ(first.value, 7);  // the old object is not told and stays usable
}

// Eight threads compete for the first use; one must build the object and all must receive that
// same one.
TEST(BaseSingletonTest, ConcurrentFirstUseBuildsOneObject) {
  Counted::ResetSingleton();
  Counted::inits = 0;
  std::vector<std::thread> threads;
  // Sized in advance so that each thread writes its own slot; appending from several threads would
  // need a lock.
  std::vector<Counted*> seen(8);
  // The index is captured by value, since the loop variable changes while the threads start.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Counted::Instance(); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Counted::inits, 1);
  for (Counted* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
}  // namespace Orvane::Util
