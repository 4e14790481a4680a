#include "server/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "server/requests.h"

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// Connections the library may hold above the cap, each cut at once.
constexpr unsigned ConnectionHeadroom = 32;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

std::string WallClock() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// The path of a target for the log: the query (which carries the scrambled
// password) left out, odd bytes shown as "?", and cut short.
std::string LoggedPath(const std::string& target) {
  std::string out;
  for (char c : target.substr(0, target.find('?'))) {
    if (out.size() >= 120) {
      out += "...";
      break;
    }
    out += static_cast<unsigned char>(c) > 32 && static_cast<unsigned char>(c) < 127 ? c : '?';
  }
  return out.empty() ? "-" : out;
}

std::string AddressOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "?";
  char text[INET6_ADDRSTRLEN] = "?";
  const sockaddr* sa = info->client_addr;
  if (sa->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, text, sizeof text);
  else if (sa->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, text, sizeof text);
  return text;
}

// One connection and the request it is on.
struct Tracked {
  int fd = -1;
  // The socket's peer, and the client the current request is from.
  std::string peer;
  std::string address;
  // When the current request began to arrive; the watchdog reads it.
  std::atomic<std::int64_t> since{0};
  // The request has arrived whole and is being answered.
  std::atomic<bool> answering{false};
  bool cut = false;
  // Cut because every connection was taken: 1 to make room for a newer
  // one, 2 when it was the newer one and nobody could make room.
  int crowdedOut = 0;
  // Closed without a reply on purpose.
  bool unanswered = false;
  // The current request, for its log line.
  bool begun = false;
  std::string method;
  std::string target;
  int status = 0;
  std::string note;
};

}  // namespace

struct HttpServer::Impl {
  ScoreService& service;
  HttpConfig config;
  LogSink log;
  MHD_Daemon* daemon = nullptr;
  int boundPort = 0;

  std::mutex lock;
  std::unordered_set<Tracked*> open;
  std::condition_variable wake;
  // Signalled whenever a connection closes.
  std::condition_variable closed;
  bool stopping = false;
  std::thread watchdog;

  Impl(ScoreService& s, const HttpConfig& c, LogSink l) : service(s), config(c), log(std::move(l)) {}

  void Log(const std::string& line) {
    if (log) log(WallClock() + " " + line);
  }

  void LogRequest(Tracked& t) {
    Log(t.address + " " + (t.method.empty() ? "-" : t.method) + " " + LoggedPath(t.target) + " " +
        (t.status ? std::to_string(t.status) : "-") + " " +
        std::to_string(NowMs() - t.since.load()) + "ms " + t.note);
  }

  // One connection more than the cap: the one whose request has been
  // arriving longest goes, when it is slow enough to be no ordinary
  // client, so that connections held open by slow senders cannot shut the
  // next player out; else the newcomer goes. Called with lock held.
  void MakeRoom(Tracked& newcomer) {
    const std::int64_t now = newcomer.since.load();
    Tracked* oldest = &newcomer;
    for (Tracked* t : open)
      if (!t->cut && !t->answering.load() && now - t->since.load() >= config.slowMs &&
          t->since.load() < oldest->since.load())
        oldest = t;
    oldest->cut = true;
    oldest->crowdedOut = oldest == &newcomer ? 2 : 1;
    shutdown(oldest->fd, SHUT_RDWR);
  }

  // Cuts connections whose request has been arriving for too long. Only
  // the socket is shut: the connection's own thread sees the end and
  // closes it as for any client that leaves.
  void Watch() {
    std::unique_lock<std::mutex> hold(lock);
    while (!stopping) {
      wake.wait_for(hold, std::chrono::milliseconds(200));
      const std::int64_t now = NowMs();
      for (Tracked* t : open) {
        if (t->cut || t->answering.load() || now - t->since.load() < config.requestMs) continue;
        t->cut = true;
        shutdown(t->fd, SHUT_RDWR);
      }
    }
  }
};

namespace {

HttpServer::Impl& ImplOf(void* cls) { return *static_cast<HttpServer::Impl*>(cls); }

Tracked* TrackedOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info ? static_cast<Tracked*>(info->socket_context) : nullptr;
}

void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                  MHD_ConnectionNotificationCode code) {
  HttpServer::Impl& s = ImplOf(cls);
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    auto* t = new Tracked;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    t->fd = info ? info->connect_fd : -1;
    t->peer = t->address = AddressOf(connection);
    t->since = NowMs();
    *socketContext = t;
    std::lock_guard<std::mutex> hold(s.lock);
    s.open.insert(t);
    if (s.open.size() > s.config.maxConnections) s.MakeRoom(*t);
    return;
  }
  auto* t = static_cast<Tracked*>(*socketContext);
  if (!t) return;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.open.erase(t);
  }
  s.closed.notify_all();
  // A request that was never answered still gets its line: too slow, too
  // large, or abandoned by the client.
  constexpr const char* Crowded[] = {"", "dropped: the slowest while every connection was taken",
                                     "refused: every connection taken"};
  if (t->begun) {
    if (t->note.empty())
      t->note = t->crowdedOut ? Crowded[t->crowdedOut]
                : t->cut      ? "dropped: request too slow"
                              : "dropped: request incomplete or too large";
    s.LogRequest(*t);
  } else if (t->cut) {
    t->note = t->crowdedOut ? Crowded[t->crowdedOut] : "dropped: no request in time";
    s.LogRequest(*t);
  }
  delete t;
  *socketContext = nullptr;
}

// Called as soon as a request line has arrived, before its headers.
void* OnRequestLine(void* cls, const char* uri, MHD_Connection* connection) {
  (void)cls;
  Tracked* t = TrackedOf(connection);
  if (!t) return nullptr;
  t->begun = true;
  t->address = t->peer;
  t->target = uri ? uri : "";
  t->method.clear();
  t->status = 0;
  t->note.clear();
  return t;
}

