#include "inet/http/EInetSocketStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "inet/EInetException.h"
#include "support/ScriptedServer.h"
#include "support/Texts.h"

namespace {

// The names that the resolver knows in these tests, so that no test asks a real one.
constexpr const char* kKnownName = "shop.test";
constexpr uint32_t kKnownAddress = 0x7F000009;  // 127.0.0.9
std::vector<std::string> lookedUp;

}  // namespace

extern "C" platform::Error __wrap__ZN8platform10LookUpHostEPKcRj(const char* name,
                                                                 uint32_t& address) {
    lookedUp.emplace_back(name);
    if (std::string(name) != kKnownName) return {1};
    address = platform::ToNetworkOrder(kKnownAddress);
    return {};
}

namespace {

using namespace std::chrono_literals;
using support::Script;
using support::ScriptedServer;

constexpr uint32_t kLoopback = 0x7F000001;
// The Windows build runs under Wine, whose sockets differ from the system's in places.
constexpr bool kUnderWine = NUV_WINDOWS_BUILD;
constexpr uint32_t kWindows1252 = 5;
// Short enough that a test that waits for it stays quick, long enough for loopback.
constexpr uint32_t kShortWait = 200000;  // microseconds
constexpr uint32_t kLongWait = 10;       // seconds

int32_t CodeOf(Message id) {
    return static_cast<int32_t>(id);
}

class SocketsStarted : public testing::Test {
protected:
    SocketsStarted() { EXPECT_FALSE(platform::StartSockets()); }
    ~SocketsStarted() override { platform::StopSockets(); }
};

// A stream that owns its connection to the scripted server.
std::unique_ptr<EInetSocketIOStream> ConnectTo(const ScriptedServer& server,
                                               uint32_t timeoutSeconds,
                                               uint32_t timeoutMicroseconds = 0) {
    auto stream = std::make_unique<EInetSocketIOStream>(platform::kNoSocket, timeoutSeconds,
                                                        timeoutMicroseconds, kWindows1252);
    platform::SocketAddress address;
    EInetSocketIOStream::ResolveAddress(address, "127.0.0.1", server.Port());
    const platform::SocketId socket = stream->Connect(address);
    EXPECT_EQ(socket, stream->GetSocket());
    EXPECT_EQ(socket, stream->Output().GetSocket());
    return stream;
}

// Everything until the peer's end.
std::string ReadAll(EInetIStream& input) {
    while (input.Fill()) {
    }
    return std::string(input.Take(EInetIStream::kAll).View());
}

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23 + i / 4096 % 3);
    return bytes;
}

using SocketAddressing = SocketsStarted;

TEST_F(SocketAddressing, LoopbackAndDottedAddressesNeedNoLookUp) {
    struct Case {
        const char* host;
        uint16_t port;
        uint32_t address;
        uint16_t expectedPort;
    };
    for (const auto& [host, port, address, expectedPort] : {
             Case{"", 8080, kLoopback, 8080},
             Case{"LOCALHOST", 0, kLoopback, 80},
             Case{"localhost", 81, kLoopback, 81},
             Case{"127.0.0.5", 0, 0x7F000005, 80},
         }) {
        lookedUp.clear();
        platform::SocketAddress resolved;
        resolved.zero[3] = 1;
        EInetSocketIOStream::ResolveAddress(resolved, host, port);
        EXPECT_EQ(resolved.family, platform::SocketAddress::kFamilyIPv4) << host;
        EXPECT_EQ(resolved.address, platform::ToNetworkOrder(address)) << host;
        EXPECT_EQ(resolved.port, platform::ToNetworkOrder(expectedPort)) << host;
        EXPECT_EQ(resolved.zero[3], 0) << host;
        EXPECT_TRUE(lookedUp.empty()) << host;
    }
}

