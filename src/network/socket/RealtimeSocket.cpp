#include "network/socket/RealtimeSocket.h"

#include "foundation/logging/Logger.h"
#include "network/payload/PayloadUtility.h"
#include "network/socket/SocketHost.h"
#include "network/socket/SocketLog.h"

namespace Orvane::Core::Network::Socket {

namespace {

bool Debugging() { return SocketHost::Get().IsDebug(); }

}  // namespace

RealtimeSocket::RealtimeSocket(ClientFactory factory) : factory_(std::move(factory)) {}

RealtimeSocket::~RealtimeSocket() {
  networkChange_.Cancel();
  DropClientListeners();
}

void RealtimeSocket::DropClientListeners() {
  if (!client_) return;
  client_->RemoveAllEventListeners();
  client_->RemoveAllLogListeners();
}

void RealtimeSocket::InitSocket() {
  // The client being replaced is closed without a word, so no connection of
  // it lives on undrained beside the new one.
  DropClientListeners();
  client_.reset();
  client_ = factory_ ? factory_() : std::make_unique<Realtime::Client>(Realtime::ClientOptions{.debug = true});

  for (const std::string& type : Realtime::Client::EventTypes())
    client_->AddEventListener(type, [this](const Realtime::Event& event) { ListenerDelegate(event); });
  client_->SetReconnectionSeconds(10);
  // Always queued: events reach the application on the thread that drains,
  // never on the network thread.
  client_->SetQueuedDelivery(true);
  for (Realtime::LogLevel level : Realtime::kAllLogLevels)
    client_->AddLogListener(level, [this](const Realtime::Event& event) { OnDebugMessage(event); });
  client_->SetUseHttpTunnel(SocketHost::Get().NetworkType() == Utils::ENetworkDataType::MobileData);

  // One subscription for the run: it acts on whichever client is current.
  if (!networkChange_.IsActive()) {
    networkChange_ = SocketHost::Get().OnNetworkChange().Add(
        [this](Utils::ENetworkDataType, Utils::ENetworkDataType toData) {
          if (client_) client_->SetUseHttpTunnel(toData == Utils::ENetworkDataType::MobileData);
        });
  }
  SocketAbstract::InitSocket();
}

void RealtimeSocket::Connect() {
  std::weak_ptr<RealtimeSocket> self = weak_from_this();
  SocketHost::Get().QueueOnMainThread([self] {
    if (auto socket = self.lock()) socket->ConnectNow();
  });
}

void RealtimeSocket::ConnectNow() {
  SocketAbstract::Connect();
  if (client_ && client_->IsConnected()) return;
  InitSocket();
  ISocketHost& host = SocketHost::Get();
  SocketEndpoint endpoint = host.Endpoint();
  configData_.host = endpoint.host;
  configData_.port = endpoint.port;
  configData_.zone = endpoint.zone;
  Realtime::ConnectConfig config;
  config.host = configData_.host;
  config.port = configData_.port;
  config.webPort = endpoint.webPort;
  config.zone = configData_.zone;
  config.tls = std::move(endpoint.tls);
  client_->Connect(config);
  Logger::Log(ELogColor::GREEN, "Connecting to {0}:{1}", {configData_.host, configData_.port});
  Realtime::Client* client = client_.get();
  host.SetFrameAction([this, client] {
    // Only the current client is drained; a replaced one is gone.
    if (client_.get() == client) client->ProcessEvents();
  });
}

void RealtimeSocket::Reconnect() {
  if (client_) client_->RemoveAllEventListeners();
  Connect();
}

void RealtimeSocket::Disconnect() {
  if (client_) client_->RemoveAllEventListeners();
  SocketAbstract::Disconnect();
  if (client_) client_->Disconnect();
}

bool RealtimeSocket::IsConnected() const { return client_ && client_->IsConnected(); }

void RealtimeSocket::Close() {
  if (client_) client_->RemoveAllEventListeners();
}

void RealtimeSocket::Request(const ISocketRequest& request) {
  const auto* server = dynamic_cast<const ServerRequest*>(&request);
  if (server == nullptr) {
    Logger::LogError("Not a server request: dropped");
    return;
  }
  if (!client_) {
    Logger::LogError("Socket not initialised: request dropped");
    return;
  }
  client_->Send(server->Resquest());
  if (Debugging()) Logger::Log(ELogColor::MAGENTA, SocketLog::DescribeRequest(server->Resquest()));
}

void RealtimeSocket::ListenerDelegate(const Realtime::Event& event) {
  if (event.type == Realtime::EventType::Handshake) return;
  if (Debugging()) {
    const std::string command = Utils::Utility::CommandOf(event.params).value_or("");
    Logger::Log(ELogColor::CYAN, "{0}: {1}", {event.type, SocketLog::Dump(event.params, command)});
  }
  // A copy: a listener may replace the client (and with it this event)
  // while the event is being handled.
  ServerResponse response(event);
  try {
    DispatchResponse(response.Type(), response);
  } catch (...) {
    // The failing handler ends this event's handling; later events go on.
    Logger::LogException(std::current_exception());
  }
}

void RealtimeSocket::OnDebugMessage(const Realtime::Event& event) {
  if (!Debugging()) return;
  Logger::Log("{0}: {1}", {event.type, event.params.GetText("message").ValueOr("")});
}

}  // namespace Orvane::Core::Network::Socket
