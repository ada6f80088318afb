// Connecting to a serial-to-Ethernet converter and what happens when it misbehaves.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

#include "sim_line.h"

namespace quorlex::test {
namespace {

void SetSocketLink(Tmod07& link, const std::string& address, std::uint16_t port) {
    link.SetUseSocket(true);
    link.SetIPAddress(address);
    link.SetIPPort(port);
    link.SetByteConst(50);
    link.SetPacketConst(100);
    link.SetPacketRetry(2);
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

TEST(IPAddress, KeptOnlyWithADot) {
    Tmod07 link;
    link.SetIPAddress("meter-gateway");
    EXPECT_EQ(link.IPAddress(), "");
    link.SetIPAddress("10.0.0.7");
    EXPECT_EQ(link.IPAddress(), "10.0.0.7");
    link.SetIPAddress("localhost");
    EXPECT_EQ(link.IPAddress(), "10.0.0.7");
}

TEST(TcpOpen, AddressesThatAreNoDottedIPv4) {
    for (const char* address :
         {"", "255.255.255.255", "meter.local", "300.1.1.1", "1.2.3.4.5", "localhost"}) {
        Tmod07 link;
        SetSocketLink(link, address, 10001);
        EXPECT_FALSE(link.Open(1, 9600)) << address;
        EXPECT_EQ(link.LastError(), kLinkBadIPAddress) << address;
        EXPECT_EQ(link.ErrorText(), "Неверный формат IP-адреса [111]");
        EXPECT_FALSE(link.IsOpen());
    }
}

TEST(TcpOpen, RefusedConnection) {
    Tmod07 link;
    SetSocketLink(link, "127.0.0.1", ClosedPort());
    EXPECT_FALSE(link.Open(1, 9600));
    EXPECT_EQ(link.LastError(), kLinkConnect);
    EXPECT_NE(link.ErrorDetail().find("нет соединения с 127.0.0.1:"), std::string::npos)
        << link.ErrorDetail();
    EXPECT_FALSE(link.IsOpen());
}

TEST(TcpOpen, PortAndSpeedArgumentsAreNotUsed) {
    SimLine line(Wire::Tcp, OneMeter());
    Tmod07 link;
    SetSocketLink(link, "127.0.0.1", line.sim().TcpPort());
    ASSERT_TRUE(link.Open(0, 0));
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
