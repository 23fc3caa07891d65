// nginx serves a page, the library rewrites the captured response, and curl reads the result.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/charsets.h"
#include "support/host.h"
#include "support/sample_scripts.h"
#include "support/temp_dir.h"

namespace qel::test {
namespace {

using testing::HasSubstr;

// Listens on a free port of the loopback address.
class Listener {
 public:
  Listener() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (::bind(socket_, generic, size) != 0 || ::listen(socket_, 1) != 0 ||
        ::getsockname(socket_, generic, &size) != 0) {
      throw std::runtime_error("cannot listen on the loopback address");
    }
    address_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  }
  ~Listener() { ::close(socket_); }

  const std::string& address() const { return address_; }

  // Leaves the connection open until the client closes it: the framing alone must end the message.
  void answerOnce(std::string_view response) const {
    const timeval patience{.tv_sec = 30, .tv_usec = 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const int connection = ::accept(socket_, nullptr, nullptr);
    char request[4096];
    ::recv(connection, request, sizeof request, 0);
    ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
    while (::recv(connection, request, sizeof request, 0) > 0) continue;
    ::close(connection);
  }

 private:
  const int socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  std::string address_;
};

class Nginx {
 public:
  explicit Nginx(const TempDir& root) : address_(Listener().address()) {
    const std::string config = root.write("nginx.conf", R"(
      daemon off; master_process off; pid nginx.pid; events {}
      http {
        access_log off; client_body_temp_path .; proxy_temp_path .;
        fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
        gzip on; gzip_http_version 1.0; charset windows-1251;
        server { listen )" + address_ + "; root .; }}");
    process_ = ::fork();
    if (process_ != 0) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const char* program : {"nginx", "/usr/sbin/nginx"}) {
      ::execlp(program, program, "-p", root.path().c_str(), "-c", config.c_str(), "-e", "stderr",
               nullptr);
    }
    ::_exit(EXIT_FAILURE);
  }
  ~Nginx() {
    if (process_ > 0 && ::kill(process_, SIGKILL) == 0) ::waitpid(process_, nullptr, 0);
  }

  const std::string& address() const { return address_; }

 private:
  std::string address_;
  pid_t process_;
};

std::string curl(const std::string& arguments) {
  const std::string command = "curl -q -sS --noproxy '*' --max-time 20 " + arguments;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  for (int byte; (byte = std::fgetc(pipe)) != EOF;) output += static_cast<char>(byte);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return output;
}

std::string pageWith(const std::string& word) {
  std::string page = "<html><body>\n";
  for (int i = 0; i < 3000; ++i) page += "<p>Строка " + std::to_string(i) + ": " + word + "</p>\n";
  return encode(page, "windows-1251");
}

TEST(RealPeers, CurlReadsWhatNginxServedWithTheReplacements) {
  const TempDir root;
  root.write("page.html", pageWith("тайна"));
  const Nginx nginx(root);

  Engine engine(silentLog);
  loadChunkScript(engine, QEL_STRATEGY_SEA, replacing("тайна", "не секрет"));
  Session session(engine, QEL_STRATEGY_SEA);

  for (const std::string version : {"1.1", "1.0"}) {
    SCOPED_TRACE("HTTP/" + version);
    const std::string url = "http://" + nginx.address() + "/page.html";
    std::string captured = curl("--retry 5 --retry-connrefused --raw --include --http" + version +
                                " -H 'Accept-Encoding: gzip' " + url);
    ASSERT_THAT(captured, HasSubstr("Content-Encoding: gzip\r\n"));
    EXPECT_EQ(captured.find("Transfer-Encoding: chunked\r\n") != captured.npos, version == "1.1");

    // nginx frames its answer for the client's version, but always signs it as HTTP/1.1.
    captured.replace(0, 8, "HTTP/" + version);
    session.clear();
    session.transform(url.c_str(), fixedPieces(captured, 1460));

    const Listener proxy;
    const std::jthread server([&] { proxy.answerOnce(session.output); });
    EXPECT_TRUE(curl("--compressed --http" + version + " " + proxy.address()) ==
                pageWith("не секрет"));
  }
}

}  // namespace
}  // namespace qel::test
