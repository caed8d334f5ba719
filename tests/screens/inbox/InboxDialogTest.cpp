/*
 * Runs the inbox dialog inside a whole client logged in to a local test server. Mail arrives as a
 * push, becomes table rows, and pressing a row's buttons sends requests that the tests read back
 * from the server's record. The fixture logs in and opens the dialog through the header button,
 * then reads rows from the live table cells instead of from the data behind them. Rows settle over
 * several frames, so the tests wait for the expected ids before they look at details.
 */
#include <gtest/gtest.h>

#include "engine/controls/TableView.h"
#include "engine/controls/Text.h"
#include "game/message.pb.h"
#include "screens/hall/HallDialogs.h"
#include "screens/inbox/InboxDialogs.h"
#include "support/e2e/E2eClient.h"
#include "testserver/Scenario.h"

namespace Orvane::Testing {
namespace {

using Screens::InboxRow;

// The mailbox the hall pushes at login: two unseen and two seen messages,
// listed out of order.
constexpr const char* kScenario = R"({
  "hall": {
    "accounts": [{"userName": "alice", "password": "alice123", "userId": 1001, "gold": 250000, "fullName": "Alice"}],
    "pushes": [
      {"cmd": "cfg", "message": {"commonConfig": {"startGameCountdownSeconds": 5}}},
      {"cmd": "mm", "message": {"messages": [
        {"id": 11, "title": "Bảo trì", "content": "Máy chủ bảo trì lúc 2 giờ.", "createDate": 1767225600000,
         "seen": false, "system": true, "senderName": "bob", "senderFullname": "Bob B"},
        {"id": 12, "title": "Chào bạn", "content": "Hẹn gặp ở bàn Phỏm!", "createDate": 1767312000000,
         "seen": false, "system": false, "senderName": "bob", "senderFullname": "Bob B"},
        {"id": 13, "title": "Cảm ơn", "content": "Ván hay lắm.", "createDate": 1767398400000,
         "seen": true, "system": false, "senderName": "carol", "senderFullname": ""},
        {"id": 14, "title": "Cũ", "content": "Thư cũ.", "createDate": 1767139200000,
         "seen": true, "system": false, "senderName": "dave"}
      ]}}
    ]
  }
})";

// EXPECT is used because ASSERT cannot return from a function with a result. A scenario that fails
// to parse is reported here, and a scenario without a hall section falls back to the local hall's
// defaults.
TestServer::HallSettings ScenarioHall() {
  TestServer::Scenario scenario;
  std::string error;
  EXPECT_TRUE(TestServer::ParseScenario(kScenario, scenario, error)) << error;
  return scenario.hall.value_or(TestServer::HallService::LocalPlay());
}

class InboxDialogTest : public ::testing::Test {
 protected:
  // Has to run before any helper that uses app. The steps depend on each other: the mail button
  // exists only after login, and the table only after the button was pressed. A failed ASSERT
  // leaves this function but not the test that called it.
  void Open(bool render = false, bool withMail = true) {
    E2eOptions options;
    options.render = render;
    if (withMail) options.hall = ScenarioHall();
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(app->WaitForScreen("LoginScene"));
    ASSERT_TRUE(app->LogInAs("alice", "alice123"));
    // The header's mail button.
    ASSERT_TRUE(app->WaitForNode("btnInbox"));
    ASSERT_TRUE(app->Press("btnInbox"));
    ASSERT_TRUE(app->WaitForNode("DialogInboxView/tableView"));
    app->Frames(2);
  }
  // Looks the table up anew on each call, so no pointer is kept across frames in which the dialog
  // may close.
  Engine::TableView* Table() const {
    Engine::Node* node = app->Find("DialogInboxView/tableView");
    return node != nullptr ? node->GetComponent<Engine::TableView>() : nullptr;
  }
  // The ids of the rows in order, with their texts.
  struct Shown {
    int id;
    std::string from, seen;
  };
  // Reads what a player would see: the texts come from the row's controls and the id from its
  // data. Rows without a cell or without data are left out, so the result can be shorter than
  // RowCount while the table is still filling.
  std::vector<Shown> Rows() const {
    std::vector<Shown> rows;
    Engine::TableView* table = Table();
    if (table == nullptr) return rows;
    for (int r = 0; r < table->RowCount(); ++r) {
      auto* row = dynamic_cast<InboxRow*>(table->CellForRow(r));
      if (row == nullptr || !row->data) continue;
      rows.push_back({row->data->id, row->from->GetText(), row->seen->GetText()});
    }
    return rows;
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const Shown& s : Rows()) ids.push_back(s.id);
    return ids;
  }

  std::unique_ptr<E2eClient> app;
};

