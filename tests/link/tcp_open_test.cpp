// Connecting to a serial-to-Ethernet converter and what happens when it misbehaves.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

#include "link/tcp_link.h"
#include "sim_line.h"
#include "stalled_listener.h"

namespace quorlex::test {
namespace {

LinkOpening Connect(const std::string& host, std::uint16_t port) {
    LinkConfig config;
    config.type = LinkType::Tcp;
    config.host = host;
    config.port = port;
    return OpenLink(config);
}

// A loopback port on which nothing listens.
std::uint16_t ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd);
    return ntohs(sa.sin_port);
}

using testing::StalledListener;

// The line to the converter with the connect limit given.
LinkConfig ConverterLine(const StalledListener& converter, int connectTimeoutS) {
    LinkConfig config;
    config.type = LinkType::Tcp;
    config.host = "127.0.0.1";
    config.port = converter.port();
    config.connectTimeoutS = connectTimeoutS;
    return config;
}

// The limit of the settings runs out, and the message says which limit that was.
TEST(TcpOpen, ConverterThatNeverAcceptsFailsAtTheSetLimit) {
    StalledListener converter;
    const LinkOpening opening = OpenLink(ConverterLine(converter, 1));
    EXPECT_FALSE(opening.link);
    EXPECT_EQ(opening.error, kLinkConnect);
    EXPECT_EQ(opening.detail, "нет соединения с 127.0.0.1:" + std::to_string(converter.port()) +
                                  ": нет ответа за 1 с (время ожидания соединения, "
                                  "\"Настройки\" → \"Соединение...\" → \"TCP/IP\")");
}

// A converter behind a slow GSM or VPN link that takes the connection after six seconds is
// reached with the default limit.
TEST(TcpOpen, SlowConverterIsReachedWithinTheDefaultLimit) {
    StalledListener converter;
    std::thread slowLink([&] {
        std::this_thread::sleep_for(std::chrono::seconds(6));
        converter.Release();
    });
    const LinkOpening opening = Connect("127.0.0.1", converter.port());
    slowLink.join();
    EXPECT_TRUE(opening.link) << opening.detail;
    EXPECT_EQ(opening.error, 0);
}

// The stop command ends the wait for a converter that does not take the connection, long
// before the limit of the settings.
TEST(TcpOpen, AStopEndsTheWaitForTheConnection) {
    StalledListener converter;
    std::stop_source stop;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    const LinkOpening opening = OpenLink(ConverterLine(converter, 60), stop.get_token());
    const auto waited = std::chrono::steady_clock::now() - start;
    user.join();
    EXPECT_FALSE(opening.link);
    EXPECT_EQ(opening.error, kLinkConnect);
    EXPECT_EQ(opening.detail,
              "соединение с 127.0.0.1:" + std::to_string(converter.port()) + " прервано");
    EXPECT_LT(waited, std::chrono::seconds(30));
}

// A numeric address or a host name is taken as it is; what can be no address is refused
// before any lookup, so that "300.1.1.1" never waits for a name server.
TEST(IPAddress, PlausibleHosts) {
    for (const char* host : {"10.0.0.7", "127.0.0.1", "::1", "fe80::1", "localhost",
                             "meter-gateway", "converter.example.org", "a"})
        EXPECT_TRUE(PlausibleHost(host)) << host;
    for (const char* host : {"", "255.255.255.255", "300.1.1.1", "1.2.3.4.5", "1.2.3.",
                             "meter gateway", "-meter", "meter-", "a..b", "host:10001", ".local"})
        EXPECT_FALSE(PlausibleHost(host)) << host;
}

TEST(TcpOpen, AddressesThatCanBeNoConverter) {
    for (const char* address : {"", "255.255.255.255", "300.1.1.1", "1.2.3.4.5", "a..b"}) {
        const LinkOpening opening = Connect(address, 10001);
        EXPECT_FALSE(opening.link) << address;
        EXPECT_EQ(opening.error, kLinkBadIPAddress) << address;
        EXPECT_EQ(ErrorText(opening.error), "Неверный формат IP-адреса [111]");
    }
}

TEST(TcpOpen, RefusedConnection) {
    const LinkOpening opening = Connect("127.0.0.1", ClosedPort());
    EXPECT_FALSE(opening.link);
    EXPECT_EQ(opening.error, kLinkConnect);
    EXPECT_NE(opening.detail.find("нет соединения с 127.0.0.1:"), std::string::npos)
        << opening.detail;
    // The reason in the engineer's words, not the system's English.
    EXPECT_NE(opening.detail.find(": в соединении отказано"), std::string::npos) << opening.detail;
    EXPECT_EQ(opening.detail.find("refused"), std::string::npos) << opening.detail;
}

