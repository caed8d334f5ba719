#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/dialogs/DialogCallback.h"

namespace Orvane::Service {

// What a dialog shows and whom it answers. Dialog data objects are always
// held by std::shared_ptr (std::make_shared<DialogMessage>(...)): the view
// keeps the data it shows alive.
class IDialogData {
 public:
  virtual ~IDialogData() = default;

  // Whether the dialog waits in the message queue of DialogService.
  virtual bool IsMessageDialog() const = 0;
  virtual const std::string& Title() const = 0;
  virtual void SetTitle(std::string title) = 0;
  virtual const std::string& Content() const = 0;
  virtual void SetContent(std::string content) = 0;
  // Answered once when a button closes the view.
  virtual const DialogCallback& ButtonCallback() const = 0;
  virtual void SetButtonCallback(DialogCallback callback) = 0;
  // The caption of the true, false and no-value buttons.
  virtual std::string ButtonName(DialogAnswer button) const = 0;
  virtual void SetButtonName(std::function<std::string(DialogAnswer)> buttonName) = 0;
  // Called when the view showing this data is destroyed.
  virtual const std::function<void()>& onDestroy() const = 0;
  virtual void SetOnDestroy(std::function<void()> onDestroy) = 0;

  // Opens this dialog's view with this data, at once.
  virtual void ShowDialog() = 0;
  virtual bool EqualTo(const IDialogData& other) const = 0;

  // Extra seconds DialogService waits before opening it (announcements).
  virtual double OpenDelaySeconds() const { return 0; }
  // Whether a live view shows this very data now. Code that waits for an
  // answer polls this: a view refilled by other data never answers.
  virtual bool IsShowing() const = 0;
};

}  // namespace Orvane::Service
