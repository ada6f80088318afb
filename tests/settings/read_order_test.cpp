// The line a job is handed, made from the settings.
#include "shell/read_order.h"

#include <gtest/gtest.h>

namespace quorlex {
namespace {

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

}  // namespace
}  // namespace quorlex
