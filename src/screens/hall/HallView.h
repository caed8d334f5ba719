/*
 * Declares the abstract interfaces through which a screen's view and its presenter can call each
 * other without knowing the concrete classes.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Orvane::Screens {

// The view/presenter split every hall screen follows.
class IPresenter {
 public:
  virtual ~IPresenter() = default;
  virtual void ViewStart() = 0;
  virtual void ViewEnd() = 0;
};

class IView {
 public:
  using ConfirmAnswer = std::function<void(std::optional<bool> answer)>;
  virtual ~IView() = default;
  virtual void ShowError(const std::string& message) = 0;
  // The answer is optional, so a callback must handle an empty value apart from false.
  virtual void ShowConfirm(const std::string& message, ConfirmAnswer answer) = 0;
};

}  // namespace Orvane::Screens
