// Non-blocking sockets waited on with poll, so every step keeps to its time
// limit; names resolved by the C library's asynchronous resolver for the
// same reason.
#include "platform/shared/os_net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace plat::os {

namespace {

// Milliseconds on the steady clock, which does not move when the wall clock is set, so every
// deadline below is computed on it.
std::int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits for one poll event until a deadline; 1 ready, 0 time out, -1 error.
int WaitFor(int fd, short events, std::int64_t deadline) {
  // A poll interrupted by a signal (EINTR) is retried with the time left recomputed, so a signal
  // neither ends the wait early nor stretches it past the deadline.
  for (;;) {
    std::int64_t left = deadline - MonotonicMs();
    // A deadline already passed becomes a zero timeout: poll checks readiness once and returns.
    if (left < 0) left = 0;
    pollfd p{fd, events, 0};
    int r = poll(&p, 1, static_cast<int>(left));
    if (r > 0) return 1;
    if (r == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

}  // namespace

std::uint32_t Resolve(const std::string& host, int timeoutMs) {
  // A name with an embedded NUL would be cut short by c_str and look up another host, so it is
  // refused along with an empty one; 0 is the failure value throughout.
  if (host.empty() || host.find('\0') != std::string::npos) return 0;
  in_addr numeric{};
  if (inet_pton(AF_INET, host.c_str(), &numeric) == 1) return ntohl(numeric.s_addr);

  // The request lives on the heap: when it cannot be cancelled in time the
  // resolver still owns it, and it is deliberately left behind rather than
  // freed under the resolver's feet.
  struct Request {
    std::string name;
    addrinfo hints{};
    gaicb cb{};
  };
  auto* req = new Request;
  req->name = host;
  req->hints.ai_family = AF_INET;
  req->hints.ai_socktype = SOCK_STREAM;
  req->cb.ar_name = req->name.c_str();
  req->cb.ar_request = &req->hints;
  gaicb* list[1] = {&req->cb};
  // GAI_NOWAIT returns once the lookup is queued; if queuing fails the resolver never took the
  // request, so it can be freed here.
  if (getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) {
    delete req;
    return 0;
  }
  // A zero or negative timeout puts the deadline at now, so the lookup is cancelled on the first
  // pass unless it has already finished.
  const std::int64_t deadline = MonotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    int state = gai_error(&req->cb);
    if (state != EAI_INPROGRESS) break;
    std::int64_t left = deadline - MonotonicMs();
    if (left <= 0) {
      // Only a request the resolver reports as cancelled is freed; any other answer means it may
      // still be using it.
      if (gai_cancel(&req->cb) == EAI_CANCELED) delete req;
      return 0;
    }
    // The time left is split for timespec, e.g. 2500 ms gives 2 s and 500000000 ns; gai_suspend
    // may return early, and the loop checks the state again.
    timespec wait{static_cast<time_t>(left / 1000), static_cast<long>((left % 1000) * 1000000)};
    const gaicb* waitList[1] = {&req->cb};
    gai_suspend(waitList, 1, &wait);
  }
  std::uint32_t address = 0;
  if (gai_error(&req->cb) == 0) {
    // The first IPv4 entry of the list is the answer; later ones are ignored.
    for (addrinfo* a = req->cb.ar_result; a; a = a->ai_next) {
      if (a->ai_family == AF_INET && a->ai_addr) {
        address = ntohl(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
        break;
      }
    }
    freeaddrinfo(req->cb.ar_result);
  }
  delete req;
  return address;
}

int Connect(std::uint32_t address, int port, int timeoutMs) {
  if (address == 0 || port <= 0 || port > 65535) return -1;
  const std::int64_t deadline = MonotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
  // Non-blocking from the start, so connect returns EINPROGRESS instead of waiting as long as the
  // kernel would.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(address);
  // A connection that completes at once, as loopback ones may, needs no wait.
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return fd;
  if (errno != EINPROGRESS || WaitFor(fd, POLLOUT, deadline) != 1) {
    close(fd);
    return -1;
  }
  int error = 0;
  socklen_t len = sizeof error;
  // Becoming writable only means the attempt ended; SO_ERROR tells whether it succeeded, e.g. it
  // is set for a refused connection.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool Send(int fd, const std::string& bytes, int timeoutMs) {
  if (fd < 0) return false;
  const std::int64_t deadline = MonotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
  std::size_t done = 0;
  // One deadline covers the whole string across partial sends; an empty string returns true at
  // once.
  while (done < bytes.size()) {
    // MSG_NOSIGNAL: a peer that has gone away is a failed send, not a
    // signal that ends the program.
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (WaitFor(fd, POLLOUT, deadline) != 1) return false;
      continue;
    }
    // A zero-byte send or any other error fails the call; bytes already sent stay sent.
    return false;
  }
  return true;
}

NetRead Receive(int fd, std::string& out, int maxBytes, int timeoutMs) {
  if (fd < 0 || maxBytes <= 0) return NetRead::Failed;
  const std::int64_t deadline = MonotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
  char buffer[16384];
  for (;;) {
    // At most min(maxBytes, 16384) bytes are appended per call, returning Data on the first bytes
    // that arrive; callers call again for more.
    std::size_t want = static_cast<std::size_t>(maxBytes) < sizeof buffer ? static_cast<std::size_t>(maxBytes)
                                                                           : sizeof buffer;
    ssize_t n = recv(fd, buffer, want, 0);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      return NetRead::Data;
    }
    // recv giving 0 means the peer closed its side.
    if (n == 0) return NetRead::End;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return NetRead::Failed;
    int ready = WaitFor(fd, POLLIN, deadline);
    if (ready == 0) return NetRead::TimedOut;
    if (ready < 0) return NetRead::Failed;
  }
}

void Close(int fd) {
  // A negative descriptor means no connection and is ignored.
  if (fd >= 0) close(fd);
}

}  // namespace plat::os
