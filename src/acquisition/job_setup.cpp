/*
 * Copies the line, the meter's network address, the reading options and the data folder from the
 * settings onto a job, then chooses the delays for the link type it has just set.
 */
#include "acquisition/job_setup.h"

namespace quorlex {

void SetJobFromSettings(TReadThread& thread, const AppSettings& settings,
                        const std::filesystem::path& dataFolder) {
    // Only the low 8 bits of the address are kept, and the IP port below keeps only its low 16
    // bits.
    thread.NetAddress = std::uint8_t(settings.netAddress);
    thread.SetConnectMode(std::uint8_t(settings.connectMode));
    thread.SetComPort(settings.comPort);
    thread.ComDevice = DevicePathOf(settings, settings.comPort);
    thread.SetBaudRate(BaudRateOf(settings.baudRate));
    thread.PhoneNo = settings.phoneNo;
    thread.PulseDial = !settings.tone;
    thread.InitString = settings.initString;
    thread.SetIPAddress(settings.ipAddress);
    thread.IPPort = std::uint16_t(settings.ipPort);
    thread.OldBrena = settings.oldBrena != 0;
    thread.VerOutput = settings.verOutput != 0;
    thread.DataDir = dataFolder.string();
    // This call must come last, because the delays are chosen from the connect mode set above;
    // called earlier, it would pick the delays of the previous mode.
    SetJobDelays(thread, settings);
}

void SetJobDelays(TReadThread& thread, const AppSettings& settings) {
    thread.Delays = LinkDelays(settings, LinkType(thread.ConnectMode()));
}

}  // namespace quorlex
