/*
 * Drives the profile dialogs in a client signed in to a local hall and web server, and checks the
 * picture picker's rules on real files. A press on the avatar button goes to the picker installed
 * in BrowseImageService; it asks FakeDesktop for a chooser or, when none is installed, leaves the
 * question to the path dialog. A picture that passes the check is shown and uploaded, and the
 * user's avatar changes once the server has answered with a reference. FakeDesktop is also called
 * from the thread that runs the chooser, hence its mutex.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/dialogs/DialogService.h"
#include "engine/sdl/ImageCodec.h"
#include "engine/sdl/SdlTexture.h"
#include "foundation/device/BrowseImageService.h"
#include "foundation/util/Convert.h"
#include "network/http/HttpAPI.h"
#include "screens/hall/HallDialogs.h"
#include "screens/profile/DesktopPicturePicker.h"
#include "screens/profile/ProfileDialogs.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eScenario.h"

namespace Orvane::Testing {
namespace {

using Screens::DesktopPicturePicker;
using Screens::DialogInfoView;
namespace Model = Core::Model;

// The stream is a temporary that dies at the end of its statement, so the file is flushed and
// closed before the path is returned. Binary mode keeps the bytes unchanged.
std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = E2eOutputPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// One strong red all over, so a single pixel of the drawn avatar is enough to recognise it. The
// encoded bytes go into a string because the file helpers here write strings.
std::string RedPng(int side) {
  Engine::Sdl::Pixmap pixmap(side, side, Engine::Sdl::Rgba{220, 30, 30, 255});
  const auto bytes = Engine::Sdl::ImageCodec::EncodePng(pixmap);
  return std::string(bytes.begin(), bytes.end());
}

// A desktop whose chooser the test plays: which programs are installed and
// what the chosen one answers.
struct FakeDesktop {
  // The picker runs the chooser off the main thread, while the test counts the runs on its own.
  std::mutex mutex;
  std::vector<std::vector<std::string>> runs;
  std::optional<std::string> installed;  // "zenity", "kdialog" or none
  std::optional<std::string> answer;

  // Builds a picker whose outside contacts are replaced: the first function receives the chosen
  // path, the second plays the program, the third looks programs up. The last two keep a pointer
  // to this object, so it must outlive the picker's use of them.
  std::unique_ptr<DesktopPicturePicker> Picker() {
    return std::make_unique<DesktopPicturePicker>(
        [](const std::string& path) { Device::BrowseImageService::Instance().GetImage(path); },
        [this](const std::vector<std::string>& argv) {
          std::lock_guard lock(mutex);
          runs.push_back(argv);
          return answer;
        },
        [this](std::string_view program) -> std::optional<std::string> {
          std::lock_guard lock(mutex);
          // With installed set to zenity, a lookup of zenity gives /usr/bin/zenity and a lookup of
          // kdialog gives nothing.
          if (installed && program == *installed) return "/usr/bin/" + *installed;
          return std::nullopt;
        });
  }
  std::size_t Runs() {
    std::lock_guard lock(mutex);
    return runs.size();
  }
};

class ProfileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    E2eOptions options;
    options.render = true;
    options.hall = LocalScenarioHall({"cfg", "p3"});
    app = std::make_unique<E2eClient>(std::move(options));
    // Pictures with pixels, as the desktop decodes and encodes them.
    app->engine.SetGraphicsDevice(std::make_shared<Engine::Sdl::SdlGraphicsDevice>());
    app->Start();
    ASSERT_TRUE(app->LogInAs("alice", "alice123"));
    Device::BrowseImageService::Instance().SetBridge(desktop.Picker());
    // Comes after the login, because it is the login that opens the session whose id the web
    // server is given.
    app->web->SetSessionId(AppGlobal::UserSessionId());
  }
  std::string MessageText() const {
    return app->Find("DialogMessageView") != nullptr ? app->TextOf("DialogMessageView/Content") : "";
  }
  void Dismiss() {
    // Two rounds, so a message that appears while the first one closes is dismissed as well. The
    // frames run even without a message and give closing dialogs time to finish.
    for (int round = 0; round < 2; ++round) {
      if (app->Find("DialogMessageView") != nullptr) {
        ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
      }
      app->Frames(40);
    }
  }
  void OpenProfile() {
    ASSERT_TRUE(app->Press("HeaderMenuView/btnUserInfo"));
    ASSERT_TRUE(app->WaitForNode("DialogInfoView/btnClose"));
    app->Frames(20);
  }
  // Picks through the path field (the desktop has no chooser).
  void PickByPath(const std::string& path) {
    ASSERT_TRUE(app->Press("btnEditAvatar"));
    ASSERT_TRUE(app->WaitForNode("DialogPicturePathView/inputPath"));
    app->Frames(20);
    ASSERT_TRUE(app->Type("inputPath", path));
    ASSERT_TRUE(app->Press("btnChoose"));
  }

  // Declared before the client, so it is destroyed after it and the picker's pointer stays valid
  // while the client goes down.
  FakeDesktop desktop;
  std::unique_ptr<E2eClient> app;
};

TEST_F(ProfileDialogsTest, TheOwnProfileShowsTheAccountAndChangesTheAvatarOnlyWithAPictureTheServerTook) {
  OpenProfile();
  EXPECT_EQ(app->TextOf("lbUserName"), "Alice");
  EXPECT_EQ(app->TextOf("lbfbID"), "TK: alice");
  EXPECT_EQ(app->TextOf("lbUserId"), "ID: 1001");
  EXPECT_EQ(app->TextOf("DialogInfoView/lbGold"), Util::Convert::FormatMoney(250000));
  EXPECT_EQ(app->Find("DialogInfoView/avatar"), nullptr) << "no picture yet";
  EXPECT_EQ(app->TextOf("DialogInfoView/name"), "A");
  ASSERT_NE(app->Find("btnChangePassword"), nullptr) << "an account of its own has a password";
  auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_profile.png").empty());
  const auto change = app->PixelOf(frame, "btnChangePassword", {-90, -15});
  EXPECT_GT(change.r, change.b + 40) << "the orange password button";

  // Not a picture: refused before anything is read or sent.
  PickByPath(WriteFile("notes.txt", "just text, not a picture").string());
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }, 100));
  EXPECT_EQ(MessageText(), DesktopPicturePicker::kNotAPicture);
  Dismiss();
  // This test never writes that file, so the path should lead nowhere. Some message must appear;
  // its wording is left open.
  PickByPath(E2eOutputPath("missing.png").string());
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }, 100));
  Dismiss();
  EXPECT_TRUE(app->web->Uploads().empty());

  // An error page from the web server is reported, never taken as the
  // avatar's reference.
  const std::string png = WriteFile("red.png", RedPng(48)).string();
  // Status 500 with a readable body: the dialog is expected to show the body as its message, under
  // the upload-failed title.
  TestServer::MetaHttpServer::Answer errorPage;
  errorPage.status = 500;
  errorPage.body = "<html>Máy chủ lỗi</html>";
  errorPage.contentType = "text/html";
  app->web->SetAnswer(Core::Network::Http::HttpAPI::kUploadPath, errorPage);
  PickByPath(png);
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }));
  EXPECT_EQ(app->TextOf("DialogMessageView/Title"), DialogInfoView::kUploadFailed);
  EXPECT_EQ(MessageText(), "<html>Máy chủ lỗi</html>");
  // Fails just when an avatar is set and contains html; an account with no avatar passes.
  EXPECT_FALSE(API::Client::APIUser::GetUserInformation()->avatar.has_value() &&
               API::Client::APIUser::GetUserInformation()->avatar->find("html") != std::string::npos);
  Dismiss();
  ASSERT_NE(app->Find("DialogInfoView/avatar"), nullptr) << "the picked picture stays shown";

  // Taken: the PNG travels, the reference becomes the user's avatar.
  app->web->ClearAnswer(Core::Network::Http::HttpAPI::kUploadPath);
  PickByPath(png);
  ASSERT_TRUE(app->RunUntil(
      [&] { return API::Client::APIUser::GetUserInformation()->avatar.value_or("") == "avatar/uploaded.png"; }));
  const auto uploads = app->web->Uploads();
  // The upload answered with the error page is not in the list, so the successful one is the first
  // and only entry.
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_TRUE(DesktopPicturePicker::IsPngOrJpeg(uploads[0].bytes)) << "a PNG went up";
  EXPECT_EQ(uploads[0].contentType, "image/png");
  frame = app->Capture();
  const auto picture = app->PixelOf(frame, "DialogInfoView/avatar");
  EXPECT_GT(picture.r, 150) << "the red picture is drawn";
  EXPECT_LT(picture.g, 90);

  // The desktop's chooser, when installed: started with its arguments,
  // its answer read off the main thread.
  desktop.installed = "zenity";
  // A chooser ends its output with a line break. The picker has to cut it off, since the path with
  // it would name no file.
  desktop.answer = png + "\n";
  ASSERT_TRUE(app->Press("btnEditAvatar"));
  ASSERT_TRUE(app->RunUntil([&] { return app->web->Uploads().size() == 2u; }));
  ASSERT_EQ(desktop.Runs(), 1u);
  EXPECT_EQ(desktop.runs[0][0], "/usr/bin/zenity");
  EXPECT_EQ(desktop.runs[0][1], "--file-selection");
  EXPECT_EQ(app->Find("DialogPicturePathView"), nullptr);
  desktop.answer.reset();  // cancelled: nothing happens
  ASSERT_TRUE(app->Press("btnEditAvatar"));
  // Waits for the run itself, as a cancelled choice leaves nothing else to wait for; the frames
  // after it give an unwanted upload or message time to show.
  ASSERT_TRUE(app->RunUntil([&] { return desktop.Runs() == 2u; }));
  app->Frames(10);
  EXPECT_EQ(app->web->Uploads().size(), 2u);
  EXPECT_TRUE(MessageText().empty());

  // The top-up button opens the top-up dialog in its place.
  ASSERT_TRUE(app->Press("btnToUp"));
  ASSERT_TRUE(app->WaitForNode("DialogNapVangView/tab0"));
  EXPECT_EQ(app->Find("DialogInfoView"), nullptr);
  EXPECT_FALSE(app->Logged(AppGlobal::UserSessionId())) << "the upload cookie is not logged";
}

TEST_F(ProfileDialogsTest, ASocialAccountKeepsItsPasswordAndPictureButtonsHidden) {
  // Set before the profile opens, so the dialog is built for a social account from the start.
  API::Client::APIUser::GetUserInformation()->facebookId = "100200300";
  OpenProfile();
  EXPECT_EQ(app->Find("btnChangePassword"), nullptr);
  EXPECT_EQ(app->Find("btnEditAvatar"), nullptr);
  ASSERT_TRUE(app->Press("DialogInfoView/btnClose"));
  EXPECT_EQ(desktop.Runs(), 0u);
}

TEST_F(ProfileDialogsTest, TheSeatsCardNamesThePlayerAsTheTableKnowsIt) {
  // One row per kind of seat. Another player's account line shows the full name, or the user name
  // when there is none: bob with the full name Bích gives TK: Bích. The own seat shows the user
  // name and, unlike the others, the id.
  struct Case {
    const char* what;
    const char* fullName;
    bool main;
    const char* shownName, *account, *id, *initial;
  };
  const Case cases[] = {
      {"another player without a full name", "", false, "bob", "TK: bob", "", "B"},
      {"another player with one", "Bích", false, "Bích", "TK: Bích", "", "B"},
      {"the own seat", "ánh", true, "ánh", "TK: anh", "ID: 7", "Á"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto player = std::make_shared<Model::DataPlayerController>();
    player->userName = c.main ? "anh" : "bob";
    player->fullName = c.fullName;
    player->id = 7;
    player->gold = 1234567;
    player->mobile = "0901";
    ASSERT_TRUE(Screens::HallDialogs::Open(Screens::HallDialog::ShortProfile,
                                           Screens::HallDialogArgs::Of(std::pair{player, c.main})));
    ASSERT_TRUE(app->WaitForNode("DialogShortProfileView/btnClose"));
    app->Frames(20);
    EXPECT_EQ(app->TextOf("lbFullName"), c.shownName);
    EXPECT_EQ(app->TextOf("DialogShortProfileView/lbUserName"), c.account);
    EXPECT_EQ(app->TextOf("DialogShortProfileView/lbUserId"), c.id);
    EXPECT_EQ(app->TextOf("lbSDT"), "SDT: 0901");
    EXPECT_EQ(app->TextOf("DialogShortProfileView/lbGold"), Util::Convert::FormatMoney(1234567));
    EXPECT_EQ(app->TextOf("DialogShortProfileView/name"), c.initial);
    ASSERT_TRUE(app->Press("DialogShortProfileView/btnClose"));
    // The next case opens the same view, so this one has to be gone before WaitForNode looks for
    // it again.
    ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogShortProfileView") == nullptr; }, 20));
  }
}

TEST_F(ProfileDialogsTest, ThePlayerCardShowsTheCountsAndAnyOfItsButtonsClosesIt) {
  auto player = std::make_shared<Model::DataPlayerController>();
  player->userName = "bob";
  player->id = 1002;
  player->gold = 80000;
  player->numberWinGames = 12;
  player->numberLossGames = 3;
  // Shown directly through DialogService. This card prints the bare id, 1002, where the profile
  // and the seat's card put ID: in front.
  Service::DialogService::Show(std::make_shared<Screens::DialogPlayerInfo>(player));
  ASSERT_TRUE(app->WaitForNode("DialogPlayerInfoView/btnOk"));
  app->Frames(20);
  EXPECT_EQ(app->TextOf("DialogPlayerInfoView/lbUserName"), "bob");
  EXPECT_EQ(app->TextOf("DialogPlayerInfoView/lbUserId"), "1002");
  EXPECT_EQ(app->TextOf("DialogPlayerInfoView/lbGold"), Util::Convert::FormatMoney(80000));
  EXPECT_EQ(app->TextOf("DialogPlayerInfoView/lbTotalWin"), "12");
  EXPECT_EQ(app->TextOf("DialogPlayerInfoView/lbTotalLoss"), "3");
  ASSERT_TRUE(app->Press("DialogPlayerInfoView/btnOk"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogPlayerInfoView") == nullptr; }, 20));
}

TEST(PicturePicker, OnlyPngAndJpegWithinTheCapAreHandedOn) {
  const auto dir = E2eOutputPath("picker");
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const std::string& bytes) {
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  };
  const std::string png = write("a.png", RedPng(4));
  // Just the signature is genuine here, and Checked is expected to accept it: the first bytes
  // count, and the picture is not decoded.
  const std::string jpeg = write("b.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(64, 'j'));
  const std::string text = write("c.png", "not a picture at all");
  // The signature is valid and the size is 8 bytes over the cap, so the size has to be the ground
  // for refusal.
  const std::string huge = write("d.png", std::string("\x89PNG\r\n\x1a\n", 8) +
                                              std::string(DesktopPicturePicker::kMaxPictureBytes, 'x'));
  const std::string empty = write("e.png", "");
  // An accepted file gives back its own path, a refused one an empty string.
  EXPECT_EQ(DesktopPicturePicker::Checked(png), png);
  EXPECT_EQ(DesktopPicturePicker::Checked(jpeg), jpeg);
  for (const std::string& refused : {text, huge, empty, dir.string(), (dir / "none.png").string()})
    EXPECT_EQ(DesktopPicturePicker::Checked(refused), "") << refused;
  EXPECT_EQ(DesktopPicturePicker::Checked(""), "");
}

TEST(PicturePicker, TheChooserIsFoundOnAbsolutePathFoldersAndRunWithoutAShell) {
  EXPECT_EQ(DesktopPicturePicker::FindOnPath("sh/../x"), std::nullopt);
  EXPECT_EQ(DesktopPicturePicker::FindOnPath(""), std::nullopt);
  auto echo = DesktopPicturePicker::FindOnPath("echo");
  ASSERT_TRUE(echo.has_value());
  // Shell syntax stays one argument.
  EXPECT_EQ(DesktopPicturePicker::RunCapture({*echo, "a; rm -rf /tmp/x $(id)"}), "a; rm -rf /tmp/x $(id)\n");
  // Left out on a machine without this program. It prints nothing and exits with a failure, which
  // must give no value rather than an empty answer.
  if (auto failing = DesktopPicturePicker::FindOnPath("false")) {
    EXPECT_EQ(DesktopPicturePicker::RunCapture({*failing}), std::nullopt) << "a cancelled choice";
  }
  EXPECT_EQ(DesktopPicturePicker::RunCapture({"/nonexistent/chooser"}), std::nullopt);
}

}  // namespace
}  // namespace Orvane::Testing
