/*
 * Builds the content records and fills in what their callers leave out. A chat line is stamped on
 * construction with a sender and a time, taken from two replaceable sources shared by the process
 * under one mutex. Times are kept as local ticks, and GetTimeSent turns them back into a chrono
 * time. The mailbox is filtered and sorted before its listeners hear of it.
 */
#include "network/model/ContentRecords.h"

#include <algorithm>
#include <ctime>
#include <mutex>

namespace Orvane::Core::Model {

namespace {

// 0001-01-01 to 1970-01-01 in 100 ns ticks.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;

struct Sources {
  std::mutex mutex;
  DataMessageBase::SenderSource sender;
  DataMessageBase::TicksSource ticks;
};

Sources& GetSources() {
  static Sources sources;
  return sources;
}

}  // namespace

DataInbox::DataInbox(std::optional<Messages> inbox) : inbox(std::move(inbox)) {}

void DataInbox::UpdateInbox(Messages messages) {
  // Nulls must go first, because the comparison below dereferences both pointers.
  std::erase(messages, nullptr);
  std::stable_sort(messages.begin(), messages.end(),
                   [](const std::shared_ptr<DataMessage>& a, const std::shared_ptr<DataMessage>& b) {
                     // For example, a read message of time 300 and unread ones of 100 and 200 end
                     // up as 200, 100, 300.
                     if (a->seen != b->seen) return !a->seen;
                     return a->time > b->time;
                   });
  inbox = std::move(messages);
  DispatchDataChanged();
}

Announcement::Announcement(std::optional<std::string> title, std::optional<std::string> content,
                           std::optional<std::string> url)
    : title(std::move(title)), content(std::move(content)), url(std::move(url)) {}

DataAnnouncements::DataAnnouncements(std::optional<std::vector<std::shared_ptr<Announcement>>> announcements,
                                     std::optional<std::string> marquees)
    : announcements(std::move(announcements)), marquees(std::move(marquees)) {}

DataDailyGift::DataDailyGift(std::optional<std::vector<std::int32_t>> rewards, std::int32_t dayNumber, bool show,
                             std::optional<std::string> message)
    : show(show), message(std::move(message)), rewards(std::move(rewards)), dayNumber(dayNumber) {}

DataMessageBase::DataMessageBase() {
  Sources& sources = GetSources();
  SenderSource sender;
  TicksSource ticks;
  {
    // The functions are copied under the lock and called after it is released, so a source may
    // itself install another one without deadlock.
    std::lock_guard lock(sources.mutex);
    sender = sources.sender;
    ticks = sources.ticks;
  }
  // Without an installed source the line has no sender, and the time comes from the local clock.
  Sender = sender ? sender() : nullptr;
  TimeSent = ticks ? ticks() : LocalTicksNow();
}

std::chrono::local_time<std::chrono::microseconds> DataMessageBase::GetTimeSent() const {
  // Ten ticks make a microsecond and the remainder is dropped: 25 ticks past the epoch give 2
  // microseconds. The result is local time, as TimeSent is.
  return std::chrono::local_time<std::chrono::microseconds>(std::chrono::microseconds((TimeSent - kUnixEpochTicks) / 10));
}

void DataMessageBase::SetSenderSource(SenderSource source) {
  Sources& sources = GetSources();
  std::lock_guard lock(sources.mutex);
  sources.sender = std::move(source);
}

void DataMessageBase::SetTicksSource(TicksSource source) {
  Sources& sources = GetSources();
  std::lock_guard lock(sources.mutex);
  sources.ticks = std::move(source);
}

std::int64_t DataMessageBase::LocalTicksNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // Fills tm_gmtoff with the zone's offset at this moment, daylight saving included.
  localtime_r(&seconds, &local);
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  // At UTC+2, one second after the epoch adds (1'000'000 + 7200 * 1'000'000) * 10 = 72'010'000'000
  // ticks.
  return kUnixEpochTicks + (sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 1'000'000) * 10;
}

// Like the two constructors below, this runs DataMessageBase() first, so a received line also gets
// the sender source's user and its creation time here.
DataChat::DataChat(std::optional<std::string> content) : Content(std::move(content)) {}

DataChat::DataChat(std::optional<std::string> content, std::optional<std::string> username)
    : Content(std::move(content)), username(std::move(username)) {}

DataChat::DataChat(std::optional<std::string> content, std::int32_t pos) : Content(std::move(content)), pos(pos) {}

ChatMessage::ChatMessage(std::int32_t game, std::optional<std::vector<std::string>> messages)
    : game(game), messages(std::move(messages)) {}

DataChatMessage::DataChatMessage(std::optional<std::vector<std::shared_ptr<ChatMessage>>> chatMessages)
    : chatMessages(std::move(chatMessages)) {}

}  // namespace Orvane::Core::Model