// A host name is looked up and each of its addresses tried: "localhost" may give ::1 first,
// where the simulator does not listen. The COM port and speed play no part.
TEST(TcpOpen, HostNameReachesTheConverter) {
    SimLine line(Wire::Tcp, OneMeter());
    LinkConfig config = line.Config();
    config.host = "localhost";
    config.comPort = 0;
    config.baudRate = 0;
    const LinkOpening opening = OpenLink(config);
    ASSERT_TRUE(opening.link) << opening.detail;
    EXPECT_EQ(opening.link->Type(), LinkType::Tcp);
    Tmod07 link(*opening.link, {50, 100, 2});
    EXPECT_EQ(link.ReadIdentification(1), "Vesko-Brena");
    EXPECT_EQ(line.sim().Stats().connections, 1);
}

// A converter that accepts the connection but whose meter never answers.
TEST(TcpLine, SilentMeterEndsInTimeoutAfterEveryAttempt) {
    SimConfig config = OneMeter();
    config.faults[Fault::Silence].count = 1000;
    SimLine line(Wire::Tcp, std::move(config));
    ASSERT_TRUE(line.Open(50, 100, 4));
    EXPECT_EQ(line.link().ReadIdentification(1), "");
    EXPECT_EQ(line.link().LastError(), kLinkTimeout);
    EXPECT_EQ(line.sim().Stats().frames.size(), 4u);
}

// The converter drops the connection during a read: a time-out without waiting out the
// allowance, and a new open connects again.
TEST(TcpLine, DroppedConnectionEndsInTimeoutAndReconnects) {
    SimConfig config = OneMeter();
    config.line.dropAfterFrames = 2;
    SimLine line(Wire::Tcp, std::move(config));
    ASSERT_TRUE(line.Open(1000, 1000, 3));
    Tmod07& link = line.link();
    EXPECT_EQ(link.ReadIdentification(1), "Vesko-Brena");
    std::array<std::uint8_t, 4> dest{};
    link.ReadTimerMemory(1, 0, 4, dest.data());
    EXPECT_EQ(link.LastError(), 0);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.ReadIdentification(1), "");
    EXPECT_EQ(link.LastError(), kLinkTimeout);
    // Two pauses of 1020 ms (2040 ms), but no 1020 ms wait for a first byte on a closed
    // connection (another 3060 ms).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    EXPECT_EQ(line.sim().Stats().drops, 1);

    ASSERT_TRUE(line.Open(1000, 1000, 3));
    EXPECT_EQ(link.ReadIdentification(1), "Vesko-Brena");
    EXPECT_EQ(line.sim().Stats().connections, 2);
}

// A modem is never reached over TCP/IP: the text channel does nothing there.
TEST(TcpLine, TextChannelDoesNothing) {
    SimLine line(Wire::Tcp, OneMeter());
    ASSERT_TRUE(line.Open());
    line.link().ReadIdentification(1);
    line.link().SendText("ATZ", kTerminatorCR);
    EXPECT_EQ(line.link().LastError(), 0);
    EXPECT_EQ(line.link().ReadText(), "");
    EXPECT_EQ(line.sim().Stats().frames.size(), 1u);
}

// Bytes of a reply that came too late are not taken for the answer to the next request.
TEST(TcpLine, LateReplyIsNotTakenForTheNextOne) {
    SimConfig config = OneMeter();
    config.faults[Fault::Delay].count = 1;
    config.faults.delayMs = 150;
    SimLine line(Wire::Tcp, std::move(config));
    ASSERT_TRUE(line.Open(50, 50, 1));  // 60 ms for the first byte
    std::array<std::uint8_t, 4> dest{};
    line.link().ReadFlashMemory(1, 0, 4, dest.data());
    EXPECT_EQ(line.link().LastError(), kLinkTimeout);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the late reply arrives

    line.link().ReadFlashMemory(1, 4096, 4, dest.data());
    ASSERT_EQ(line.link().LastError(), 0);
    EXPECT_EQ(dest[0], PatternFlashByte(4096));
    EXPECT_EQ(dest[3], PatternFlashByte(4099));
}

}  // namespace
}  // namespace quorlex::test
