#pragma once

// The picture picker of a Linux desktop: the desktop's own file chooser
// (zenity or kdialog, whichever is installed, started with an argument
// vector, never through a shell) and, where there is none, a dialog with a
// path field. A picked file is handed on only when it is a PNG or JPEG
// picture within kMaxPictureBytes; anything else counts as nothing picked
// and says why.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "foundation/device/BrowseImage.h"

namespace Orvane::Engine {
class Button;
class InputField;
class TemplateRegistry;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

class DesktopPicturePicker final : public Device::IBrowseImage {
 public:
  // The largest picture taken, as for any picture the client downloads.
  static constexpr std::size_t kMaxPictureBytes = 4u * 1024u * 1024u;
  static constexpr const char* kNotAPicture = "Vui lòng chọn ảnh PNG hoặc JPEG không quá 4 MB.";

  // Runs a program with its arguments and answers what it wrote, or none
  // when it could not run or ended in failure (a cancelled choice). Blocks:
  // it runs on a worker.
  using Runner = std::function<std::optional<std::string>(const std::vector<std::string>& argv)>;
  // The full path of an installed program, or none.
  using Finder = std::function<std::optional<std::string>(std::string_view program)>;
  // Where the checked path goes ("" for nothing), on the main thread.
  using Answer = std::function<void(const std::string& path)>;

  DesktopPicturePicker(Answer answer, Runner runner = RunCapture, Finder finder = FindOnPath);

  void GetImageFromGallery(const std::string& objectName, const std::string& method,
                           const std::string& cacheFileName) override;

  // The chooser's argument vector for the first installed of zenity and
  // kdialog; none without either.
  std::optional<std::vector<std::string>> ChooserCommand() const;
  // The path when it names a PNG or JPEG file within the cap; "" (and a
  // message) otherwise.
  static std::string Checked(const std::string& path);
  // Whether the bytes begin as a PNG or a JPEG does.
  static bool IsPngOrJpeg(std::string_view head);

  static std::optional<std::string> FindOnPath(std::string_view program);
  static std::optional<std::string> RunCapture(const std::vector<std::string>& argv);

 private:
  Answer answer_;
  Runner runner_;
  Finder finder_;
};

// The path field, where the desktop has no file chooser.
class DialogPicturePath final : public Service::AbstractDialogData {
 public:
  static constexpr const char* kTitle = "CHỌN ẢNH ĐẠI DIỆN";
  explicit DialogPicturePath(std::function<void(const std::string& path)> done)
      : AbstractDialogData(kTitle, ""), done(std::move(done)) {}
  void ShowDialog() override;

  std::function<void(const std::string& path)> done;
};

class DialogPicturePathView final : public Service::BaseDialog<DialogPicturePath, DialogPicturePathView> {
 public:
  explicit DialogPicturePathView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogPicturePath", 1, true}; }

  Engine::Ref<Engine::InputField> inputPath;
  Engine::Ref<Engine::Button> btnChoose, btnCancel;

 protected:
  void BindFields() override;

 private:
  void Finish(const std::string& path);
};

void InstallPicturePicker(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
