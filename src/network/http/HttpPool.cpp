/*
 * Builds GET requests for the web handler and turns their responses into plain callbacks, with the
 * start-up meta data as the main use. GetMeta builds a path from the client's details, sends it
 * through Request, parses the bytes with ReadMeta and stores the record in the context before it
 * reports success. Request wraps the path in a SimpleHttpRequest, whose response handler reduces
 * the outcome to a flag, a text and the bytes. When no context or handler is installed, the
 * failure is queued on the main thread, so callers get it the same way as a network answer.
 */
#include "network/http/HttpPool.h"

#include <algorithm>

#include "foundation/logging/Logger.h"
#include "foundation/util/Url.h"
#include "network/http/HttpServices.h"
#include "network/http/SimpleHttpRequest.h"
#include "network/http/WebContext.h"
#include "network/protocol/ProtoUtility.h"

namespace Orvane::Core::Network::Http {
namespace {

namespace web = ::game::message::protobuf::web;

constexpr const char* kNoContext = "The web server is not configured";

// The optional is filled for every input, so an address of 0 gives four bytes and not an absent
// value.
std::optional<std::vector<std::uint8_t>> AddressBytes(std::int32_t address) {
  const std::array<std::uint8_t, 4> bytes = Utils::ProtoUtility::IntToBytes(address);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

void NameValueCollection::Add(const std::string& name, std::string value) {
  // A linear search keeps the names in the order they were first added; a repeated name appends to
  // its own values instead of making a second entry.
  auto found = std::find_if(entries_.begin(), entries_.end(), [&name](const auto& entry) { return entry.first == name; });
  if (found == entries_.end()) {
    entries_.emplace_back(name, std::vector<std::string>{std::move(value)});
  } else {
    found->second.push_back(std::move(value));
  }
}

std::string HttpPool::ToQueryString(const NameValueCollection& nvc) {
  std::string query = "?";
  // A flag is needed because the query already holds "?" and so is never empty. Name "a" with "1"
  // and "2", then "b" with "x y", gives "?a=1&a=2&b=x%20y".
  bool first = true;
  for (const auto& [name, values] : nvc.Entries()) {
    for (const std::string& value : values) {
      if (!first) query += '&';
      first = false;
      query += Utils::Url::PercentEncode(name);
      query += '=';
      query += Utils::Url::PercentEncode(value);
    }
  }
  return query;
}

void HttpPool::Request(const std::string& path, RequestCallback callback) {
  std::shared_ptr<IWebContext> context = WebContext::Current();
  // A missing context and a context without a handler end in the same failure below.
  std::shared_ptr<IHttp> handler = context ? context->WWWHandler() : nullptr;
  if (!handler) {
    Logger::LogError("HttpPool: no web handler is installed; nothing is sent to " + path);
    HttpServices::Current()->queueOnMainThread([callback = std::move(callback)] {
      if (callback) callback(false, kNoContext, {});
    });
    return;
  }
  Request(*handler, path, std::move(callback));
}

void HttpPool::Request(IHttp& handler, const std::string& path, RequestCallback callback) {
  // It must be owned by a shared_ptr, since SimpleHttpRequest::Start refuses to send otherwise.
  // Its transport and time-out callbacks then hold it, so it outlives this function.
  auto request = std::make_shared<SimpleHttpRequest>(path);
  request->SetOnResponse([callback = std::move(callback)](IHttpRequest&, IHttpResponse& response) {
    if (!callback) return;
    // Success is read from the error text, not from State: SimpleHttpRequest clears the text for a
    // 2xx answer.
    if (response.Error().empty()) {
      callback(true, response.Data(), response.Bytes());
    } else {
      callback(false, response.Error(), response.Bytes());
    }
  });
  handler.Request(request);
}

std::string HttpPool::MetaPath(const Model::DataClientDetails& details) {
  NameValueCollection query;
  // Absent details are still sent, as empty values: with all three missing the path is
  // "/zq/meta?d=&v=&i=".
  query.Add("d", details.platform.value_or(""));
  query.Add("v", details.version ? details.version->ToString() : "");
  query.Add("i", details.bundleId.value_or(""));
  return std::string(kMetaPath) + ToQueryString(query);
}

std::shared_ptr<Model::DataMetaInfo> HttpPool::ToMetaInfo(const web::PB_ServerMetaData& meta) {
  auto info = std::make_shared<Model::DataMetaInfo>();
  // Protobuf returns a default instance for a part that is not set, so without the has_ tests a
  // missing server would turn into a record of default values.
  if (meta.has_server()) {
    const web::PB_Server& server = meta.server();
    info->server = std::make_shared<Model::DataServerInfo>(server.id(), server.name(), AddressBytes(server.ip()),
                                                           AddressBytes(server.assetsip()), server.port());
  }
  // Copied without a has_ test: a message that lacks it gives the field's default text.
  info->mainternanceMessage = meta.mainternancemessage();
  if (meta.has_promotion()) {
    const web::PB_Promotion& promotion = meta.promotion();
    info->promotion =
        std::make_shared<Model::DataPromotionInfo>(promotion.weburl(), promotion.iconurl(), promotion.eventname());
  }
  if (meta.has_versionupdate()) {
    const web::PB_VersionUpdate& update = meta.versionupdate();
    info->versionUpdate = std::make_shared<Model::DataVersionUpdate>(
        update.versionstring(), update.versionupdatemessage(), update.updateurl(), update.forceupdate());
  }
  if (meta.has_supportinfo()) {
    info->supportInfo = std::make_shared<Model::DataSupportInfo>(meta.supportinfo().phone(), meta.supportinfo().fbsupport());
  }
  if (meta.has_forgetpasswordsms()) {
    info->smsInfo = std::make_shared<Model::DataSmsInfo>(meta.forgetpasswordsms().shorcode(),
                                                         meta.forgetpasswordsms().command());
  }
  return info;
}

std::shared_ptr<Model::DataMetaInfo> HttpPool::ReadMeta(const std::vector<std::uint8_t>& body, std::string& error) {
  Utils::ProtoReadStatus status;
  std::optional<web::PB_ServerMetaData> meta = Utils::ProtoUtility::ProtobufBinaryToObject<web::PB_ServerMetaData>(
      std::span<const std::uint8_t>(body.data(), body.size()), &status);
  // `error` is written only on this path; after a successful read it keeps what the caller had in
  // it.
  if (!meta) {
    error = "The meta data cannot be read: " + status.ToString();
    return nullptr;
  }
  return ToMetaInfo(*meta);
}

void HttpPool::GetMeta(MetaCallback callback) {
  std::shared_ptr<IWebContext> context = WebContext::Current();
  if (!context) {
    Logger::LogError("HttpPool: no web context is installed; the meta data is not requested");
    HttpServices::Current()->queueOnMainThread([callback = std::move(callback)] {
      if (callback) callback(false, kNoContext);
    });
    return;
  }
  std::shared_ptr<const Model::DataClientDetails> details = context->ClientDetails();
  // Missing client details do not stop the request; a default record takes their place.
  const std::string path = MetaPath(details ? *details : Model::DataClientDetails());
  // The lambda holds the context read above, so the meta data is stored there even if another
  // context is installed while the request runs.
  Request(path, [context, callback = std::move(callback)](bool ok, const std::string& text,
                                                           const std::vector<std::uint8_t>& bytes) {
    if (!ok) {
      if (callback) callback(false, text);
      return;
    }
    std::string error;
    std::shared_ptr<Model::DataMetaInfo> metadata = ReadMeta(bytes, error);
    if (!metadata) {
      // The stored meta data stays as it was.
      Logger::LogError(error);
      if (callback) callback(false, error);
      return;
    }
    // Stored before the callback runs, so that the callback already finds the new record in the
    // context.
    context->SetMetadata(std::move(metadata));
    if (callback) callback(true, text);
  });
}

}  // namespace Orvane::Core::Network::Http
