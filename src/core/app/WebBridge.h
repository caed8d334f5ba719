#pragma once

#include <memory>

namespace Orvane::Core {

// Wires the web layer to the application: the context its calls read (the
// settings' HTTP endpoint and client identity, the web server of the
// selected row, the user's session id) and write (the meta data), the
// start-up meta request, and the download index around the cache's load and
// saves. Once, at start-up, before the application starts.
void InstallWeb();

}  // namespace Orvane::Core
