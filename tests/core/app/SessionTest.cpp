// The saved login and options: secrets sealed at rest, the record's
// operations, and what the log may show.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <future>

#include "core/app/AppSession.h"
#include "core/app/SecretBox.h"
#include "core/shell/AppScenes.h"
#include "foundation/storage/CacheHandler.h"
#include "support/CoreTestSupport.h"

namespace Orvane {
namespace {

using Core::SecretBox;

TEST(SessionTest, SecretsOpenOnlyWithTheirInstallationKey) {
  const auto dir = Testing::FreshFolder("secrets");
  SecretBox box(dir / "key.bin");
  auto sealed = box.Seal("p@ss word");
  ASSERT_TRUE(sealed.has_value());
  EXPECT_TRUE(sealed->starts_with("enc1:"));
  EXPECT_EQ(sealed->find("p@ss"), std::string::npos);
  EXPECT_NE(box.Seal("p@ss word"), sealed);  // a fresh nonce every time
  EXPECT_EQ(box.Open(*sealed), "p@ss word");

  struct stat info {};
  ASSERT_EQ(::stat((dir / "key.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_EQ(info.st_size, 32);

  SecretBox sameKey(dir / "key.bin");
  EXPECT_EQ(sameKey.Open(*sealed), "p@ss word");
  SecretBox otherKey(dir / "other.bin");
  EXPECT_FALSE(otherKey.Open(*sealed).has_value());

  // A character in the middle of the Base64 text carries six bits of the
  // ciphertext (the last ones may carry padding only).
  std::string tampered = *sealed;
  char& c = tampered[tampered.size() / 2];
  c = c == 'A' ? 'Q' : 'A';
  EXPECT_FALSE(box.Open(tampered).has_value());
  EXPECT_FALSE(box.Open("enc1:AAAA").has_value());
  EXPECT_FALSE(box.Open("plain").has_value());
}

class SavedLoginTest : public ::testing::Test {
 protected:
  void SetUp() override { AppSessionLogin::SetKeyFile(Testing::FreshFolder("login") / "key.bin"); }
  void TearDown() override { AppSessionLogin::SetKeyFile({}); }
};

TEST_F(SavedLoginTest, SavesKeepTheOtherIdentityAndClearKeepsTheFormFields) {
  AppSessionLogin login;
  EXPECT_FALSE(login.HasSavedLogin());
  login.SaveFbLoginInfo("77", "tok");
  login.SaveRegisterForm("bob", "pw", "0900");
  EXPECT_TRUE(login.HasSavedLogin());
  EXPECT_EQ(login.FbId, "77");  // a registration after a social login keeps it
  EXPECT_EQ(login.GetToken(), "tok");
  EXPECT_EQ(login.GetPassword(), "pw");
  EXPECT_NE(login.Password, "pw");

  login.SaveLoginInfo("bob", "pw2");
  EXPECT_EQ(login.FbId, "");
  EXPECT_EQ(login.GetToken(), "");

  login.SaveFbLoginInfo("77", "tok");
  login.Clear();
  EXPECT_FALSE(login.HasSavedLogin());
  EXPECT_EQ(login.FbId, "");
  EXPECT_EQ(login.GetToken(), "");
  EXPECT_EQ(login.Phone, "");
  EXPECT_EQ(login.Username, "bob");  // offered again by the login form
  EXPECT_EQ(login.GetPassword(), "pw2");
}

TEST_F(SavedLoginTest, TheLogFormLeavesOutPasswordAndToken) {
  AppSessionLogin login;
  login.SaveLoginInfo("bob", "hunter2");
  login.SaveFbLoginInfo("77", "social-token");
  const std::string text = login.ToLogText();
  EXPECT_NE(text.find("\"Username\":\"bob\""), std::string::npos);
  EXPECT_EQ(text.find("Password"), std::string::npos);
  EXPECT_EQ(text.find("Token"), std::string::npos);
  EXPECT_EQ(text.find("enc1:"), std::string::npos);
}

TEST(SessionStartTest, MissingOrForeignRecordsGiveEmptyLoginAndDefaultOptions) {
  Testing::AppHarness app(TestServer::HallService::LocalPlay(), "session-start");
  AppSession::RegisterCacheRecords();
  auto& cache = Utils::CacheHandler::Instance();
  std::promise<bool> loaded;
  cache.LoadFile([&](bool ok) { loaded.set_value(ok); });
  loaded.get_future().get();
  // A record of the other type under the login key counts as none.
  EXPECT_FALSE(cache.SetObject(AppSession::kLoginKey, std::make_shared<AppGameOption>()).ok);
  AppSession::Instance().Start(true);
  ASSERT_NE(AppSession::Login(), nullptr);
  EXPECT_FALSE(AppSession::Login()->HasSavedLogin());
  ASSERT_NE(AppSession::Option(), nullptr);
  EXPECT_FALSE(AppSession::Option()->isEnableSoundBG);
  EXPECT_TRUE(AppSession::Option()->isEnableSoundEffect);
  EXPECT_FALSE(AppSession::Option()->isEnableVibrate);
  EXPECT_TRUE(AppSession::Option()->isAutoLockScreen);
}

}  // namespace
}  // namespace Orvane
