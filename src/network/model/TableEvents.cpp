/*
 * Builds the event records for game tables: the constructors move in the texts and lists they take
 * by value, and ResponseMCommand turns a wire list into records of its own.
 */
#include "network/model/TableEvents.h"

namespace Orvane::Core::Model {

DataReceipt::DataReceipt(std::int32_t userId, std::int64_t gold, std::int64_t goldAmount)
    : userId(userId), gold(gold), goldAmount(goldAmount) {}

// std::in_place makes the list present before the body runs, so an empty wire list gives an empty
// list, not null.
ResponseMCommand::ResponseMCommand(const WireReceipts& receipts) : myReceipts(std::in_place) {
  myReceipts->reserve(static_cast<std::size_t>(receipts.size()));
  for (const auto& receipt : receipts) {
    myReceipts->push_back(std::make_shared<DataReceipt>(receipt.userid(), receipt.gold(), receipt.goldamount()));
  }
}

ResponseChat::ResponseChat(std::int32_t position, std::optional<std::string> content)
    : position(position), content(std::move(content)) {}

ResponseUserReady::ResponseUserReady(std::int32_t position, std::optional<std::vector<std::int32_t>> positions,
                                     bool isReady)
    : isReady(isReady), position(position), positions(std::move(positions)) {}

ResponseJarBurn::ResponseJarBurn(std::optional<std::string> name, std::int32_t gold) : name(std::move(name)), gold(gold) {}

}  // namespace Orvane::Core::Model
