/*
 * Drives the announcement dialog and the banner dialog through a whole client signed in to a local
 * hall, and checks the texts, the marked tab, the advert calls and the links handed to the
 * desktop. StartWith builds the client, starts it and logs in, so the fixture tests call it before
 * anything else. The fake advert kit is shared between client and fixture, which lets a test read
 * the calls after the dialogs have made them. The last test needs no client and checks the link
 * rule by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/AppGlobal.h"
#include "engine/controls/Image.h"
#include "platform/kits/AdvertKit.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/HallDialogs.h"
#include "screens/notices/NoticeDialogs.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eScenario.h"

namespace Orvane::Testing {
namespace {

namespace Model = Core::Model;
namespace Kits = Platform::Kits;
using Screens::HallDialog;
using Screens::HallDialogs;

class NoticeDialogsTest : public ::testing::Test {
 protected:
  // The list decides what the hall pushes: with p4 the announcements open by themselves, without
  // it a test opens its dialog itself.
  void StartWith(std::initializer_list<const char*> pushes) {
    E2eOptions options;
    options.render = true;
    options.hall = LocalScenarioHall(pushes);
    options.kits.adverts = adverts;
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  }
  bool Called(const std::string& call) const {
    return std::find(adverts->calls.begin(), adverts->calls.end(), call) != adverts->calls.end();
  }
  // Null for a missing tab or one without an Image. Sprites are compared by address, so two equal
  // results that are not null mean both tabs draw the same sprite object.
  const Engine::Sprite* TabSprite(int index) const {
    Engine::Node* tab = app->Find("DialogNotifyView/tab" + std::to_string(index));
    auto* image = tab != nullptr ? tab->GetComponent<Engine::Image>() : nullptr;
    return image != nullptr ? image->GetSprite() : nullptr;
  }
  std::shared_ptr<Kits::FakeAdvertKit> adverts = std::make_shared<Kits::FakeAdvertKit>();
  std::unique_ptr<E2eClient> app;
};

TEST_F(NoticeDialogsTest, TheLoginsAnnouncementsOpenByThemselves) {
  StartWith({"cfg", "p4"});
  ASSERT_TRUE(app->WaitForNode("DialogNotifyView/tab0"));
  EXPECT_EQ(app->TextOf("tab0"), "Chào mừng");
  EXPECT_EQ(app->TextOf("DialogNotifyView/content"), "Chào mừng bạn đến với Orvane!");
  EXPECT_EQ(app->Find("DialogNotifyView/tab1"), nullptr);
}

TEST_F(NoticeDialogsTest, TabsFollowThePushAndOnlyWebLinksOpen) {
  StartWith({"cfg"});
  auto entry = [](const char* title, const char* content, const char* url) {
    auto a = std::make_shared<Model::Announcement>();
    a->title = title;
    a->content = content;
    a->url = url;
    return a;
  };
  auto three = std::make_shared<Model::DataAnnouncements>();
  // Three kinds of link: a web address, none, and a file address. The last title also carries
  // markup, which must come out as plain characters.
  three->announcements = std::vector<std::shared_ptr<Model::Announcement>>{
      entry("Sự kiện", "Nạp thẻ nhận thêm 20%", "https://example.org/su-kien"),
      entry("Bảo trì", "Bảo trì lúc 2 giờ", ""),
      entry("<color=red>Lạ</color>", "Một liên kết lạ", "file:///etc/passwd"),
  };
  ASSERT_TRUE(HallDialogs::Open(HallDialog::Announcement, Screens::HallDialogArgs::Of(three)));
  ASSERT_TRUE(app->WaitForNode("DialogNotifyView/tab2"));
  app->Frames(20);
  EXPECT_TRUE(Called("ShowBanner:" + std::to_string(Screens::AdsScript::kBannerBottom)));
  EXPECT_EQ(app->TextOf("tab2"), "<color=red>Lạ</color>") << "a title is text, not markup";
  EXPECT_EQ(app->TextOf("DialogNotifyView/content"), "Nạp thẻ nhận thêm 20%") << "the first tab is selected";
  // Kept from the first tab while it is selected, as the reference for the marked look later on.
  const Engine::Sprite* selected = TabSprite(0);
  EXPECT_NE(selected, TabSprite(1));
  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_announcements.png").empty());
  const auto tab = app->PixelOf(frame, "DialogNotifyView/tab0", {-120, -15});
  EXPECT_GT(tab.r, tab.b + 40) << "the selected tab is orange";

  ASSERT_TRUE(app->Press("DialogNotifyView/tab2"));
  app->Frames(2);
  EXPECT_EQ(app->TextOf("DialogNotifyView/content"), "Một liên kết lạ");
  EXPECT_EQ(app->TextOf("DialogNotifyView/link"), "file:///etc/passwd");
  EXPECT_EQ(TabSprite(2), selected) << "only the clicked tab is marked";
  EXPECT_NE(TabSprite(0), selected);
  ASSERT_TRUE(app->Press("DialogNotifyView/link"));
  EXPECT_TRUE(app->openedUrls.empty()) << "a file link is not handed to the desktop";

  ASSERT_TRUE(app->Press("DialogNotifyView/tab1"));
  app->Frames(2);
  ASSERT_TRUE(app->Press("DialogNotifyView/link"));
  EXPECT_TRUE(app->openedUrls.empty()) << "no link, nothing opened";
  ASSERT_TRUE(app->Press("DialogNotifyView/tab0"));
  app->Frames(2);
  ASSERT_TRUE(app->Press("DialogNotifyView/link"));
  // Exactly one entry also confirms that the two earlier presses added nothing.
  ASSERT_EQ(app->openedUrls.size(), 1u);
  EXPECT_EQ(app->openedUrls[0], "https://example.org/su-kien");

  // Reopened with an empty list: no tabs, no texts.
  auto none = std::make_shared<Model::DataAnnouncements>();
  // The list is an optional: emplace() sets it to an empty list, which is not the same as leaving
  // it unset.
  none->announcements.emplace();
  ASSERT_TRUE(app->Press("DialogNotifyView/btnClose"));
  // The old view has to be gone first, otherwise the wait for btnClose after reopening could be
  // met by the dialog that is closing.
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogNotifyView") == nullptr; }, 20));
  EXPECT_TRUE(Called("HideBanner:" + std::to_string(Screens::AdsScript::kBannerBottom)));
  ASSERT_TRUE(HallDialogs::Open(HallDialog::Announcement, Screens::HallDialogArgs::Of(none)));
  ASSERT_TRUE(app->WaitForNode("DialogNotifyView/btnClose"));
  app->Frames(5);
  EXPECT_EQ(app->Find("DialogNotifyView/tab0"), nullptr);
  EXPECT_EQ(app->Find("DialogNotifyView/content"), nullptr);
}

TEST_F(NoticeDialogsTest, TheBannerDialogShowsItsTextAndTheMediumRectangleWhileOpen) {
  StartWith({"cfg"});
  ASSERT_TRUE(app->Press("FooterMenuView/btnLucky/lucky"));
  ASSERT_TRUE(app->WaitForNode("DialogBannerView/btnClose"));
  app->Frames(20);
  EXPECT_EQ(app->TextOf("DialogBannerView/Title"), "Comming soon!");
  // The kit records a call as its name, a colon and the banner's number, so the same number has to
  // appear in the show and the hide entry.
  const std::string centre = std::to_string(Screens::AdsScript::kBannerCenter);
  EXPECT_TRUE(Called("ShowBanner:" + centre));
  ASSERT_TRUE(app->Press("DialogBannerView/btnClose"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogBannerView") == nullptr; }, 20));
  EXPECT_TRUE(Called("HideBanner:" + centre));
}

TEST(NoticeLinks, OnlyWebAddressesAreOpenable) {
  for (const char* good : {"https://example.org", "http://example.org/a?b=c"})
    EXPECT_TRUE(Screens::DialogNotifyView::IsOpenableLink(good)) << good;
  // Upper case and a leading space are refused too, so a link has to begin with the lower-case
  // scheme at its first character.
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "market://details?id=x", "tel:123",
                          "HTTPS://example.org", " https://example.org"})
    EXPECT_FALSE(Screens::DialogNotifyView::IsOpenableLink(bad)) << bad;
}

}  // namespace
}  // namespace Orvane::Testing
