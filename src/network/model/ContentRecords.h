#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/model/AbstractData.h"
#include "network/model/MemberTraits.h"
#include "network/model/UserInfo.h"

// What users read: the mailbox, announcements, the daily gift, preset chat
// phrases and the chat lines of a table.
namespace Orvane::Core::Model {

// One message of the mailbox.
class DataMessage : public DataModel {
 public:
  std::int32_t id = 0;
  std::optional<std::string> title;
  std::optional<std::string> content;
  std::int64_t time = 0;  // sending time, milliseconds since 1970-01-01 UTC
  bool seen = false;
  bool system = false;  // sent by the system
  std::optional<std::string> senderName;
  std::optional<std::string> senferFullName;
  std::optional<std::string> senderAvatar;  // kept, never shown
  std::int64_t senderfbId = 0;              // kept, never shown

  ORVANE_MEMBERS(DataMessage, DataModel,
                 ORVANE_PROPERTY(id),
                 ORVANE_PROPERTY(title),
                 ORVANE_PROPERTY(content),
                 ORVANE_PROPERTY(time),
                 ORVANE_PROPERTY(seen),
                 ORVANE_PROPERTY(system),
                 ORVANE_PROPERTY(senderName),
                 ORVANE_PROPERTY(senferFullName),
                 ORVANE_PROPERTY(senderAvatar),
                 ORVANE_PROPERTY(senderfbId))

  DataMessage() = default;
};

// The mailbox.
class DataInbox : public DataModel {
 public:
  using Messages = std::vector<std::shared_ptr<DataMessage>>;

  std::optional<Messages> inbox;

  ORVANE_MEMBERS(DataInbox, DataModel,
                 ORVANE_LIST_PROPERTY(inbox))

  DataInbox() = default;
  // Keeps the list as given, unsorted.
  explicit DataInbox(std::optional<Messages> inbox);

  // Takes the messages ordered unread first, each group newest first (equal
  // keys keep their order), then raises onDataChanged.
  void UpdateInbox(Messages messages);
};

class Announcement : public DataModel {
 public:
  std::optional<std::string> title;  // caption of its tab
  std::optional<std::string> content;
  std::optional<std::string> url;

  ORVANE_MEMBERS(Announcement, DataModel,
                 ORVANE_PROPERTY(title),
                 ORVANE_PROPERTY(content),
                 ORVANE_PROPERTY(url))

  Announcement() = default;
  Announcement(std::optional<std::string> title, std::optional<std::string> content, std::optional<std::string> url);
};

class DataAnnouncements : public DataModel {
 public:
  std::optional<std::vector<std::shared_ptr<Announcement>>> announcements;
  std::optional<std::string> marquees;  // the scrolling ticker text

  ORVANE_MEMBERS(DataAnnouncements, DataModel,
                 ORVANE_LIST_PROPERTY(announcements),
                 ORVANE_PROPERTY(marquees))

  DataAnnouncements() = default;
  DataAnnouncements(std::optional<std::vector<std::shared_ptr<Announcement>>> announcements,
                    std::optional<std::string> marquees);
};

class DataDailyGift : public DataModel {
 public:
  bool show = false;  // kept, never read
  std::optional<std::string> message;
  std::optional<std::vector<std::int32_t>> rewards;  // gold of each day, in day order
  std::int32_t dayNumber = 0;                        // index of today in rewards

  ORVANE_MEMBERS(DataDailyGift, DataModel,
                 ORVANE_PROPERTY(show),
                 ORVANE_PROPERTY(message),
                 ORVANE_LIST_PROPERTY(rewards),
                 ORVANE_PROPERTY(dayNumber))

  DataDailyGift() = default;
  DataDailyGift(std::optional<std::vector<std::int32_t>> rewards, std::int32_t dayNumber, bool show,
                std::optional<std::string> message);
};

// The base of chat lines: who was signed in and when the line was made.
class DataMessageBase : public DataModel {
 public:
  // Ticks of 100 ns since 0001-01-01, local time.
  using TicksSource = std::function<std::int64_t()>;
  using SenderSource = std::function<std::shared_ptr<UserInfo>()>;

  std::shared_ptr<UserInfo> Sender;
  std::int64_t TimeSent = 0;

  ORVANE_MEMBERS(DataMessageBase, DataModel,
                 ORVANE_PROPERTY(Sender),
                 ORVANE_PROPERTY(TimeSent))

  // Sender = the signed-in user's record, TimeSent = now.
  DataMessageBase();

  std::chrono::local_time<std::chrono::microseconds> GetTimeSent() const;

  // The global state installs where the signed-in user comes from; tests
  // install a clock.
  static void SetSenderSource(SenderSource source);
  static void SetTicksSource(TicksSource source);
  // Local time now, in ticks.
  static std::int64_t LocalTicksNow();
};

// One chat line at a table.
class DataChat : public DataMessageBase {
 public:
  std::optional<std::string> Content;
  std::int32_t pos = 0;  // seat
  std::optional<std::string> username;

  ORVANE_MEMBERS(DataChat, DataMessageBase,
                 ORVANE_PROPERTY(Content),
                 ORVANE_PROPERTY(pos),
                 ORVANE_PROPERTY(username))

  DataChat() = default;
  // A line the user sends.
  explicit DataChat(std::optional<std::string> content);
  // A line received at the table.
  DataChat(std::optional<std::string> content, std::optional<std::string> username);
  DataChat(std::optional<std::string> content, std::int32_t pos);
};

// The preset chat phrases of one game.
class ChatMessage : public DataModel {
 public:
  std::int32_t game = 0;  // the game's numeric code
  std::optional<std::vector<std::string>> messages;

  ORVANE_MEMBERS(ChatMessage, DataModel,
                 ORVANE_FIELD(game),
                 ORVANE_LIST_PROPERTY(messages))

  ChatMessage() = default;
  ChatMessage(std::int32_t game, std::optional<std::vector<std::string>> messages);
};

class DataChatMessage : public DataModel {
 public:
  std::optional<std::vector<std::shared_ptr<ChatMessage>>> chatMessages;

  ORVANE_MEMBERS(DataChatMessage, DataModel,
                 ORVANE_LIST_PROPERTY(chatMessages))

  DataChatMessage() = default;
  explicit DataChatMessage(std::optional<std::vector<std::shared_ptr<ChatMessage>>> chatMessages);
};

}  // namespace Orvane::Core::Model
