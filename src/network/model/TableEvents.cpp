#include "network/model/TableEvents.h"

namespace Orvane::Core::Model {

DataReceipt::DataReceipt(std::int32_t userId, std::int64_t gold, std::int64_t goldAmount)
    : userId(userId), gold(gold), goldAmount(goldAmount) {}

ResponseChat::ResponseChat(std::int32_t position, std::optional<std::string> content)
    : position(position), content(std::move(content)) {}

ResponseUserReady::ResponseUserReady(std::int32_t position, std::optional<std::vector<std::int32_t>> positions,
                                     bool isReady)
    : isReady(isReady), position(position), positions(std::move(positions)) {}

ResponseJarBurn::ResponseJarBurn(std::optional<std::string> name, std::int32_t gold) : name(std::move(name)), gold(gold) {}

}  // namespace Orvane::Core::Model
