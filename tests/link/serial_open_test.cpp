// Opening COM ports: the device path, exclusivity and the reasons a port does not open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "as_nobody.h"
#include "line_speed_probe.h"
#include "link/link_config.h"
#include "link/link_errors.h"
#include "link/serial_link.h"
#include "sim_line.h"

namespace quorlex::test {
namespace {

TEST(PortDevice, ComNumbersNameTtyDevices) {
    EXPECT_EQ(DefaultPortDevice(1), "/dev/ttyS0");
    EXPECT_EQ(DefaultPortDevice(12), "/dev/ttyS11");
    EXPECT_EQ(DefaultPortDevice(255), "/dev/ttyS254");
    EXPECT_EQ(DefaultPortDevice(0), "");
}

// A COM port with a modem on it is a modem line: its waits and its text channel are a port's.
TEST(SerialOpen, KeepsTheKindOfLineItWasOpenedAs) {
    SimLine line(Wire::Pty, OneMeter());
    for (const LinkType type : {LinkType::Serial, LinkType::Modem}) {
        LinkConfig config = line.Config();
        config.type = type;
        config.comPort = 12;
        const LinkOpening opening = OpenLink(config);
        ASSERT_TRUE(opening.link);
        EXPECT_TRUE(opening.link->IsOpen());
        EXPECT_EQ(opening.error, 0);
        EXPECT_EQ(opening.detail, "");
        EXPECT_EQ(opening.link->Type(), type);
        EXPECT_EQ(OutputSpeedOf(line.sim().PtyPath()), 115200);
    }
}

termios SettingsOf(const std::string& device) {
    termios tio{};
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::tcgetattr(fd, &tio), 0);
    ::close(fd);
    return tio;
}

// The port is set to raw 8N1 at the speed asked, without handshake.
TEST(SerialOpen, LineSettings) {
    SimLine line(Wire::Pty, OneMeter());
    ASSERT_TRUE(line.Open());
    const termios tio = SettingsOf(line.sim().PtyPath());
    EXPECT_EQ(::cfgetospeed(&tio), B115200);
    EXPECT_EQ(::cfgetispeed(&tio), B115200);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
}

// Speeds of the settings' table, 28800 among them, which has no termios constant.
TEST(SerialOpen, SpeedsOfTheTable) {
    SimLine line(Wire::Pty, OneMeter());
    for (const std::int32_t baud : {9600, 19200, 28800, 38400, 57600, 115200}) {
        ASSERT_TRUE(line.Open(50, 100, 3, baud));
        EXPECT_EQ(OutputSpeedOf(line.sim().PtyPath()), baud);
    }
}

// A second open of a port in use fails even for root, and succeeds once the first let go.
TEST(SerialOpen, SecondOpenOfATakenPortFails) {
    SimLine line(Wire::Pty, OneMeter());
    ASSERT_TRUE(line.Open());
    const LinkOpening second = OpenSerial(line.sim().PtyPath());
    EXPECT_EQ(second.error, kLinkPortInit);
    EXPECT_FALSE(second.link);
    EXPECT_NE(second.detail.find("занят"), std::string::npos) << second.detail;

    line.Close();
    EXPECT_FALSE(line.IsOpen());
    const LinkOpening again = OpenSerial(line.sim().PtyPath());
    EXPECT_TRUE(again.link) << again.detail;
}

// Opening again closes the link first; the port stays the caller's own.
TEST(SerialOpen, ReopenOfTheSamePortSucceeds) {
    SimLine line(Wire::Pty, OneMeter());
    ASSERT_TRUE(line.Open());
    ASSERT_TRUE(line.Open(50, 100, 3, 9600));
    EXPECT_EQ(line.link().ReadIdentification(1), "Vesko-Brena");
}

TEST(SerialOpen, PortsThatDoNotOpen) {
    const std::string file =
        (std::filesystem::temp_directory_path() / "quorlex-not-a-port").string();
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const struct {
        std::string device;
        const char* detail;
    } cases[] = {
        {"/dev/quorlex-no-such-port", "/dev/quorlex-no-such-port: нет такого устройства"},
        {file, "не является последовательным портом"},
        {"", "порт не задан"},
    };
    for (const auto& c : cases) {
        const LinkOpening opening = OpenSerial(c.device);
        EXPECT_FALSE(opening.link) << c.device;
        EXPECT_EQ(opening.error, kLinkPortInit) << c.device;
        EXPECT_EQ(ErrorText(opening.error), "Ошибка инициализации порта [100]");
        EXPECT_NE(opening.detail.find(c.detail), std::string::npos) << opening.detail;
    }
    std::filesystem::remove(file);
}

// A failed open leaves the previous link closed, not half open.
TEST(SerialOpen, FailedOpenClosesThePreviousLink) {
    SimLine line(Wire::Pty, OneMeter());
    ASSERT_TRUE(line.Open());
    EXPECT_FALSE(line.OpenDevice("/dev/quorlex-no-such-port"));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_TRUE(OpenSerial(line.sim().PtyPath()).link) << "the first port was let go";
}

// A pseudo-terminal of this process alone (no simulator thread, so that a child may be forked).
class BarePty {
public:
    BarePty() { master_ = OpenBarePty(path_); }
    ~BarePty() { ::close(master_); }
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
};

// Opens the port as the unprivileged user "nobody"; the message of the failure as COM1, or
// "open" when it opened.
std::string OpenAsNobody(const std::string& device) {
    return testing::RunAsNobody([&device] {
        LinkConfig config;
        config.device = device;
        const LinkOpening opening = OpenLink(config);
        return opening.link ? std::string("open") : OpenFailureMessage(config, opening);
    });
}

// For other users than root the exclusive mark and the file rights count: a port without
// rights names the dialout group, a taken port says so, and a port let go is free again.
TEST(SerialRights, OtherUsersSeeRightsAndExclusivity) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    BarePty pty;
    ASSERT_FALSE(pty.path().empty());

