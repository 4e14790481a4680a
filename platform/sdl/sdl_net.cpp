// The real back end's network: the operating system's sockets. A handle is
// the descriptor plus one, so that 0 stays the empty handle.
#include "platform/net.h"
#include "platform/shared/os_net.h"

namespace plat {

std::uint32_t ResolveIPv4(const std::string& host, int timeoutMs) { return os::Resolve(host, timeoutMs); }

int NetConnect(std::uint32_t address, int port, int timeoutMs) {
  return os::Connect(address, port, timeoutMs) + 1;
}

bool NetSend(int connection, const std::string& bytes, int timeoutMs) {
  return os::Send(connection - 1, bytes, timeoutMs);
}

NetRead NetReceive(int connection, std::string& out, int maxBytes, int timeoutMs) {
  return os::Receive(connection - 1, out, maxBytes, timeoutMs);
}

void NetClose(int connection) { os::Close(connection - 1); }

}  // namespace plat