TEST_F(SocketAddressing, OtherNamesAreLookedUpAndAnUnknownOneIsRefused) {
    lookedUp.clear();
    platform::SocketAddress resolved;
    EInetSocketIOStream::ResolveAddress(resolved, kKnownName, 0);
    EXPECT_EQ(resolved.address, platform::ToNetworkOrder(kKnownAddress));

    try {
        EInetSocketIOStream::ResolveAddress(resolved, "nowhere.test", 80);
        FAIL() << "resolved";
    } catch (const EInetException& failure) {
        EXPECT_EQ(failure.GetCode(), CodeOf(Message::InetHostNotFound));
    }
    EXPECT_EQ(lookedUp, (std::vector<std::string>{kKnownName, "nowhere.test"}));
}

TEST_F(SocketAddressing, ARefusedConnectionLeavesNoSocket) {
    platform::SocketAddress address;
    address.address = platform::ToNetworkOrder(kLoopback);
    uint16_t port = 0;
    {
        // A port that was just free and that nobody listens on any more.
        platform::Socket listener;
        ASSERT_FALSE(listener.Listen(address));
        ASSERT_FALSE(listener.LocalPort(port));
    }
    address.port = platform::ToNetworkOrder(port);
    EInetSocketIOStream stream(platform::kNoSocket, 1, 0, kWindows1252);
    EXPECT_THROW(stream.Connect(address), EInetWinErrException);
    EXPECT_EQ(stream.GetSocket(), platform::kNoSocket);
    EXPECT_EQ(stream.Output().GetSocket(), platform::kNoSocket);
}

using SocketReading = SocketsStarted;

TEST_F(SocketReading, DeliversWhatArrivesInPiecesThenTheEnd) {
    const ScriptedServer server({Script().Send("HTTP/1.0 200 OK\r\n", {.size = 3, .pause = 5ms})});
    const auto stream = ConnectTo(server, kLongWait);
    EXPECT_EQ(stream->GetAvailable(), 1024U);
    EXPECT_EQ(ReadAll(*stream), "HTTP/1.0 200 OK\r\n");
    char byte = 0;
    EXPECT_EQ(stream->ReadRaw(&byte, 1), 0U);
    EXPECT_EQ(server.Failures(), "");
}

TEST_F(SocketReading, WithoutATimeOutAReadWaitsForTheData) {
    const ScriptedServer server({Script().Pause(300ms).Send("late")});
    const auto stream = ConnectTo(server, 0, 0);
    EXPECT_EQ(ReadAll(*stream), "late");
}

TEST_F(SocketReading, NoDataWithinTheTimeOutIsATimeOut) {
    const ScriptedServer server({Script().Hold()});
    const auto stream = ConnectTo(server, 0, kShortWait);
    EXPECT_FALSE(stream->WaitForData(0));
    try {
        stream->Fill();
        FAIL() << "read";
    } catch (const EInetWinErrStreamException&) {
        FAIL() << "a system error in place of the time-out";
    } catch (const EInetStreamException& failure) {
        EXPECT_EQ(failure.GetCode(), CodeOf(Message::InetTimedOut));
    }
}

TEST_F(SocketReading, WaitingForDataSeesDataAndTheEnd) {
    const ScriptedServer server({Script().Pause(100ms).Send("x").Close()});
    const auto stream = ConnectTo(server, kLongWait);
    EXPECT_TRUE(stream->WaitForData(EInetIStream::kNoTimeLimit));
    EXPECT_TRUE(stream->Fill());
    EXPECT_TRUE(stream->WaitForData(kLongWait));
    EXPECT_FALSE(stream->Fill());
    EXPECT_EQ(stream->Take(EInetIStream::kAll), "x");
}

TEST_F(SocketReading, AResetConnectionIsASystemError) {
    // Bytes that the server has not read make sure that its close is a reset on every system.
    const ScriptedServer server({Script().Pause(100ms).Reset()});
    const auto stream = ConnectTo(server, kLongWait);
    stream->Write("unread");
    try {
        ReadAll(*stream);
        if (kUnderWine) GTEST_SKIP() << "Wine reports a reset connection as its end";
        FAIL() << "read to the end";
    } catch (const EInetWinErrStreamException& failure) {
        EXPECT_EQ(failure.GetCode(), EInetException::kNoMessage);
        EXPECT_FALSE(failure.GetMessage().IsEmpty());
    }
}

