#pragma once
// TCP connections over IPv4, each step with a time limit so that a server
// that stops answering can never hold the program for ever. Texts are
// bytes. A connection is an int handle; 0 is the empty handle.
#include <cstdint>
#include <string>

namespace plat {

// The first IPv4 address of a host name or dotted address, in host byte
// order; 0 when it cannot be resolved within timeoutMs.
std::uint32_t ResolveIPv4(const std::string& host, int timeoutMs);

// Connects to an address and port, waiting at most timeoutMs; 0 when the
// connection was refused, failed or did not complete in time.
int NetConnect(std::uint32_t address, int port, int timeoutMs);

// Sends every byte, waiting at most timeoutMs in all; false when the
// connection failed or the time ran out first.
bool NetSend(int connection, const std::string& bytes, int timeoutMs);

// Outcome of one NetReceive.
enum class NetRead { Data, End, Failed, TimedOut };

// Waits at most timeoutMs for bytes and appends what arrived (at most
// maxBytes) to out. End: the peer closed the connection and everything has
// been read.
NetRead NetReceive(int connection, std::string& out, int maxBytes, int timeoutMs);

// Closes a connection; the empty handle and unknown handles are ignored.
void NetClose(int connection);

}  // namespace plat
