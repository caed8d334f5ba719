// Silent sinks for every fuzzer: the application's log and protobuf's own
// (which reports each string field that is not UTF-8). libFuzzer's own
// output and the sanitizers' reports are untouched.

#include <google/protobuf/stubs/logging.h>

#include <memory>
#include <string_view>

#include "foundation/settings/FoundationSettings.h"

namespace {

[[maybe_unused]] const bool quiet = [] {
  auto settings = std::make_shared<Orvane::Utils::PlainSettings>(Orvane::Utils::FoundationConfig{},
                                                                 [](std::string_view) {});
  settings->SetIsDebug(false);
  Orvane::Utils::FoundationSettings::Install(std::move(settings));
  google::protobuf::SetLogHandler(nullptr);
  return true;
}();

}  // namespace
