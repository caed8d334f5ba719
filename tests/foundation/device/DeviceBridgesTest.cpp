/*
 * Checks the device services as they behave on a desktop, with a substitute phone bridge where one
 * is needed, and the installation identifier against real files. Device information and image
 * picking are singletons, so the fixture resets both before each of its tests and collects log
 * output in a string. Identifier tests call Get twice on one directory to tell a stored value from
 * a newly made one. Picker tests register a callback first, then either run a frame or hand over
 * file paths and look at the answers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/Engine.h"
#include "foundation/device/BrowseImageService.h"
#include "foundation/device/DeviceInfoService.h"
#include "foundation/device/InstallationId.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/util/Util.h"
#include "support/output/TestOutput.h"

namespace Orvane::Device {
namespace {

// Returns a path at which nothing exists: leftovers are deleted, but the directory is not created,
// so callers that write into it must create it first. The process id keeps test processes running
// side by side out of each other's files.
std::filesystem::path FreshDirectory(const std::string& name) {
  std::filesystem::path base = ::Orvane::Testing::OutputDir();
  std::filesystem::path path = base / ("device-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(path);
  return path;
}

class DeviceBridgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log callback captures this fixture, so TearDown has to uninstall the settings before the
    // fixture is destroyed.
    Utils::FoundationSettings::Install(std::make_shared<Utils::PlainSettings>(
        Utils::FoundationConfig{}, [this](std::string_view line) { logs += std::string(line); }));
    // Without the resets, a bridge, data directory or callback set by one test would still be in
    // place for the next.
    DeviceInfoService::ResetSingleton();
    BrowseImageService::ResetSingleton();
  }
  void TearDown() override { Utils::FoundationSettings::Install(nullptr); }
  std::string logs;
};

TEST_F(DeviceBridgesTest, DesktopHasNoSimAndNoCarrier) {
  DeviceInfoService& device = DeviceInfoService::Instance();
  EXPECT_FALSE(device.IsSupportSimCard());
  EXPECT_EQ(device.IMEI(), "");
  EXPECT_EQ(device.SimSerialNumber(), "");
  EXPECT_EQ(device.PhoneNumber(), "");
  EXPECT_EQ(device.GetNetworkOperatorName(), "");
  // The operator code falls back to "0", unlike the text values, which are empty.
  EXPECT_EQ(device.GetNetworkOperatorCode(), "0");
  EXPECT_EQ(device.GetTelco(), Util::TELCO_NONE);
}

TEST_F(DeviceBridgesTest, InstalledBridgeAnswersAndItsOperatorGivesTheCarrier) {
  // The bridge has no carrier method of its own; the service works out the carrier from the
  // operator details given here.
  struct Phone final : IDeviceInfo {
    bool IsSupportSimCard() const override { return true; }
    std::string IMEI() const override { return "356938035643809"; }
    std::string SimSerialNumber() const override { return "8984"; }
    std::string PhoneNumber() const override { return "0912345678"; }
    std::string NetworkOperatorName() const override { return "Viettel"; }
    std::string NetworkOperatorCode() const override { return "45204"; }
  };
  DeviceInfoService::Instance().SetInfo(std::make_unique<Phone>());
  EXPECT_TRUE(DeviceInfoService::Instance().IsSupportSimCard());
  EXPECT_EQ(DeviceInfoService::Instance().GetTelco(), Util::TELCO_VIETTEL);
}

TEST_F(DeviceBridgesTest, InstallationIdIsMadeOnceAndKeptPrivately) {
  const auto dir = FreshDirectory("keep");
  // The directory does not exist yet, so this first call also has to create it. The second call
  // must then read back the same identifier.
  const std::string id = InstallationId::Get(dir);
  EXPECT_TRUE(InstallationId::IsUuid(id)) << id;
  EXPECT_EQ(InstallationId::Get(dir), id);
  struct stat info {};
  ASSERT_EQ(::stat((dir / InstallationId::kFileName).c_str(), &info), 0);
  // The mask removes the file type bits from st_mode. What is left must be read and write for the
  // owner and nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  DeviceInfoService::Instance().SetDataDirectory(dir);
  EXPECT_EQ(DeviceInfoService::Instance().DeviceUniqueId(), id);
  // Checked last, so it covers the direct calls as well as the one through the service.
  EXPECT_EQ(logs.find(id), std::string::npos) << "the identifier is not logged";
}

TEST_F(DeviceBridgesTest, InstallationIdReplacesAFileThatHoldsNoUuid) {
  const auto dir = FreshDirectory("bad");
  std::filesystem::create_directories(dir);
  // An empty line, plain text, and a value that looks like a UUID but has 16 digits in its first
  // group instead of 8, making 44 characters instead of 36.
  for (const char* stored : {"", "not-a-uuid", "0123456789ABCDEF-0123-4567-89ab-0123456789ab"}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Get
    // reads it.
    std::ofstream(dir / InstallationId::kFileName) << stored << '\n';
    const std::string id = InstallationId::Get(dir);
    EXPECT_TRUE(InstallationId::IsUuid(id)) << stored;
    // The same answer again shows that the replacement was written to the file and not just
    // returned.
    EXPECT_EQ(InstallationId::Get(dir), id) << stored;
  }
}

TEST_F(DeviceBridgesTest, InstallationIdStillServesWhenItCannotBeKept) {
  const auto blocker = FreshDirectory("blocked");
  std::filesystem::create_directories(blocker.parent_path());
  // A regular file stands where a parent directory is needed, so creating "sub" fails whatever
  // rights the user has. A permission-based setup would not stop root.
  std::ofstream(blocker) << "a file where the directory should be";
  const std::string id = InstallationId::Get(blocker / "sub");
  EXPECT_TRUE(InstallationId::IsUuid(id));
  EXPECT_NE(logs.find("could not be kept"), std::string::npos);
  std::filesystem::remove(blocker);
}

TEST(InstallationIdTest, UuidsAreVersionFourAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = InstallationId::NewUuid();
    ASSERT_TRUE(InstallationId::IsUuid(id)) << id;
    // Groups of 8, 4 and 4 digits with their dashes put the version digit at index 14 (8 + 1 + 4 +
    // 1) and the variant digit at index 19 (14 + 4 + 1). The variant bits allow only 8, 9, a or b
    // there.
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}

TEST_F(DeviceBridgesTest, DesktopPickerAnswersNothingPickedOnTheNextFrameToTheLatestCallback) {
  Engine::Engine engine;
  std::vector<std::string> calls;
  BrowseImageService& picker = BrowseImageService::Instance();
  picker.BrowseImageFromGallary([&](bool ok, std::shared_ptr<Engine::Texture> t) {
    calls.push_back("first " + std::to_string(ok) + (t ? " picture" : " none"));
  });
  picker.BrowseImageFromGallary([&](bool ok, std::shared_ptr<Engine::Texture> t) {
    calls.push_back("second " + std::to_string(ok) + (t ? " picture" : " none"));
  });
  EXPECT_TRUE(calls.empty()) << "the answer comes later";
  engine.Frame(1.0 / 60);
  // Two requests give two answers, but the second callback has replaced the first and receives
  // both. to_string prints false as 0.
  EXPECT_EQ(calls, (std::vector<std::string>{"second 0 none", "second 0 none"})) << "one call per answer";
}

TEST_F(DeviceBridgesTest, PickedFileIsDecodedAndAnUnreadableOneAnswersFalse) {
  Engine::Engine engine;
  const auto dir = FreshDirectory("pick");
  std::filesystem::create_directories(dir);
  // A PNG signature and header chunk: 3 x 2 pixels (the headless device reads only the size).
  const unsigned char png[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                               0,    0,    0,    3,    0,    0,    0,    2,    8, 6, 0, 0,  0,   0,   0,   0, 0};
  // write takes an explicit length because the data contains zero bytes, which would end a C
  // string early.
  std::ofstream(dir / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  std::ofstream(dir / "b.png", std::ios::binary) << "not a picture";

  struct Answer {
    bool ok;
    int width;
  };
  std::vector<Answer> answers;
  BrowseImageService& picker = BrowseImageService::Instance();
  picker.BrowseImageFromGallary([&](bool ok, std::shared_ptr<Engine::Texture> t) {
    // A width of -1 marks an answer without a texture, so it cannot be mistaken for a real size.
    answers.push_back({ok, t ? t->Width() : -1});
  });
  picker.GetImage((dir / "a.png").string());
  picker.GetImage((dir / "b.png").string());
  picker.GetImage((dir / "missing.png").string());
  // GetImage answers before it returns, so no frame is run here. That also keeps the desktop
  // picker's own "nothing picked" answer out of the list, leaving exactly four. The callback stays
  // registered after each answer, and an empty path counts as a failure.
  picker.GetImage("");
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].width, 3);
  for (std::size_t i = 1; i < answers.size(); ++i) {
    EXPECT_FALSE(answers[i].ok) << i;
    EXPECT_EQ(answers[i].width, -1) << i;
  }
}

}  // namespace
}  // namespace Orvane::Device
