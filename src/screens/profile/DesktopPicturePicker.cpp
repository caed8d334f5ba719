/*
 * Lets the user pick a picture file, either through an external chooser program or by typing its
 * path into a dialog. GetImageFromGallery selects the route; the chooser runs on a worker, because
 * RunCapture blocks until the program ends, and its output is queued back to the main thread. Both
 * routes pass the path through Checked before the answer callback gets it, and an empty path means
 * nothing was picked. Finder and runner are injected functions, so the choice of program and its
 * execution can be replaced.
 */
#include "screens/profile/DesktopPicturePicker.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Selectable.h"
#include "foundation/logging/Logger.h"
#include "foundation/threading/ThreadHandler.h"
#include "screens/hall/DialogFields.h"
#include "screens/hall/HallWidgets.h"

// POSIX leaves this declaration to the program; posix_spawn is given it so that the chooser
// inherits the client's environment, such as its display settings.
extern char** environ;

namespace Orvane::Screens {

namespace {

// Tested before a chunk is appended, so the text can pass it by less than one chunk: 8191 bytes
// held plus 1024 read gives 9215 at most.
constexpr std::size_t kMaxChooserOutput = 8192;
constexpr const char* kTitle = "Chọn ảnh đại diện";

}  // namespace

DesktopPicturePicker::DesktopPicturePicker(Answer answer, Runner runner, Finder finder)
    : answer_(std::move(answer)), runner_(std::move(runner)), finder_(std::move(finder)) {}

// Tries the PATH folders in order and returns the first executable match. A name with a slash is
// refused, since it would be a path and not a program name. With PATH "bin::/usr/bin" and
// "zenity", "bin" and the empty entry are skipped and "/usr/bin/zenity" is tested.
std::optional<std::string> DesktopPicturePicker::FindOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || program.empty() || program.find('/') != std::string_view::npos) return std::nullopt;
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // Only absolute folders: a relative PATH entry would pick a program
    // from wherever the client was started.
    if (dir.empty() || dir.front() != '/') continue;
    std::string candidate = std::string(dir) + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// Blocks until the program closes its output and exits. argv[0] must be a full path, because