TEST_F(InboxDialogTest, ListsUnseenFirstNewestFirstWithSenderAndState) {
  Open(true);
  ASSERT_TRUE(app->RunUntil([&] { return Ids().size() == 4; }, 100));
  // Unseen mail goes first, so 12 and 11 lead, with 12 ahead because its createDate is later.
  // Message 13 is the newest of all but already seen, so it comes third, before the older 14.
  EXPECT_EQ(Ids(), (std::vector<int>{12, 11, 13, 14}));
  const auto rows = Rows();
  EXPECT_EQ(rows[0].from, "Bob B") << "the full name of a personal sender";
  EXPECT_EQ(rows[1].from, InboxRow::kSystem) << "a system message whatever its sender fields";
  EXPECT_EQ(rows[2].from, "carol") << "the login name when the full name is empty";
  EXPECT_EQ(rows[0].seen, InboxRow::kNew);
  EXPECT_EQ(rows[2].seen, InboxRow::kSeen);
  EXPECT_EQ(app->TextOf("DialogInboxView/titleHeader"), Screens::DialogInbox::kTitle);

  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_inbox.png").empty());
  // Colours are compared by channel with a margin of 30 instead of by exact value, so small
  // differences in shading do not fail the test.
  const auto read = app->PixelOf(frame, "12/btnRead", {-35, -10});
  EXPECT_GT(read.g, read.r + 30) << "the green read button";
  const auto del = app->PixelOf(frame, "12/btnDelete", {-35, -10});
  EXPECT_GT(del.r, del.g + 30) << "the red delete button";
  const auto close = app->PixelOf(frame, "DialogInboxView/btnClose", {-80, -15});
  EXPECT_GT(close.r, close.g + 30);
}

TEST_F(InboxDialogTest, ReadingOpensTheMessageAndMarksItSeenDeletingRemovesIt) {
  Open();
  ASSERT_TRUE(app->RunUntil([&] { return Ids().size() == 4; }, 100));
  ASSERT_TRUE(app->Press("12/btnRead"));
  ASSERT_TRUE(app->WaitForNode("DialogSeenMessageView"));
  // The request is read back from the server's side, which shows that opening a message also
  // reports it as seen.
  auto read = app->LastRequest("mn");
  ASSERT_TRUE(read.has_value());
  // ValueOr(0) turns a missing parameter into an id that no message has, so the comparison fails
  // cleanly.
  EXPECT_EQ(read->params.GetInt("m").ValueOr(0), 12);
  EXPECT_EQ(app->TextOf("DialogSeenMessageView/Title"), "Chào bạn");
  EXPECT_EQ(app->TextOf("DialogSeenMessageView/Content"), "Hẹn gặp ở bàn Phỏm!");
  ASSERT_TRUE(app->Press("DialogSeenMessageView/btnClose"));
  EXPECT_EQ(app->Find("DialogSeenMessageView"), nullptr);

  // Now seen, it moves among the seen ones by its time.
  ASSERT_TRUE(app->RunUntil([&] { return Ids() == std::vector<int>{11, 13, 12, 14}; }, 50));
  // Index 2 is message 12. With it seen, 11 is the one unseen message left and leads; the seen
  // ones follow by date as 13, 12, 14.
  EXPECT_EQ(Rows()[2].seen, InboxRow::kSeen);

  ASSERT_TRUE(app->Press("14/btnDelete"));
  // Waiting for the request first separates two failures: a button that sends nothing, and a list
  // that does not drop the row afterwards.
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("me") == 1; }));
  ASSERT_TRUE(app->RunUntil([&] { return Ids() == std::vector<int>{11, 13, 12}; }, 100)) << ::testing::PrintToString(Ids());
  auto deleted = app->LastRequest("me");
  ASSERT_TRUE(deleted.has_value());
  EXPECT_EQ(deleted->params.GetInt("m").ValueOr(0), 14);
  EXPECT_EQ(app->Find("DialogSeenMessageView"), nullptr) << "a delete opens nothing";
}

TEST_F(InboxDialogTest, ANewMailboxPushReplacesTheListWhileItIsOpen) {
  Open();
  ASSERT_TRUE(app->RunUntil([&] { return Ids().size() == 4; }, 100));
  ::game::message::protobuf::message::PB_Messages mail;
  // Built as a protobuf message instead of scenario JSON, because this push is sent in the middle
  // of the test, after the dialog is already open.
  auto* message = mail.add_messages();
  message->set_id(21);
  message->set_title("Quà tặng");
  message->set_content("Bạn nhận được quà.");
  message->set_createdate(1767484800000);
  message->set_system(true);
  std::string bytes;
  mail.SerializeToString(&bytes);
  // The serialised bytes travel as a byte array under "m", in the same "mm" command the scenario
  // uses for the mailbox at login.
  ASSERT_TRUE(app->hall->PushTo("alice", "mm",
                                Realtime::KvObject().PutByteArray("m", Realtime::KvBytes(bytes.begin(), bytes.end()))));
  // Waiting for exactly {21} shows replacement: if the push were merged into the list, the four
  // earlier messages would still be there.
  ASSERT_TRUE(app->RunUntil([&] { return Ids() == std::vector<int>{21}; }));
}

TEST_F(InboxDialogTest, NoMailboxShowsNoRowsAndClosesWithItsButton) {
  // Without mail the options keep their default hall, so no scenario mailbox is pushed.
  Open(false, false);
  EXPECT_TRUE(Ids().empty());
  // Rows gives an empty list for a missing table too, so this check is what makes the empty result
  // above mean a table without rows.
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(Table()->RowCount(), 0);
  ASSERT_TRUE(app->Press("DialogInboxView/btnClose"));
  EXPECT_EQ(app->Find("DialogInboxView"), nullptr);
}

}  // namespace
}  // namespace Orvane::Testing
