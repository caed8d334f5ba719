#pragma once

#include <functional>
#include <string>

namespace Orvane::Screens {

// What a presenter shows through its view.
class IView {
 public:
  virtual ~IView() = default;
  virtual void ShowError(const std::string& message) = 0;
  virtual void ShowConfirm(const std::string& message, std::function<void(bool)> callback) = 0;
};

// A presenter is started and ended with its view.
class IPresenter {
 public:
  virtual ~IPresenter() = default;
  virtual void ViewStart() = 0;
  virtual void ViewEnd() = 0;
};

}  // namespace Orvane::Screens
