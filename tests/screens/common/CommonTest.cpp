// Safe links, the registry of dialog openers and the named picture.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/controls/Image.h"
#include "screens/hall/HallDialogs.h"
#include "screens/common/LoadSpriteData.h"
#include "screens/common/SafeLinks.h"
#include "screens/support/ScreensTestSupport.h"

namespace Orvane::Testing {
namespace {

using Screens::HallDialog;
using Screens::HallDialogs;
using Screens::LoadSpriteData;
using Screens::SafeLinks;

// PhoneLink gives either "tel:" plus the number unchanged or no value at all. A forbidden
// character refuses the whole number instead of being dropped, so "0901 234" must not turn into
// tel:0901234. The length limit is inclusive at 20.
TEST(SafeLinksTest, PhoneNumbersAreDialledOnlyWhenMadeOfDigitsAndPlus) {
  struct Case {
    const char* phone;
    std::optional<std::string> link;
  } cases[] = {
      {"19001234", "tel:19001234"},
      {"+84901234567", "tel:+84901234567"},
      {"12345678901234567890", "tel:12345678901234567890"},  // 20 characters
      {"123456789012345678901", std::nullopt},               // 21
      {"", std::nullopt},
      {"0901 234", std::nullopt},
      {"090;rm -rf ~", std::nullopt},
      {"090&x=1", std::nullopt},
      {"*123#", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeLinks::PhoneLink(c.phone), c.link) << c.phone;
}

TEST(SafeLinksTest, WebLinksNeedHttpOrHttpsAndAHost) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://m.me/orvane.support", true},
      {"http://example.org", true},
      {"https://user@example.org/chat?x=1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:80/", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--x", false},
      {"HTTPS//example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeLinks::WebLink(c.url).has_value(), c.opened) << c.url;
}

class OpenersTest : public ScreensTest {};

TEST_F(OpenersTest, AnUnregisteredOpenerSaysTheDialogIsNotAvailableAndOpensNothing) {
  EXPECT_FALSE(HallDialogs::Open(HallDialog::Inbox));
  EXPECT_TRUE(settings->Logged("The inbox dialog is not available yet"));

  int calls = 0;
  HallDialogs::SetOpener(HallDialog::Inbox, [&](const Screens::HallDialogArgs&) { ++calls; });
  EXPECT_TRUE(HallDialogs::Open(HallDialog::Inbox));
  // An empty function takes the opener away again, so the last Open fails and calls stays at 1. It
  // also drops the lambda, which holds a reference to the local calls and must not outlive this
  // test.
  HallDialogs::SetOpener(HallDialog::Inbox, {});
  EXPECT_FALSE(HallDialogs::Open(HallDialog::Inbox));
  EXPECT_EQ(calls, 1);
}

TEST_F(OpenersTest, TheSupportLinksReachTheOpenerOnlyWhenSafe) {
  EXPECT_TRUE(SafeLinks::CallPhone("+8419001234"));
  EXPECT_FALSE(SafeLinks::CallPhone("1900$(reboot)"));
  EXPECT_TRUE(SafeLinks::OpenWebLink("https://m.me/orvane"));
  EXPECT_FALSE(SafeLinks::OpenWebLink("file:///etc/passwd"));
  // The whole list is compared, so a refused link that still reached the opener would show up as
  // an extra entry.
  EXPECT_EQ(openedUrls, (std::vector<std::string>{"tel:+8419001234", "https://m.me/orvane"}));
}

// The first bytes of a PNG: signature and header chunk with the size.
void WritePngHeader(const std::filesystem::path& path, std::uint32_t w, std::uint32_t h) {
  // The bytes 0, 0, 0, 13 are the length of the IHDR data: eight for the size and five for the
  // fields after it.
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG stores numbers with the highest byte first, so 300 is written as 00 00 01 2C.
  for (std::uint32_t v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  // Five zero header fields and a four-byte checksum that is not computed; the file holds a
  // readable size but no picture data.
  for (int i = 0; i < 9; ++i) bytes.push_back(0);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST_F(OpenersTest, ANamedPictureBecomesACentredSpriteOfItsPixelSize) {
  // The name with ".." climbs out of this folder and names the banner again, and it must load
  // nothing, like the missing and the empty name.
  const std::filesystem::path folder = FreshFolder("named_pictures");
  LoadSpriteData::SetPicturesFolder(folder);
  WritePngHeader(folder / "banner_top.png", 300, 120);

  struct Case {
    const char* name;
    bool loads;
  } cases[] = {{"banner_top", true}, {"missing", false}, {"../named_pictures/banner_top", false}, {"", false}};
  for (const Case& c : cases) {
    Engine::Node* node = engine.FindWithTag("Canvas")->AddChild(std::string("Picture_") + c.name);
    auto* image = node->AddComponent<Engine::Image>();
    auto* picture = node->AddComponent<LoadSpriteData>();
    // The name has to be set before Step, after which the outcome is read.
    picture->name = c.name;
    Step();
    if (c.loads) {
      ASSERT_NE(picture->Shown(), nullptr) << c.name;
      EXPECT_EQ(image->GetSprite(), picture->Shown());
      EXPECT_FLOAT_EQ(picture->Shown()->size.x, 300);
      EXPECT_FLOAT_EQ(picture->Shown()->size.y, 120);
      EXPECT_FLOAT_EQ(picture->Shown()->textureRect.width, 300);
      EXPECT_FLOAT_EQ(picture->Shown()->pivot.x, 0.5f);
      EXPECT_FLOAT_EQ(picture->Shown()->pivot.y, 0.5f);
    } else {
      EXPECT_EQ(picture->Shown(), nullptr) << c.name;
      EXPECT_EQ(image->GetSprite(), nullptr) << c.name;
    }
  }
  // The folder is set through a static call and would otherwise carry over into later tests.
  LoadSpriteData::SetPicturesFolder({});
}

}  // namespace
}  // namespace Orvane::Testing