    ASSERT_EQ(::chmod(pty.path().c_str(), 0600), 0);
    const std::string denied = OpenAsNobody(pty.path());
    EXPECT_NE(denied.find("Нет прав на открытие порта COM1 (" + pty.path() +
                          "): пользователь должен входить в группу dialout"),
              std::string::npos)
        << denied;

    ASSERT_EQ(::chmod(pty.path().c_str(), 0666), 0);
    {
        const LinkOpening holder = OpenSerial(pty.path());
        ASSERT_TRUE(holder.link);
        const std::string taken = OpenAsNobody(pty.path());
        EXPECT_NE(taken.find("занят другой программой"), std::string::npos) << taken;
    }
    EXPECT_EQ(OpenAsNobody(pty.path()), "open") << "the exclusive mark goes with the port";
}

struct RefusalCase {
    const char* name;
    LinkType type;
    int systemError;
    std::string lastLine;  // what the message ends with, after the code's text
};
class OpenFailureMessageTest : public ::testing::TestWithParam<RefusalCase> {};

// A port refused for lack of rights says so with the port, its device and the dialout group;
// other refusals keep the reason the line gave.
TEST_P(OpenFailureMessageTest, SaysWhyAndWhatToDo) {
    const RefusalCase& c = GetParam();
    LinkConfig config;
    config.type = c.type;
    config.comPort = 3;
    config.device = "/dev/ttyUSB0";
    config.host = "10.0.0.7";
    const LinkOpening opening{nullptr, c.type == LinkType::Tcp ? kLinkConnect : kLinkPortInit,
                              "the line's own reason", c.systemError};
    const std::string message = OpenFailureMessage(config, opening);
    const std::string head = c.type == LinkType::Tcp
                                 ? "Ошибка WINSOCK соединения.\r\nДополнительная информация: "
                                 : "Ошибка открытия порта COM3.\r\nДополнительная информация: ";
    EXPECT_EQ(message.substr(0, head.size()), head);
    EXPECT_EQ(message.substr(message.rfind("\r\n") + 2), c.lastLine);
}

const std::string kNoRights =
    "Нет прав на открытие порта COM3 (/dev/ttyUSB0): пользователь должен входить в группу "
    "dialout (добавьте его в группу и войдите в систему заново)";
INSTANTIATE_TEST_SUITE_P(
    Refusals, OpenFailureMessageTest,
    ::testing::Values(RefusalCase{"AccessDenied", LinkType::Serial, EACCES, kNoRights},
                      RefusalCase{"NotPermitted", LinkType::Serial, EPERM, kNoRights},
                      RefusalCase{"ModemPortDenied", LinkType::Modem, EACCES, kNoRights},
                      RefusalCase{"NoSuchDevice", LinkType::Serial, ENOENT,
                                  "the line's own reason"},
                      RefusalCase{"NotAPort", LinkType::Serial, 0, "the line's own reason"},
                      RefusalCase{"Tcp", LinkType::Tcp, EACCES, "the line's own reason"}),
    [](const auto& info) { return std::string(info.param.name); });

// A real port without rights for this user: the system's refusal reaches the message. Root
// opens it anyway, so there the check is the one above and the one as "nobody".
TEST(SerialRights, APortWithoutRightsNamesTheDialoutGroup) {
    if (::geteuid() == 0) GTEST_SKIP() << "root opens a port without rights";
    BarePty pty;
    ASSERT_FALSE(pty.path().empty());
    ASSERT_EQ(::chmod(pty.path().c_str(), 0), 0);
    LinkConfig config;
    config.comPort = 7;
    config.device = pty.path();
    const LinkOpening opening = OpenLink(config);
    EXPECT_FALSE(opening.link);
    EXPECT_EQ(opening.systemError, EACCES);
    const std::string message = OpenFailureMessage(config, opening);
    EXPECT_NE(message.find("Нет прав на открытие порта COM7 (" + pty.path() +
                           "): пользователь должен входить в группу dialout"),
              std::string::npos)
        << message;
}

// A line whose far end went away: the exchange ends with a time-out at once instead of
// waiting out the whole allowance (2295 ms here).
TEST(SerialLine, VanishedLineEndsInTimeoutAtOnce) {
    auto line = std::make_unique<SimLine>(Wire::Pty, OneMeter());
    const LinkOpening opening = OpenSerial(line->sim().PtyPath());
    ASSERT_TRUE(opening.link);
    Tmod07 link(*opening.link, {1000, 1000, 1});
    ASSERT_EQ(link.ReadIdentification(1), "Vesko-Brena");

    line.reset();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.ReadIdentification(1), "");
    EXPECT_EQ(link.LastError(), kLinkTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace quorlex::test
