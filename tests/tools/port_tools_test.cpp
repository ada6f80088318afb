// The port list and the loop-back test against the simulator's pty.
#include "tools/port_tools.h"

#include <gtest/gtest.h>

#include "role_line.h"

namespace quorlex::test {
namespace {

// Every port but the simulator's names a device that does not exist, whatever this machine has.
AppSettings OnlySimPort(const RoleLine& line) {
    // Ports 1 to 20 other than kSimPort point at paths that cannot exist, so only the simulator's
    // port can open on any machine.
    AppSettings settings = line.Settings();
    for (int port = 1; port <= 20; ++port)
        if (port != kSimPort) settings.portPaths[port] = "/nonexistent/tty" + std::to_string(port);
    return settings;
}

SimConfig Loopback(bool swallow = false) {
    SimConfig config;
    config.role = LineRole::Loopback;
    // With swallow set the simulator does not echo the bytes back, as if the loop-back plug were
    // missing.
    config.swallow = swallow;
    return config;
}

TEST(PortList, SixteenPortsOnlyTheFreeOneAvailable) {
    RoleLine line(Loopback());
    const AppSettings settings = OnlySimPort(line);
    const std::vector<PortProbe> probes = ProbeComPorts(settings);
    // Only ports 1 to 16 are probed, although OnlySimPort set paths up to 20.
    ASSERT_EQ(probes.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const PortProbe& probe = probes[i];
        EXPECT_EQ(probe.port, i + 1);
        EXPECT_EQ(probe.device, settings.portPaths.at(i + 1));
        EXPECT_EQ(probe.available, i + 1 == kSimPort) << probe.hint;
        // The hint is "COMn: " followed by the availability text.
        EXPECT_EQ(probe.hint, "COM" + std::to_string(i + 1) +
                                  (i + 1 == kSimPort ? ": доступен" : ": занят или отсутствует"));
    }
    // The probe let the port go again.
    EXPECT_TRUE(OpenLink(line.Line()).link);
}

TEST(PortList, PortHeldOpenIsNotAvailable) {
    RoleLine line(Loopback());
    // A link left open keeps the port busy, so the probe reports kSimPort, COM5 here, as taken.
    const LinkOpening held = OpenLink(line.Line());
    ASSERT_TRUE(held.link);
    const std::vector<PortProbe> probes = ProbeComPorts(OnlySimPort(line));
    EXPECT_FALSE(probes[kSimPort - 1].available);
    EXPECT_EQ(probes[kSimPort - 1].hint, "COM5: занят или отсутствует");
}

TEST(Loopback, PlugGivesThePatternBack) {
    RoleLine line(Loopback());
    LinkOpening opening = OpenLink(line.Line(9600));
    ASSERT_TRUE(opening.link);
    // Three cycles on one link each pass, so a cycle leaves nothing behind that spoils the next.
    for (int cycle = 0; cycle < 3; ++cycle) {
        const LoopbackResult result = RunLoopbackCycle(*opening.link);
        EXPECT_EQ(result, (LoopbackResult{true, true})) << cycle;
        EXPECT_EQ(SendText(result), "SEND OK");
        EXPECT_EQ(ReceiveText(result), "RECEIVE OK");
    }
}

TEST(Loopback, WithoutPlugSentButNotReceived) {
    RoleLine line(Loopback(true));
    LinkOpening opening = OpenLink(line.Line());
    ASSERT_TRUE(opening.link);
    const LoopbackResult result = RunLoopbackCycle(*opening.link);
    EXPECT_EQ(result, (LoopbackResult{true, false}));
    EXPECT_EQ(SendText(result), "SEND OK");
    EXPECT_EQ(ReceiveText(result), "ERROR");
    // The plug put in: the next cycle passes.
    line.sim().SetSwallow(false);
    EXPECT_EQ(RunLoopbackCycle(*opening.link), (LoopbackResult{true, true}));
}

TEST(Loopback, StopEndsTheWait) {
    RoleLine line(Loopback(true));
    LinkOpening opening = OpenLink(line.Line());
    ASSERT_TRUE(opening.link);
    std::stop_source stop;
    // A stop asked for before the cycle still sends, but ends the wait for the reply at once and
    // reports it as not received.
    stop.request_stop();
    EXPECT_EQ(RunLoopbackCycle(*opening.link, stop.get_token()), (LoopbackResult{true, false}));
}

// The caption names the port as COMn and the speed in bps.
TEST(Loopback, Caption) { EXPECT_EQ(LoopbackCaption(1, 9600), "Тест: COM1, 9600 bps"); }

}  // namespace
}  // namespace quorlex::test
