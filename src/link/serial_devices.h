// The serial devices of this computer that a COM port may be mapped to: the built-in ports
// (ttyS*), USB adapters (ttyUSB*, ttyACM*) and the stable names udev gives USB adapters in
// serial/by-id, which keep naming the same adapter whichever socket it is plugged into.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorlex {

struct SerialDevice {
    std::string path;    // as opened: /dev/ttyUSB0, /dev/serial/by-id/usb-FTDI_...-port0
    std::string target;  // the device a by-id name leads to; empty for the others
};

// The devices under devRoot (/dev on a real system; tests give a folder of their own): ttyS,
// ttyUSB and ttyACM devices, each kind in the order of its numbers, then the by-id names in
// name order. A by-id name whose device is gone is left out; a missing or unreadable folder
// gives no devices.
std::vector<SerialDevice> FindSerialDevices(const std::filesystem::path& devRoot = "/dev");

// "/dev/ttyUSB0", or for a by-id name "/dev/serial/by-id/usb-FTDI_...-port0 → /dev/ttyUSB0".
std::string SerialDeviceText(const SerialDevice& device);

}  // namespace quorlex