// The client behind a trusted proxy: the last address of X-Forwarded-For
// (the one the proxy itself added), when it is one.
std::string ForwardedFor(MHD_Connection* connection) {
  const char* header = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Forwarded-For");
  if (!header) return "";
  std::string last = header;
  last = last.substr(last.rfind(',') == std::string::npos ? 0 : last.rfind(',') + 1);
  const std::size_t start = last.find_first_not_of(' ');
  const std::size_t end = last.find_last_not_of(' ');
  if (start == std::string::npos) return "";
  last = last.substr(start, end - start + 1);
  unsigned char bytes[sizeof(in6_addr)];
  if (inet_pton(AF_INET, last.c_str(), bytes) != 1 && inet_pton(AF_INET6, last.c_str(), bytes) != 1) return "";
  return last;
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char* version, const char* uploadData, size_t* uploadSize, void** requestContext) {
  (void)url;
  (void)version;
  (void)uploadData;
  HttpServer::Impl& s = ImplOf(cls);
  auto* t = static_cast<Tracked*>(*requestContext);
  if (!t) return MHD_NO;
  t->answering = true;
  t->method = method ? method : "";
  if (!s.config.trustedProxy.empty() && t->peer == s.config.trustedProxy) {
    const std::string client = ForwardedFor(connection);
    if (!client.empty()) t->address = client;
  }
  Reply reply = s.service.Handle(t->method, t->target, t->address);
  // A body sent with the request is never read: the answer goes out and
  // the connection closes.
  *uploadSize = 0;
  t->status = reply.status;
  t->note = reply.note;
  if (reply.unanswered) {
    t->unanswered = true;
    return MHD_NO;
  }
  MHD_Response* response =
      MHD_create_response_from_buffer(reply.body.size(), reply.body.data(), MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
  MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
  MHD_destroy_response(response);
  return queued;
}

void OnRequestDone(void* cls, MHD_Connection* connection, void** requestContext,
                   MHD_RequestTerminationCode code) {
  (void)connection;
  HttpServer::Impl& s = ImplOf(cls);
  auto* t = static_cast<Tracked*>(*requestContext);
  if (!t) return;
  if (code != MHD_REQUEST_TERMINATED_COMPLETED_OK && !t->unanswered) t->note += t->note.empty() ? "not sent whole" : " (not sent whole)";
  s.LogRequest(*t);
  // A kept-alive connection's next request gets its own time limit.
  t->begun = false;
  t->answering = false;
  t->unanswered = false;
  t->since = NowMs();
  *requestContext = nullptr;
}

void OnLibraryMessage(void* cls, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  ImplOf(cls).Log("http: " + line);
}

}  // namespace

HttpServer::HttpServer(ScoreService& service, const HttpConfig& config, LogSink log)
    : impl_(std::make_unique<Impl>(service, config, std::move(log))) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(std::string& error) {
  Impl& s = *impl_;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(s.config.port));
  if (s.config.port < 0 || s.config.port > 65535 || inet_pton(AF_INET, s.config.address.c_str(), &addr.sin_addr) != 1) {
    error = "not an IPv4 address and port: " + s.config.address + ":" + std::to_string(s.config.port);
    return false;
  }
  s.daemon = MHD_start_daemon(
      MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ITC |
          MHD_USE_ERROR_LOG,
      static_cast<uint16_t>(s.config.port), nullptr, nullptr, &OnRequest, &s,
      MHD_OPTION_EXTERNAL_LOGGER, &OnLibraryMessage, &s,
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&addr),
      // Room for the connections that arrive while others are being cut.
      MHD_OPTION_CONNECTION_LIMIT, s.config.maxConnections + ConnectionHeadroom,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, s.config.connectionsPerAddress,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, s.config.requestBytes,
      MHD_OPTION_CONNECTION_TIMEOUT, s.config.idleSeconds,
      MHD_OPTION_NOTIFY_CONNECTION, &OnConnection, &s,
      MHD_OPTION_URI_LOG_CALLBACK, &OnRequestLine, &s,
      MHD_OPTION_NOTIFY_COMPLETED, &OnRequestDone, &s,
      MHD_OPTION_THREAD_STACK_SIZE, static_cast<size_t>(512 * 1024),
      MHD_OPTION_END);
  if (!s.daemon) {
    error = "cannot listen on " + s.config.address + ":" + std::to_string(s.config.port);
    return false;
  }
  const MHD_DaemonInfo* info = MHD_get_daemon_info(s.daemon, MHD_DAEMON_INFO_BIND_PORT);
  s.boundPort = info ? info->port : s.config.port;
  s.stopping = false;
  s.watchdog = std::thread([&s] { s.Watch(); });
  return true;
}

int HttpServer::port() const { return impl_->boundPort; }

void HttpServer::Stop() {
  Impl& s = *impl_;
  if (!s.daemon) return;
  // No new connections; those open finish the request they are on (or
  // run out of the time it may take to arrive) before the library closes
  // whatever is left.
  const MHD_socket listener = MHD_quiesce_daemon(s.daemon);
  if (listener != MHD_INVALID_SOCKET) close(listener);
  {
    std::unique_lock<std::mutex> hold(s.lock);
    s.closed.wait_for(hold, std::chrono::milliseconds(s.config.drainMs), [&s] { return s.open.empty(); });
    if (!s.open.empty()) s.Log("stopping with " + std::to_string(s.open.size()) + " connections still open");
  }
  MHD_stop_daemon(s.daemon);
  s.daemon = nullptr;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    s.stopping = true;
  }
  s.wake.notify_all();
  if (s.watchdog.joinable()) s.watchdog.join();
}

}  // namespace server
