// The client against programs that we did not write: nginx as the server and tinyproxy as the
// proxy, each started by the test on loopback with a configuration of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "inet/EInetException.h"
#include "inet/http/EHTTPClient.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/streams/EInetIStream.h"
#include "inet/streams/EInetOStream.h"
#include "platform/Socket.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

using EarlyStatus = EHTTPClient::EarlyStatus;
using Success = EHTTPClient::Success;

// 127.0.0.1 is local, which a proxy never serves; the server listens next to it.
constexpr char kServerAddress[] = "127.0.0.2";
constexpr char kProxyAddress[] = "127.0.0.1";
constexpr auto kStartLimit = 10s;
constexpr uint32_t kReadTimeout = 5;

// The path of an installed program, searched in PATH and in the system's folders; empty when it
// is not there.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = std::string(path ? path : "") + ":/usr/sbin:/sbin:/usr/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

platform::SocketAddress AddressOf(const char* dotted, uint16_t port) {
    platform::SocketAddress address;
    address.address = platform::InternetAddress(dotted);
    address.port = platform::ToNetworkOrder(port);
    return address;
}

// A port that nothing listens on at the moment.
uint16_t FreePort(const char* dotted) {
    platform::Socket socket;
    uint16_t port = 0;
    if (socket.Listen(AddressOf(dotted, 0)) || socket.LocalPort(port)) return 0;
    return port;
}

// A program that runs while the object lives, its output in a log file.
class Daemon {
public:
    Daemon(const std::vector<std::string>& arguments, const std::string& log) {
        pid_ = fork();
        if (pid_ != 0) return;
        const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ~Daemon() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        for (auto waited = 0ms; waitpid(pid_, &status, WNOHANG) == 0; waited += 10ms) {
            if (waited > kStartLimit) kill(pid_, SIGKILL);
            std::this_thread::sleep_for(10ms);
        }
    }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    // Whether it accepts connections on the port, waiting for it to start.
    bool WaitForPort(const char* dotted, uint16_t port) const {
        for (auto waited = 0ms; waited < kStartLimit; waited += 20ms) {
            int status = 0;
            if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != 0) return false;
            platform::Socket probe;
            if (!probe.Connect(AddressOf(dotted, port))) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

// nginx with a public page, a page behind Basic authentication and a place that takes only small
// bodies; tinyproxy in front of it, with Basic credentials of its own.
class RealPeers : public testing::Test {
protected:
    void SetUp() override {
        const std::string nginx = FindProgram("nginx");
        const std::string tinyproxy = FindProgram("tinyproxy");
        ASSERT_FALSE(nginx.empty()) << "nginx is not installed; ./dev test installs it";
        ASSERT_FALSE(tinyproxy.empty()) << "tinyproxy is not installed; ./dev test installs it";

        const std::string& root = scratch_.Path();
        scratch_.AddFile("www/index.html", "hello\n");
        scratch_.AddFile("www/private/a.txt", "secret page\n");
        scratch_.AddFile("users", "user:{PLAIN}secret\n");
        serverPort_ = FreePort(kServerAddress);
        proxyPort_ = FreePort(kProxyAddress);
        ASSERT_NE(serverPort_, 0);
        ASSERT_NE(proxyPort_, 0);

        std::string temporaries;
        for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
            temporaries += std::string("  ") + kind + "_temp_path " + root + "/" + kind + ";\n";
        }
        scratch_.AddFile(
            "nginx.conf",
            "daemon off;\nmaster_process off;\n"
            "pid " +
                root +
                "/nginx.pid;\n"
                "error_log " +
                root +
                "/error.log info;\n"
                "events { worker_connections 16; }\n"
                "http {\n"
                "  access_log " +
                root + "/access.log;\n" + temporaries +
                "  server {\n"
                "    listen " +
                kServerAddress + ":" + std::to_string(serverPort_) +
                ";\n"
                "    root " +
                root +
                "/www;\n"
                "    location /private/ {\n"
                "      auth_basic \"Test\";\n"
                "      auth_basic_user_file " +
                root +
                "/users;\n"
                "    }\n"
                "    location /small { client_max_body_size 1k; return 200 \"taken\\n\"; }\n"
                "    location /post { return 200 \"posted\\n\"; }\n"
                "  }\n"
                "}\n");
        scratch_.AddFile("tinyproxy.conf", "Port " + std::to_string(proxyPort_) +
                                               "\n"
                                               "Listen " +
                                               kProxyAddress +
                                               "\n"
                                               "Timeout 10\n"
                                               "LogFile \"" +
                                               root +
                                               "/tinyproxy.log\"\n"
                                               "LogLevel Info\n"
                                               "MaxClients 8\n"
                                               "BasicAuth user secret\n"
                                               "Allow 127.0.0.1\n");

        server_.emplace(std::vector<std::string>{nginx, "-p", root, "-c", root + "/nginx.conf",
                                                 "-e", root + "/startup.log"},
                        root + "/nginx.out");
        proxy_.emplace(std::vector<std::string>{tinyproxy, "-d", "-c", root + "/tinyproxy.conf"},
                       root + "/tinyproxy.out");
        ASSERT_TRUE(server_->WaitForPort(kServerAddress, serverPort_))
            << scratch_.Read("error.log");
        ASSERT_TRUE(proxy_->WaitForPort(kProxyAddress, proxyPort_))
            << scratch_.Read("tinyproxy.out");
    }

    std::string ServerUrl(const std::string& path, const std::string& user = "") const {
        return "http://" + user + kServerAddress + ":" + std::to_string(serverPort_) + path;
    }

    EHTTPProxy Proxy(const char* password) const {
        EHTTPProxy proxy;
        proxy.SetServer(Chaine(kProxyAddress), proxyPort_);
        proxy.SetUser(Chaine("user"));
        proxy.SetPassword(Chaine(password));
        return proxy;
    }

    support::ScratchFolder scratch_;
    uint16_t serverPort_ = 0;
    uint16_t proxyPort_ = 0;
    std::optional<Daemon> server_;
    std::optional<Daemon> proxy_;
};

std::string ReadAll(EInetIStream& input) {
    std::string text;
    do {
        text += input.Take(EInetIStream::kAll).View();
    } while (input.Fill());
    return text;
}

class Client : public EHTTPClient {
public:
    Client(const std::string& url, const char* method, const EHTTPProxy& proxy = EHTTPProxy())
        : EHTTPClient(EInetURL(Chaine(url)), Chaine(method), proxy) {
        SetReadTimeout(kReadTimeout);
    }

