#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/web.pb.h"
#include "network/http/IHttp.h"
#include "network/model/MetaRecords.h"

namespace Orvane::Core::Network::Http {

// Names with one or more values each, in the order the names were first
// added.
class NameValueCollection {
 public:
  void Add(const std::string& name, std::string value);
  bool Empty() const { return entries_.empty(); }
  const std::vector<std::pair<std::string, std::vector<std::string>>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> entries_;
};

// The requests the client makes through its web handler.
class HttpPool {
 public:
  // (ok, text, bytes): the text is empty on success, the failure's text
  // otherwise.
  using RequestCallback = std::function<void(bool ok, const std::string& text, const std::vector<std::uint8_t>& bytes)>;
  using MetaCallback = std::function<void(bool ok, const std::string& text)>;

  static constexpr const char* kMetaPath = "/zq/meta";

  // "?" and "name=value" for every value of every name, in order, each part
  // percent-encoded but for the unreserved characters, joined by "&". An
  // empty collection gives "?".
  static std::string ToQueryString(const NameValueCollection& nvc);

  // GET `path` through the installed context's web handler; the answer
  // comes on the main thread: (true, "", body) or (false, error, bytes).
  static void Request(const std::string& path, RequestCallback callback);
  // The same through `handler`.
  static void Request(IHttp& handler, const std::string& path, RequestCallback callback);

  // The start-up meta data: stores it in the global state and answers
  // (true, ""), or answers (false, why) and leaves the stored one as it was.
  // A body that is not a PB_ServerMetaData is a failure too.
  static void GetMeta(MetaCallback callback);

  // "/zq/meta?d=<platform>&v=<version>&i=<bundle id>"
  static std::string MetaPath(const Model::DataClientDetails& details);
  // The meta record of a message: a part the message lacks stays absent.
  static std::shared_ptr<Model::DataMetaInfo> ToMetaInfo(const ::game::message::protobuf::web::PB_ServerMetaData& meta);
  // Reads an answer body; none, with the reason in `error`, when it is not
  // a PB_ServerMetaData.
  static std::shared_ptr<Model::DataMetaInfo> ReadMeta(const std::vector<std::uint8_t>& body, std::string& error);
};

}  // namespace Orvane::Core::Network::Http
