/*
 * Links, the clipboard and the screen saver setting are exercised through their thin desktop
 * wrappers. UrlOpener takes the function that starts the handler, so the tests replace it with one
 * that records its arguments and no browser opens. The clipboard and screen saver tests use the
 * shared SDL runtime and require its video part to be up.
 */
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/sdl/DesktopServices.h"

namespace Orvane::Engine::Sdl {
namespace {

TEST(UrlOpenerTest, OpensOnlyHttpAndHttpsAsOneArgumentOfTheHandler) {
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.org/help?a=1&b=2", true},
      {"HTTP://example.org", true},
      {"http://example.org/$(reboot);`id`|x", true},  // no shell ever sees it
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"ftp://example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"http://exa mple.org", false},
      {"http://example.org/\n--help", false},
      {"-https://example.org", false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> calls;
    // The list is new for each case, so a call recorded here belongs to this URL alone.
    UrlOpener opener([&](const std::vector<std::string>& argv) {
      calls.push_back(argv);
      return true;
    });
    EXPECT_EQ(opener.Open(c.url), c.opens) << c.url;
    if (c.opens) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
      // A refused URL must be turned down before the handler is reached, not merely reported as
      // failed.
      EXPECT_TRUE(calls.empty()) << c.url;
    }
  }
  // The form is fine, so the length of 5012 characters is what rules it out.
  EXPECT_FALSE(UrlOpener::IsOpenable(std::string("https://a.b/") + std::string(5000, 'x')));
}

TEST(UrlOpenerTest, AHandlerThatCannotStartIsAFailure) {
  UrlOpener opener([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(opener.Open("https://example.org"));
  EXPECT_FALSE(UrlOpener::Spawn({"/nonexistent/program-that-is-not-there"}));
  EXPECT_FALSE(UrlOpener::Spawn({}));
}

TEST(ClipboardTest, TextGoesInAndComesBackOut) {
  ASSERT_TRUE(Testing::Runtime().HasVideo());
  ASSERT_TRUE(Clipboard::SetText("Mã thẻ: 1234-ABCD"));
  EXPECT_EQ(Clipboard::GetText(), "Mã thẻ: 1234-ABCD");
}

TEST(ScreenSaverTest, FollowsTheSetting) {
  ASSERT_TRUE(Testing::Runtime().HasVideo());
  ScreenSaver::SetAllowed(false);
  EXPECT_FALSE(ScreenSaver::Allowed());
  ScreenSaver::SetAllowed(true);
  EXPECT_TRUE(ScreenSaver::Allowed());
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