using SocketWriting = SocketsStarted;

TEST_F(SocketWriting, EveryByteLeavesHoweverManySendsItTakes) {
    // Far more than the system buffers while the peer does not read, so that sends are cut.
    const std::string bytes = Pattern(16 << 20);
    const ScriptedServer server({Script().Pause(200ms).Read(bytes.size())});
    {
        const auto stream = ConnectTo(server, kLongWait);
        EXPECT_TRUE(stream->WriteRaw(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    EXPECT_TRUE(server.Received(0) == bytes);
    EXPECT_EQ(server.Failures(), "");
}

TEST_F(SocketWriting, APeerThatTakesNothingForTheTimeOutIsATimeOut) {
    const std::string bytes = Pattern(64 << 20);
    const ScriptedServer server({Script().Hold()});
    const auto stream = ConnectTo(server, 0, kShortWait);
    try {
        stream->WriteRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
        FAIL() << "written";
    } catch (const EInetWinErrStreamException&) {
        FAIL() << "a system error in place of the time-out";
    } catch (const EInetStreamException& failure) {
        EXPECT_EQ(failure.GetCode(), CodeOf(Message::InetTimedOut));
    }
}

TEST_F(SocketWriting, AWriteWaitsAsLongAsAReadOrElseFifteenSeconds) {
    const EInetSocketIOStream limited(platform::kNoSocket, 0, kShortWait, kWindows1252);
    EXPECT_EQ(limited.GetWriteTimeout().seconds, 0U);
    EXPECT_EQ(limited.GetWriteTimeout().microseconds, kShortWait);
    const EInetSocketIOStream unlimited(platform::kNoSocket, 0, 0, kWindows1252);
    EXPECT_EQ(unlimited.GetWriteTimeout().seconds, 15U);
    EXPECT_EQ(unlimited.GetWriteTimeout().microseconds, 0U);
}

TEST_F(SocketWriting, APeerThatHasClosedIsAnError) {
    const ScriptedServer server({Script().Close()});
    const auto stream = ConnectTo(server, kLongWait);
    server.Received(0);
    const std::string bytes = Pattern(4096);
    // The first writes may still find room before the peer's reset arrives; a signal would end
    // the test program.
    EXPECT_THROW(
        {
            for (int attempt = 0; attempt < 1000; ++attempt) {
                stream->WriteRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
                std::this_thread::sleep_for(5ms);
            }
        },
        EInetWinErrStreamException);
}

TEST_F(SocketWriting, WaitingToWriteSeesRoom) {
    const ScriptedServer server({Script().ReadToEnd()});
    const auto stream = ConnectTo(server, kLongWait);
    EXPECT_TRUE(stream->WaitForWrite(0));
    EXPECT_TRUE(stream->Output().WaitForWrite(EInetIStream::kNoTimeLimit));
}

using SocketClosing = SocketsStarted;

TEST_F(SocketClosing, DestroyingTheOwnerEndsTheConnectionAfterItsBytes) {
    const ScriptedServer server({Script().ReadToEnd()});
    {
        const auto stream = ConnectTo(server, kLongWait);
        stream->Write("bye");
    }
    EXPECT_EQ(server.Received(0), "bye");
    EXPECT_EQ(server.Failures(), "");
}

TEST_F(SocketClosing, AStreamOnAGivenSocketLeavesItOpen) {
    const ScriptedServer server({Script().Read(2).Send("ok")});
    platform::SocketAddress address;
    EInetSocketIOStream::ResolveAddress(address, "", server.Port());
    platform::Socket socket;
    ASSERT_FALSE(socket.Connect(address));
    {
        EInetSocketIOStream stream(socket.Get(), kLongWait, 0, kWindows1252);
        stream.Write("h");
    }
    EInetSocketOStream output(socket.Get(), kWindows1252);
    output.Write("i");
    EInetSocketIStream input(socket.Get(), kLongWait, 0);
    EXPECT_EQ(ReadAll(input), "ok");
    EXPECT_EQ(server.Received(0), "hi");
}

}  // namespace
