/*
 * Checks how protocol messages about table players become player records. Each message goes
 * through one of the parseGameUser overloads or parseGameUserExit, and the record's fields are
 * compared with literals. The fixture first installs settings with a fixed picture host, because
 * the picture links are built from it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/TestSettings.h"
#include "support/protocol/ProtoFixtures.h"
#include "table/logic/Helper.h"

namespace Orvane::Utils {
namespace {

using Testing::FromText;

class HelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings are global to the process, so the ones found here are kept for TearDown to restore;
    // otherwise later tests would see this picture host.
    previous_ = FoundationSettings::Current();
    auto settings = std::make_shared<Testing::TestSettings>();
    settings->config.socialPictureHost = "https://pictures.test";
    FoundationSettings::Install(settings);
  }
  void TearDown() override { FoundationSettings::Install(previous_); }

  std::shared_ptr<IFoundationSettings> previous_;
};

TEST_F(HelperTest, ConvertsEveryKeptFieldAndLeavesTheRestAtTheirDefaults) {
  // The gold lies above the 32-bit limit of 2147483647, so a conversion that narrowed it would not
  // give 5000000000 back.
  auto p = FromText<Helper::PBPlayerPosition>(
      "position: 2 userId: 77 username: 'an' gold: 5000000000 coin: 9 avatar: 'a7' fbId: 0 fullname: 'An Nguyen' "
      "winCount: 12 loseCount: 3");
  auto record = Helper::parseGameUser(p);
  EXPECT_EQ(record->id, 77);
  EXPECT_EQ(record->userName, "an");
  EXPECT_EQ(record->position, 2);
  EXPECT_EQ(record->fullName, "An Nguyen");
  EXPECT_EQ(record->gold, 5000000000LL);
  EXPECT_EQ(record->avatar, "a7");
  EXPECT_EQ(record->numberWinGames, 12);
  EXPECT_EQ(record->numberLossGames, 3);
  // Not taken over: the coin, the social id, the game's own fields.
  EXPECT_FALSE(record->facebookId.has_value());
  EXPECT_EQ(record->rank, 0);
  EXPECT_FALSE(record->cardsList.has_value());
}

TEST_F(HelperTest, WireDefaultsPassThrough) {
  // An empty message reads as the schema's defaults, -1 for the numbers and empty text for the
  // avatar, and the conversion does not turn -1 into 0.
  auto record = Helper::parseGameUser(Helper::PBPlayerPosition{});
  EXPECT_EQ(record->position, -1);
  EXPECT_EQ(record->id, -1);
  EXPECT_EQ(record->numberWinGames, -1);
  EXPECT_EQ(record->numberLossGames, -1);
  EXPECT_EQ(record->avatar, "");
}

TEST_F(HelperTest, PictureLinkBySocialIdAndForm) {
  // A positive fbId replaces the avatar with a link; zero or a negative id leaves the avatar as
  // sent, even when it is empty. Single players and lists get the 128 square form, new players the
  // 256 form.
  struct Case {
    const char* text;
    const char* listForm;
    const char* newPlayerForm;
  } cases[] = {
      {"fbId: 1234 avatar: 'own'", "https://pictures.test/1234/picture?type=square&width=128&height=128",
       "https://pictures.test/1234/picture?width=256&height=256"},
      {"fbId: 0 avatar: 'own'", "own", "own"},
      {"fbId: -5 avatar: ''", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto p = FromText<Helper::PBPlayerPosition>(c.text);
    EXPECT_EQ(Helper::parseGameUser(p)->avatar, c.listForm);
    Helper::PlayerPositions list;
    *list.Add() = p;
    EXPECT_EQ(Helper::parseGameUser(list).at(0)->avatar, c.listForm);
    Helper::PBNewPlayer newPlayer;
    *newPlayer.mutable_position() = p;
    EXPECT_EQ(Helper::parseGameUser(&newPlayer)->avatar, c.newPlayerForm);
  }
  EXPECT_EQ(Helper::linkFbID(), "https://pictures.test/{0}/picture?width=256&height=256");
}

TEST_F(HelperTest, ListKeepsOrderAndMissingInputsGiveEmptyOrNull) {
  Helper::PlayerPositions list;
  list.Add()->set_position(3);
  list.Add()->set_position(0);
  auto players = Helper::parseGameUser(list);
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0]->position, 3);
  EXPECT_EQ(players[1]->position, 0);

  EXPECT_TRUE(Helper::parseGameUser(Helper::PlayerPositions{}).empty());
  // The casts pick the overload, since a bare nullptr fits both pointer forms.
  EXPECT_TRUE(Helper::parseGameUser(static_cast<const Helper::PlayerPositions*>(nullptr)).empty());
  EXPECT_EQ(Helper::parseGameUser(static_cast<const Helper::PBNewPlayer*>(nullptr)), nullptr);
  EXPECT_EQ(Helper::parseGameUserExit(nullptr), nullptr);
}

TEST_F(HelperTest, ExitFormHoldsOnlyTheSeat) {
  auto exit = FromText<Helper::PBPlayerExit>("position: 3");
  auto record = Helper::parseGameUserExit(&exit);
  EXPECT_EQ(record->position, 3);
  // The id keeps the record's own 0 rather than the -1 of an empty player message: the exit form
  // does not fill it in.
  EXPECT_EQ(record->id, 0);
  EXPECT_FALSE(record->userName.has_value());
  EXPECT_EQ(Helper::parseGameUserExit(&Helper::PBPlayerExit::default_instance())->position, -1);
}

}  // namespace
}  // namespace Orvane::Utils
