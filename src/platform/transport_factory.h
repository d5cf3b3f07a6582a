// Opening the caller's real connection: the BBS's descriptors, a serial device, or a socket
// the door connects itself; telnet spoken where the line is a TCP socket.
#pragma once

#include <memory>
#include <string>

#include "platform/environment.h"
#include "platform/fd_transport.h"
#include "platform/tcp_keepalive.h"
#include "platform/transport.h"

namespace platform {

// How the caller's bytes travel: telnet when the line is a TCP socket (Auto), or as told.
enum class LineProtocol { Auto, Telnet, Raw };

struct LineOptions {
  LineProtocol protocol = LineProtocol::Auto;
  // host:port that the door connects to instead of taking a connection handed over (a BBS
  // that listens for its doors); raw unless told telnet.
  std::string connect;
};

class RealTransportFactory : public TransportFactory {
 public:
  // LINTEL_WRITE_TIMEOUT (seconds) may shorten the write deadline, for tests.
  RealTransportFactory(const Environment& env, SendWatch* watch, LineOptions options = {})
      : env_(env), watch_(watch), options_(std::move(options)) {}
  std::unique_ptr<Transport> Open(LineKind kind, int com_port) override;
  std::string LastError() const override { return last_error_; }

 private:
  SendLimits Limits() const;
  KeepAliveBound KeepAlive() const;
  // first_to_speak: the door offers its telnet options itself.
  std::unique_ptr<Transport> Speaking(std::unique_ptr<Transport> line, int fd,
                                      bool telnet_by_default, bool first_to_speak) const;
  const Environment& env_;
  SendWatch* watch_;
  LineOptions options_;
  std::string last_error_;
};

// True when fd is a TCP socket (IPv4 or IPv6).
bool IsTcpSocket(int fd);
// Connects to host:port; the socket, or -1 with the reason in why ("connection refused",
// "unknown host").
int ConnectTo(const std::string& host_port, std::string& why);

}  // namespace platform
