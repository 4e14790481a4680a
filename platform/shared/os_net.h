#pragma once
// The operating system's sockets behind platform/net.h, shared by both back
// ends: the real one uses them for every connection, the headless one for
// the loopback connections of integration tests. Connections are file
// descriptors here; -1 is none. Time limits run on the real clock.
#include <cstdint>
#include <string>

#include "platform/net.h"

namespace plat::os {

std::uint32_t Resolve(const std::string& host, int timeoutMs);
int Connect(std::uint32_t address, int port, int timeoutMs);
bool Send(int fd, const std::string& bytes, int timeoutMs);
NetRead Receive(int fd, std::string& out, int maxBytes, int timeoutMs);
void Close(int fd);

}  // namespace plat::os
