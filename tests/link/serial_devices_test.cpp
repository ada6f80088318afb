// The serial devices offered for a COM port, found in a folder laid out as /dev is.
#include "link/serial_devices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace quorlex::test {
namespace {

namespace fs = std::filesystem;

class SerialDevicesTest : public ::testing::Test {
protected:
    // A device node stands in as an empty file: the search goes by names.
    void Device(const std::string& name) { std::ofstream(dev_.path() / name).put('\0'); }
    void ById(const std::string& name, const fs::path& target) {
        fs::create_directories(dev_.path() / "serial" / "by-id");
        fs::create_symlink(target, dev_.path() / "serial" / "by-id" / name);
    }
    std::string Path(const std::string& name) const { return (dev_.path() / name).string(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const SerialDevice& device : FindSerialDevices(dev_.path()))
            texts.push_back(SerialDeviceText(device));
        return texts;
    }

    testing::TempDir dev_;
};

// Each kind in the order of its numbers (ttyS10 after ttyS2), then the by-id names with the
// devices they lead to; names of other devices and near misses are no serial ports.
TEST_F(SerialDevicesTest, KindsInNumberOrderThenTheStableNames) {
    for (const char* name : {"ttyACM0", "ttyUSB1", "ttyS10", "ttyS2", "ttyUSB0", "ttyS0", "tty0",
                             "ttySAC0", "ttyS", "ttyUSB0.lock", "sda", "console"})
        Device(name);
    fs::create_directory(dev_.path() / "ttyS7");  // a folder is no device
    ById("usb-Prolific_PL2303-if00-port0", "../../ttyUSB1");
    ById("usb-FTDI_FT232R_A50285BI-if00-port0", "../../ttyUSB0");
    EXPECT_EQ(
        Texts(),
        (std::vector<std::string>{
            Path("ttyS0"), Path("ttyS2"), Path("ttyS10"), Path("ttyUSB0"), Path("ttyUSB1"),
            Path("ttyACM0"),
            Path("serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0") + " → " + Path("ttyUSB0"),
            Path("serial/by-id/usb-Prolific_PL2303-if00-port0") + " → " + Path("ttyUSB1")}));
}

// A by-id name keeps its own path for opening; its target is told apart, made absolute. A
// name whose adapter was pulled out (a dangling link) is not offered.
TEST_F(SerialDevicesTest, StableNamesLeadToTheirDevices) {
    Device("ttyUSB3");
    ById("usb-gone-port0", "../../ttyUSB9");
    ById("usb-absolute-port0", dev_.path() / "ttyUSB3");
    ById("usb-relative-port0", "../../ttyUSB3");
    const std::vector<SerialDevice> devices = FindSerialDevices(dev_.path());
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].path, Path("ttyUSB3"));
    EXPECT_EQ(devices[0].target, "");
    EXPECT_EQ(devices[1].path, Path("serial/by-id/usb-absolute-port0"));
    EXPECT_EQ(devices[1].target, Path("ttyUSB3"));
    EXPECT_EQ(devices[2].path, Path("serial/by-id/usb-relative-port0"));
    EXPECT_EQ(devices[2].target, Path("ttyUSB3"));
}

TEST_F(SerialDevicesTest, AMissingFolderHasNoDevices) {
    EXPECT_TRUE(FindSerialDevices(dev_.path() / "none").empty());
    EXPECT_TRUE(FindSerialDevices(dev_.path()).empty());
}

}  // namespace
}  // namespace quorlex::test
