/*
 * Runs the layering script as a child process and judges it by its exit status and its printed
 * text. CleanTree writes a faultless source tree, a Break spoils one part of it, and RunCheck
 * starts the script on the result. Every break gets a tree built anew under its own name, so none
 * sees what another left behind. The clean run is the baseline: without it a reported fault could
 * come from the tree itself and not from the break.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>

#include "support/output/TestOutput.h"

// scripts/check-layers over a small tree of three levels (low, mid, top):
// the clean tree passes, and each deliberate break fails with its own line.
namespace Orvane::Testing {
namespace {

namespace fs = std::filesystem;

struct Result {
  // Stays -1 when the command could not be started or did not exit normally, which no test
  // accepts.
  int status = -1;
  std::string output;
};

// Error output is merged into the normal output, so a Python traceback shows up in the failure
// message and also spoils the clean run's expected empty output. The single quotes keep a root
// with spaces in its path one argument.
Result RunCheck(const fs::path& root) {
  const std::string command = std::string("python3 ") + ORVANE_SOURCE_DIR + "/scripts/check-layers --root '" +
                              root.string() + "' 2>&1";
  Result result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  // fgets takes at most 511 characters at a time; a longer line arrives in pieces, which are
  // appended in order.
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.output += buffer.data();
  const int status = ::pclose(pipe);
  // pclose returns a packed wait status, not the exit code: on Linux an exit with 1 comes back as
  // 256. WEXITSTATUS has a meaning only when WIFEXITED holds.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Replaces a file that already exists, which is how a break overwrites part of the clean tree. The
// temporary stream closes at the end of its statement, so the text is on disk before the script
// starts.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// low <- mid <- top, each one library; mid/util is on the same level as mid.
fs::path CleanTree(const std::string& name) {
  const fs::path root = OutputDir() / "check-layers" / name;
  // Clears the leftovers of an earlier run; an old Extra.cpp, for instance, would otherwise count
  // as a fault.
  fs::remove_all(root);
  Write(root / "README.md", "tree\n");
  Write(root / "src/layers.txt",
        "# lowest first\n"
        "low: low\n"
        "mid: mid mid/*\n"
        "top: top\n"
        "root: README.md src\n"
        "local: build\n");
  Write(root / "src/low/Low.h", "#pragma once\n");
  Write(root / "src/low/Low.cpp", "#include \"low/Low.h\"\n");
  Write(root / "src/low/CMakeLists.txt", "orvane_add_library(low\n  SOURCES\n    Low.cpp\n)\n");
  Write(root / "src/mid/Mid.h", "#pragma once\n#include \"low/Low.h\"\n#include \"mid/util/Util.h\"\n");
  Write(root / "src/mid/Mid.cpp", "#include \"mid/Mid.h\"\n#include <vector>\n");
  Write(root / "src/mid/CMakeLists.txt", "# mid\norvane_add_library(mid\n  SOURCES Mid.cpp\n  DEPS low mid_util\n)\n");
  // Util.h and Mid.h include each other, and their libraries depend on each other too. Both
  // folders are on level mid, and the clean run expects this to pass.
  Write(root / "src/mid/util/Util.h", "#pragma once\n#include \"../Mid.h\"\n");
  Write(root / "src/mid/util/Util.cpp", "#include \"mid/util/Util.h\"\n");
  // The library is named after the folder's path, mid/util becoming mid_util; the wrong_name break
  // calls it util instead.
  Write(root / "src/mid/util/CMakeLists.txt", "orvane_add_library(mid_util SOURCES Util.cpp DEPS mid)\n");
  Write(root / "src/top/Top.h", "#pragma once\n#include \"mid/Mid.h\"\n");
  Write(root / "src/top/main.cpp", "#include \"top/Top.h\"\n");
  Write(root / "src/top/Top.cpp", "#include \"top/Top.h\"\n");
  Write(root / "src/top/CMakeLists.txt",
        "orvane_add_library(top SOURCES Top.cpp DEPS mid)\norvane_add_executable(tool SOURCES main.cpp DEPS top)\n");
  fs::create_directories(root / "build");
  return root;
}

// One way to spoil a clean tree, with the line the script must print for it (without its
// "check-layers: " prefix) and the total it must report.
struct Break {
  const char* name;
  std::function<void(const fs::path& root)> apply;
  const char* message;
  int faults = 1;
};

TEST(CheckLayers, TheCleanTreeAndTheRealTreePass) {
  const Result clean = RunCheck(CleanTree("clean"));
  EXPECT_EQ(clean.status, 0) << clean.output;
  EXPECT_EQ(clean.output, "");

  // Checks the repository's own sources too, so a layering fault made anywhere in them fails this
  // test and is listed in its message.
  const Result real = RunCheck(ORVANE_SOURCE_DIR);
  EXPECT_EQ(real.status, 0) << real.output;
}

TEST(CheckLayers, FailsOnEachDeliberateBreak) {
  const Break breaks[] = {
      {"upward", [](const fs::path& r) { Write(r / "src/low/Low.cpp", "#include \"mid/Mid.h\"\n"); },
       "src/low/Low.cpp:1: includes mid/Mid.h of level 'mid' (mid) from level 'low'"},
      {"upward_in_header", [](const fs::path& r) { Write(r / "src/mid/Mid.h", "#pragma once\n#include <top/Top.h>\n"); },
       "src/mid/Mid.h:2: includes top/Top.h of level 'top' (top) from level 'mid'"},
      {"relative", [](const fs::path& r) { Write(r / "src/low/Low.h", "#pragma once\n#include \"../top/Top.h\"\n"); },
       "src/low/Low.h:2: includes ../top/Top.h of level 'top' (top) from level 'low'"},
      {"no_level", [](const fs::path& r) { Write(r / "src/stray/Stray.h", "#pragma once\n"); },
       "src/stray: a source folder on no level of src/layers.txt"},
      {"other_target",
       [](const fs::path& r) {
         Write(r / "src/low/CMakeLists.txt", "orvane_add_library(low SOURCES Low.cpp)\nadd_library(extra STATIC Low.cpp)\n");
       },
       "src/low/CMakeLists.txt: add_library(extra): a folder's CMakeLists.txt defines only its own library low"},
      {"wrong_name",
       [](const fs::path& r) { Write(r / "src/mid/util/CMakeLists.txt", "orvane_add_library(util SOURCES Util.cpp)\n"); },
       "src/mid/util/CMakeLists.txt: orvane_add_library(util): a folder's CMakeLists.txt defines only its own "
       "library mid_util",
       2},
      {"executable_below_the_top",
       [](const fs::path& r) {
         // The library itself keeps its right name, so the executable is the one fault expected,
         // although DEPS is dropped as well.
         Write(r / "src/mid/CMakeLists.txt",
               "orvane_add_library(mid SOURCES Mid.cpp)\norvane_add_executable(midtool SOURCES Mid.cpp)\n");
       },
       "src/mid/CMakeLists.txt: orvane_add_executable(midtool): a folder's CMakeLists.txt defines only its own "
       "library mid"},
      {"other_folders_file",
       [](const fs::path& r) {
         Write(r / "src/mid/CMakeLists.txt", "orvane_add_library(mid SOURCES Mid.cpp ../low/Low.cpp DEPS low)\n");
       },
       "src/mid/CMakeLists.txt: lists ../low/Low.cpp, not a file of this folder"},
      {"left_out", [](const fs::path& r) { Write(r / "src/low/Extra.cpp", "\n"); },
       "src/low/CMakeLists.txt: leaves out Extra.cpp"},
      {"no_cmakelists", [](const fs::path& r) { fs::remove(r / "src/mid/util/CMakeLists.txt"); },
       "src/mid/util: has sources but no CMakeLists.txt defining its library"},
      {"root_file", [](const fs::path& r) { Write(r / "fuzz-0.log", "INFO: Seed\n"); },
       "fuzz-0.log: not a file the repository root may hold"},
      {"root_folder", [](const fs::path& r) { Write(r / "prefs/restart/values.json", "{}\n"); },
       "prefs: not a file the repository root may hold"},
  };
  for (const Break& b : breaks) {
    SCOPED_TRACE(b.name);
    const fs::path root = CleanTree(b.name);
    b.apply(root);
    const Result result = RunCheck(root);
    // An uncaught Python error also exits with 1, so the status proves little without the message
    // checked next.
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(std::string("check-layers: ") + b.message), std::string::npos) << result.output;
    // The total shows that the break caused no further faults. With the prefix in the search text,
    // "11 fault(s)" cannot pass for "1 fault(s)".
    EXPECT_NE(result.output.find("check-layers: " + std::to_string(b.faults) + " fault(s)"), std::string::npos)
        << result.output;
  }
}

}  // namespace
}  // namespace Orvane::Testing
