// The headless back end's network: connections answered from the test's
// script and recorded byte for byte, or, when a test allows it, real
// sockets for servers on the loopback interface.
#include <algorithm>
#include <map>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/headless/headless_internal.h"
#include "platform/net.h"
#include "platform/shared/os_net.h"

namespace headless {

namespace {

// Scripted hosts resolve to made-up addresses in a range kept for tests
// (198.18.0.0/15), so a connection finds its script by address.
constexpr std::uint32_t FirstFakeAddress = 0xC6120001u;

// One open connection. Scripted ones (fd -1) make their reply once, on the first receive, and hand
// it out from pending.
struct Connection {
  std::size_t record = 0;  // index into Records
  int fd = -1;             // real socket, or -1 when scripted
  NetScript script;
  bool answered = false;   // the reply has been made
  std::string pending;     // reply bytes not yet received
};

// Keyed by host name, as given to SetNetScript and ResolveIPv4.
std::map<std::string, NetScript> Scripts;
// Made-up address to scripted host; entries stay until ResetNet, so a host keeps its address.
std::map<std::uint32_t, std::string> FakeHosts;
// Resolved real address back to its name, so the connection's record can name the host.
std::map<std::uint32_t, std::string> RealHosts;
std::map<int, Connection> Open;
// Records outlive their connections; Connection::record indexes here, valid because the vector
// only grows until ResetNet.
std::vector<NetConnection> Records;
// Starts at 1 so that 0 stays the empty handle.
int NextHandle = 1;
bool RealSockets = false;

Connection* Find(int handle) {
  auto it = Open.find(handle);
  return it == Open.end() ? nullptr : &it->second;
}

}  // namespace

void ResetNet() {
  for (auto& [handle, c] : Open) plat::os::Close(c.fd);
  Scripts.clear();
  FakeHosts.clear();
  RealHosts.clear();
  Open.clear();
  Records.clear();
  NextHandle = 1;
  RealSockets = false;
}

void SetNetScript(const std::string& host, NetScript script) { Scripts[host] = std::move(script); }
void UseRealSockets(bool on) { RealSockets = on; }
const std::vector<NetConnection>& NetConnections() { return Records; }

}  // namespace headless

namespace plat {

using namespace headless;

std::uint32_t ResolveIPv4(const std::string& host, int timeoutMs) {
  if (Scripts.count(host)) {
    for (auto& [address, name] : FakeHosts)
      if (name == host) return address;
    // A new scripted host takes the next address in order: the first gets 0xC6120001, the second
    // 0xC6120002.
    std::uint32_t address = FirstFakeAddress + static_cast<std::uint32_t>(FakeHosts.size());
    FakeHosts[address] = host;
    return address;
  }
  // Unscripted hosts resolve only when real sockets are allowed; otherwise they look unresolvable.
  if (!RealSockets) return 0;
  std::uint32_t address = os::Resolve(host, timeoutMs);
  if (address) RealHosts[address] = host;
  return address;
}

// A scripted host's address picks its script, copied here, so a later SetNetScript leaves this
// connection's replies as they were. Refuse fails at once, while NeverConnect waits out the whole
// timeout as an unanswered server would.
int NetConnect(std::uint32_t address, int port, int timeoutMs) {
  Connection c;
  std::string host;
  auto fake = FakeHosts.find(address);
  if (fake != FakeHosts.end()) {
    host = fake->second;
    c.script = Scripts[host];
    if (c.script.kind == NetScript::Refuse) return 0;
    if (c.script.kind == NetScript::NeverConnect) {
      SleepMs(timeoutMs);
      return 0;
    }
  } else {
    if (!RealSockets) return 0;
    c.fd = os::Connect(address, port, timeoutMs);
    if (c.fd < 0) return 0;
    auto real = RealHosts.find(address);
    // Empty when the address was not resolved through ResolveIPv4.
    host = real != RealHosts.end() ? real->second : "";
  }
  c.record = Records.size();
  Records.push_back(NetConnection{host, port, "", false});
  int handle = NextHandle++;
  Open[handle] = std::move(c);
  return handle;
}

bool NetSend(int connection, const std::string& bytes, int timeoutMs) {
  Connection* c = Find(connection);
  if (!c) return false;
  // A scripted send always succeeds; a real send's bytes are recorded only once they went out.
  if (c->fd >= 0 && !os::Send(c->fd, bytes, timeoutMs)) return false;
  Records[c->record].sent += bytes;
  return true;
}

NetRead NetReceive(int connection, std::string& out, int maxBytes, int timeoutMs) {
  Connection* c = Find(connection);
  if (!c || maxBytes <= 0) return NetRead::Failed;
  if (c->fd >= 0) return os::Receive(c->fd, out, maxBytes, timeoutMs);
  if (!c->answered) {
    c->answered = true;
    // A serve function sees only the bytes sent before this first receive; later sends do not
    // change the reply.
    c->pending = c->script.serve ? c->script.serve(Records[c->record].sent) : c->script.reply;
  }
  if (!c->pending.empty()) {
    // The reply goes out in pieces of at most maxBytes: a 10-byte reply read 4 at a time gives 4,
    // 4, then 2.
    std::size_t n = std::min(c->pending.size(), static_cast<std::size_t>(maxBytes));
    out.append(c->pending, 0, n);
    c->pending.erase(0, n);
    return NetRead::Data;
  }
  // Once drained, a closing script reports End; otherwise the call waits out the timeout like a
  // silent server.
  if (c->script.closes) return NetRead::End;
  SleepMs(timeoutMs);
  return NetRead::TimedOut;
}

void NetClose(int connection) {
  Connection* c = Find(connection);
  if (!c) return;
  os::Close(c->fd);
  // The record stays, marked closed, for NetConnections.
  Records[c->record].closed = true;
  Open.erase(connection);
}

}  // namespace plat
