#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Core::Model {
class DataRoomInfo;
class JarHistories;
}  // namespace Orvane::Core::Model

namespace Orvane {

// The answers of the facades, each called at most once per request, on the
// main thread.
using DelegateAPICallback = std::function<void(bool status, const std::string& message)>;
// code: the server's error code; 0 on success.
using DelegateAPICallbackInt = std::function<void(bool status, const std::string& message, int code)>;
using DelegateAPICallbackObject = std::function<void(bool status, const std::string& message, const std::any& data)>;
using DelegateAPICallbackDataRoom = std::function<void(
    bool status, const std::string& message, const std::vector<std::shared_ptr<Core::Model::DataRoomInfo>>& data)>;
using DelegateAPICallbackDataJAR =
    std::function<void(bool status, const std::string& message, const std::shared_ptr<Core::Model::JarHistories>& jar)>;

// The payload of the card top-up answer ("t1").
struct TopupDone {
  int type = 0;
  int amount = 0;
};

// Calls the callback held in a slot once and empties the slot first, so a
// callback that makes a new request of the same kind keeps that one.
template <class F, class... Args>
void AnswerSlot(F& slot, Args&&... args) {
  if (!slot) return;
  F callback = std::move(slot);
  slot = nullptr;
  callback(std::forward<Args>(args)...);
}

}  // namespace Orvane
