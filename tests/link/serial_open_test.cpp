// Opening COM ports: the device path, exclusivity and the reasons a port does not open.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "line_speed_probe.h"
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
    BarePty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        char name[128] = {};
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0 &&
            ::ptsname_r(master_, name, sizeof name) == 0)
            path_ = name;
    }
    ~BarePty() { ::close(master_); }
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
};

// Opens the port as the unprivileged user "nobody" in a child process; the error detail, or
// "open" when it opened.
std::string OpenAsNobody(const std::string& device) {
    int result[2];
    if (::pipe(result) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(result[0]);
        std::string outcome = "cannot become nobody";
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
            const LinkOpening opening = OpenSerial(device);
            outcome = opening.link ? "open" : opening.detail;
        }
        [[maybe_unused]] const auto n = ::write(result[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(result[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, n);
    ::close(result[0]);
    ::waitpid(pid, nullptr, 0);
    return outcome;
}

// For other users than root the exclusive mark and the file rights count: a port without
// rights names the dialout group, a taken port says so, and a port let go is free again.
TEST(SerialRights, OtherUsersSeeRightsAndExclusivity) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    BarePty pty;
    ASSERT_FALSE(pty.path().empty());

    ASSERT_EQ(::chmod(pty.path().c_str(), 0600), 0);
    const std::string denied = OpenAsNobody(pty.path());
    EXPECT_NE(denied.find(pty.path() + ": нет прав доступа"), std::string::npos) << denied;
    EXPECT_NE(denied.find("dialout"), std::string::npos) << denied;

    ASSERT_EQ(::chmod(pty.path().c_str(), 0666), 0);
    {
        const LinkOpening holder = OpenSerial(pty.path());
        ASSERT_TRUE(holder.link);
        const std::string taken = OpenAsNobody(pty.path());
        EXPECT_NE(taken.find("занят другой программой"), std::string::npos) << taken;
    }
    EXPECT_EQ(OpenAsNobody(pty.path()), "open") << "the exclusive mark goes with the port";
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