// posix_spawn, unlike posix_spawnp, does not search PATH.
std::optional<std::string> DesktopPicturePicker::RunCapture(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end; both original descriptors are then
  // closed in the child, as the copy on stdout is enough.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::vector<char*> args;
  // The pointers refer into argv's strings, which outlive the call; the list must end with a null
  // pointer.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // posix_spawn returns the error number itself. The parent's write end is already closed by now,
  // without which the read loop would never see the end of the output.
  if (error != 0) {
    ::close(pipeFds[0]);
    return std::nullopt;
  }
  std::string out;
  char buffer[1024];
  for (;;) {
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    // Past the cap the loop goes on reading and discards the data, so a talkative child does not
    // block on a full pipe.
    if (out.size() < kMaxChooserOutput) out.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  // Waiting also reaps the child; a wait interrupted by a signal is simply repeated.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::optional<std::vector<std::string>> DesktopPicturePicker::ChooserCommand() const {
  if (auto zenity = finder_("zenity"))
    return std::vector<std::string>{*zenity, "--file-selection", std::string("--title=") + kTitle,
                                    "--file-filter=PNG, JPEG | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
  if (auto kdialog = finder_("kdialog")) {
    const char* home = std::getenv("HOME");
    return std::vector<std::string>{*kdialog, "--title", kTitle, "--getopenfilename", home != nullptr ? home : "/",
                                    "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG|PNG, JPEG"};
  }
  return std::nullopt;
}

// Looks at the leading bytes and decodes nothing, so fewer than 8 bytes can match the JPEG start
// but not the PNG one.
bool DesktopPicturePicker::IsPngOrJpeg(std::string_view head) {
  constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  constexpr std::string_view kJpeg("\xFF\xD8\xFF", 3);
  return head.starts_with(kPng) || head.starts_with(kJpeg);
}

std::string DesktopPicturePicker::Checked(const std::string& path) {
  // Nothing picked is not an error, so a cancelled choice passes without the message.
  if (path.empty()) return "";
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(path, ec);
  const std::uintmax_t size = regular ? std::filesystem::file_size(path, ec) : 0;
  std::string head(8, '\0');
  // Type and size are settled before the file is opened. The cap is inclusive: 4194304 bytes pass,
  // 4194305 do not.
  if (regular && !ec && size > 0 && size <= kMaxPictureBytes) {
    std::ifstream in(path, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to what was really read, so a 5-byte file is not judged with padding bytes.
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (IsPngOrJpeg(head)) return path;
  }
  Logger::LogWarning("The picked file is not a PNG or JPEG picture within the size cap: {0}", {path});
  DialogFields::Message(kNotAPicture);
  return "";
}

// The three arguments are unused; the result goes to answer_. The callbacks capture copies of the
// answer and the runner instead of this, so they do not depend on the picker's lifetime.
void DesktopPicturePicker::GetImageFromGallery(const std::string&, const std::string&, const std::string&) {
  Answer answer = answer_;
  const auto command = ChooserCommand();
  if (!command) {
    Service::DialogService::Show(std::make_shared<DialogPicturePath>([answer](const std::string& path) {
      if (answer) answer(Checked(path));
    }));
    return;
  }
  Logger::Log("The picture chooser opens: " + command->front());
  // The chooser waits for the person: off the main thread, answered on it.
  Runner runner = runner_;
  auto chosen = [answer, runner, argv = *command] {
    std::optional<std::string> out = runner(argv);
    // No output, as after a cancelled choice, becomes an empty path. The chooser ends its line
    // with a newline, which is not part of the file name.
    std::string path = out.value_or("");
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // Checked runs on the main thread too, because it may open a message dialog.
    Utils::ThreadHandler::QueueOnMainThread([answer, path] {
      if (answer) answer(Checked(path));
    });
  };
  // When the job is not accepted, the caller still gets its empty answer, so the request does not
  // stay open.
  if (!Utils::ThreadHandler::RunAsync(chosen)) {
    Logger::LogWarning("No worker for the picture chooser");
    if (answer) answer("");
  }
}

// ---- path field --------------------------------------------------------------------------------

void DialogPicturePath::ShowDialog() { OpenView<DialogPicturePathView>(*this, true); }

void DialogPicturePathView::BindFields() {
  BaseDialog::BindFields();
  DialogFields::Bind(GetNode(), inputPath, "inputPath", "picture dialog");
  DialogFields::Bind(GetNode(), btnChoose, "btnChoose", "picture dialog");
  DialogFields::Bind(GetNode(), btnCancel, "btnCancel", "picture dialog");
  if (btnChoose) btnChoose->onClick.Add(this, [this] { Finish(inputPath ? inputPath->GetText() : ""); });
  if (btnCancel) btnCancel->onClick.Add(this, [this] { Finish(""); });
}

// The callback is copied out first: Destroy may release the view and its data, and the callback
// runs once the dialog is on its way out.
void DialogPicturePathView::Finish(const std::string& path) {
  auto done = data ? data->done : nullptr;
  GetNode().Destroy();
  if (done) done(path);
}

// The node names must match those bound in DialogPicturePathView::BindFields.
void InstallPicturePicker(Engine::TemplateRegistry& templates) {
  templates.Register(std::string(DialogPicturePathView::Prefab().Name), [](Engine::Node& root) {
    Service::DialogFrame frame = Service::BuildDialogFrame(root, {.panelSize = {860, 360}, .content = false});
    Widgets::Label(*frame.panel, "lbPath", {0, 80}, {760, 40}, 22, Widgets::kInk)
        ->SetText("Đường dẫn tới ảnh PNG hoặc JPEG:");
    Widgets::Input(*frame.panel, "inputPath", "/home/...", {0, 20}, {760, 56});
    Widgets::Button(*frame.panel, "btnChoose", "CHỌN", "btn_green", {-130, -100}, {220, 64});
    Widgets::Button(*frame.panel, "btnCancel", "HỦY", "btn_red", {130, -100}, {220, 64});
    root.AddComponent<DialogPicturePathView>();
  });
}

}  // namespace Orvane::Screens