    // The status and body of the answer, or the code of the failure.
    struct Outcome {
        int32_t status = 0;
        std::string body;
        int32_t failure = 0;
    };

    Outcome Get() {
        Outcome outcome;
        try {
            auto answer = GetResponse(Success::Required);
            outcome.body = ReadAll(*answer);
            EndResponse(std::move(answer));
        } catch (const EInetException& failure) {
            outcome.failure = failure.GetCode();
        }
        outcome.status = GetResponseReader() ? GetResponseReader()->GetStatus() : 0;
        return outcome;
    }

    Outcome Post(const std::string& body) {
        Outcome outcome;
        try {
            do {
                auto out = BeginRequest(body.size(), Charset::Windows1252, EarlyStatus::Check);
                for (size_t at = 0; at < body.size(); at += kPiece) {
                    out->Write(Chaine(std::string_view(body).substr(at, kPiece)));
                    sent = std::min(at + kPiece, body.size());
                }
                EndRequest(std::move(out));
            } while (CheckAuthentication());
            auto answer = GetResponse(Success::Required);
            outcome.body = ReadAll(*answer);
            EndResponse(std::move(answer));
        } catch (const EInetException& failure) {
            outcome.failure = failure.GetCode();
        }
        outcome.status = GetResponseReader() ? GetResponseReader()->GetStatus() : 0;
        return outcome;
    }

    static constexpr size_t kPiece = 4096;
    size_t sent = 0;
};

constexpr int32_t kStatusError = 28145;

TEST_F(RealPeers, NginxServesAPlainExchange) {
    Client get(ServerUrl("/index.html"), "GET");
    const Client::Outcome page = get.Get();
    EXPECT_EQ(page.failure, 0);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "hello\n");

    Client post(ServerUrl("/post"), "POST");
    const Client::Outcome posted = post.Post(std::string(1000, 'x'));
    EXPECT_EQ(posted.failure, 0);
    EXPECT_EQ(posted.body, "posted\n");
}

TEST_F(RealPeers, NginxChecksBasicCredentials) {
    struct Case {
        const char* user;
        int32_t status;
        int32_t failure;
    };
    const Case cases[] = {
        {"user:secret@", 200, 0},
        {"user:wrong@", 401, kStatusError},
        {"", 401, kStatusError},
    };
    for (const auto& [user, status, failure] : cases) {
        Client client(ServerUrl("/private/a.txt", user), "GET");
        const Client::Outcome outcome = client.Get();
        EXPECT_EQ(outcome.status, status) << user;
        EXPECT_EQ(outcome.failure, failure) << user;
        if (status == 200) {
            EXPECT_EQ(outcome.body, "secret page\n");
        }
    }
}

TEST_F(RealPeers, NginxRefusesABodyTooLargeWhileItIsSent) {
    Client client(ServerUrl("/small"), "POST");
    const std::string body(1 << 20, 'x');
    const Client::Outcome outcome = client.Post(body);
    EXPECT_EQ(outcome.failure, kStatusError);
    EXPECT_EQ(outcome.status, 413);
    EXPECT_LT(client.sent, body.size());
}

TEST_F(RealPeers, TinyproxyTakesBasicProxyCredentials) {
    struct Case {
        const char* password;
        int32_t status;
        int32_t failure;
    };
    const Case cases[] = {
        {"secret", 200, 0},
        // This proxy refuses with 401 and a WWW-Authenticate line, rather than with 407.
        {"wrong", 401, kStatusError},
    };
    for (const auto& [password, status, failure] : cases) {
        Client client(ServerUrl("/index.html"), "GET", Proxy(password));
        const Client::Outcome outcome = client.Get();
        EXPECT_EQ(outcome.status, status) << password;
        EXPECT_EQ(outcome.failure, failure) << password;
        if (status == 200) {
            EXPECT_EQ(outcome.body, "hello\n");
        }
    }
    // The server saw the request that came through the proxy.
    EXPECT_THAT(scratch_.Read("access.log"), HasSubstr("GET /index.html HTTP/1."));
}

}  // namespace
