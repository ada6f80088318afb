// The line a job is handed, made from the settings.
#include "shell/read_order.h"

#include <gtest/gtest.h>

namespace quorlex {
namespace {

// The TCP fields of the settings are copied into the link: host, port, the three Ethernet delays
// and the connect timeout. The last check shows that default settings give a 20-second timeout.
TEST(ReadOrder, TcpLineCarriesAddressPortAndConnectLimit) {
    AppSettings s = DefaultAppSettings();
    s.connectMode = LinkType::Tcp;
    s.ipAddress = "10.0.0.7";
    s.ipPort = 4001;
    s.ethernet = {250, 1200, 3};
    s.connectTimeout = 45;
    const LinkConfig link = LinkConfigFromSettings(s);
    EXPECT_EQ(link.type, LinkType::Tcp);
    EXPECT_EQ(link.host, "10.0.0.7");
    EXPECT_EQ(link.port, 4001);
    EXPECT_EQ(link.delays, (DelayTriple{250, 1200, 3}));
    EXPECT_EQ(link.connectTimeoutS, 45);
    EXPECT_EQ(LinkConfigFromSettings(DefaultAppSettings()).connectTimeoutS, 20);
}

// The window a read opens shows what the read took: hours or months when they were all it took.
TEST(ReadOrder, OpeningDataTypeFollowsWhatWasRead) {
    // ReadRange is set whenever neither ReadAll nor ReadLast is, so each selection holds exactly
    // one of the three choices. h, d and m tick hours, days and months. hours and days are the
    // counts used by the last-records choice.
    const auto selection = [](bool all, bool last, bool h, bool d, bool m, int hours, int days) {
        ReadSelection s;
        s.ReadAll = all;
        s.ReadLast = last;
        s.ReadRange = !all && !last;
        s.ReadHours = h;
        s.ReadDays = d;
        s.ReadMonths = m;
        s.HourCount = hours;
        s.DayCount = days;
        return s;
    };
    const struct {
        const char* name;
        ReadSelection read;
        DataType opens;
    } cases[] = {
        {"whole memory", selection(true, false, true, true, true, 0, 0), DataType::Daily},
        {"range of hours", selection(false, false, true, false, false, 0, 0), DataType::Hourly},
        {"range of days", selection(false, false, false, true, false, 0, 0), DataType::Daily},
        {"range of months", selection(false, false, false, false, true, 0, 0), DataType::Monthly},
        {"range of hours and months", selection(false, false, true, false, true, 0, 0),
         DataType::Daily},
        {"range of nothing", selection(false, false, false, false, false, 0, 0), DataType::Daily},
        {"24-hour button", selection(false, true, true, false, false, 25, 0), DataType::Hourly},
        {"31-day button", selection(false, true, false, true, false, 0, 32), DataType::Daily},
        {"last hours and days", selection(false, true, true, true, false, 25, 6), DataType::Daily},
        {"last hours, no days counted", selection(false, true, true, true, false, 25, 0),
         DataType::Hourly},
        // The last records are never monthly: the days that come with them are what was read.
        {"last days with months ticked", selection(false, true, false, true, true, 0, 6),
         DataType::Daily},
        {"last hours with months ticked", selection(false, true, true, false, true, 25, 0),
         DataType::Hourly},
    };
    // Hourly or Monthly opens only when that kind was the only one read; a whole-memory read, a
    // mix or nothing at all opens Daily. For last records, months are ignored and the day count
    // decides: hours with a day count of zero open Hourly.
    for (const auto& c : cases) EXPECT_EQ(OpeningDataType(c.read), c.opens) << c.name;
}

}  // namespace
}  // namespace quorlex
