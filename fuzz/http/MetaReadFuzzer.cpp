// Any answer body of the meta request: it is read as the meta data or
// refused, never more.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "network/http/HttpPool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> body(data, data + size);
  std::string error;
  auto meta = Orvane::Core::Network::Http::HttpPool::ReadMeta(body, error);
  if (meta && meta->server && !meta->server->ip) __builtin_trap();  // a server entry always has its address
  if (!meta && error.empty()) __builtin_trap();                      // a refusal always says why
  return 0;
}
