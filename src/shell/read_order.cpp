/*
 * Copies AppSettings fields into a LinkConfig and a ReadRequest, and picks from a ReadSelection
 * the data type that a statistics window opens on. LinkConfigFromSettings ends with SetLinkType,
 * so the delays always match the type that is set.
 */
#include "shell/read_order.h"

namespace quorlex {

LinkConfig LinkConfigFromSettings(const AppSettings& settings) {
    LinkConfig link;
    // No port chosen (0) keeps COM1.
    if (settings.comPort != 0) link.comPort = settings.comPort;
    // Comes after the port choice, so the device path matches the port actually kept.
    link.device = DevicePathOf(settings, link.comPort);
    link.baudRate = BaudRateOf(settings.baudRate);
    link.host = settings.ipAddress;
    link.port = std::uint16_t(settings.ipPort);
    link.connectTimeoutS = settings.connectTimeout;
    link.dial.phoneNo = settings.phoneNo;
    // Pulse dialing is the opposite of the settings' tone flag.
    link.dial.pulseDial = !settings.tone;
    link.dial.initString = settings.initString;
    SetLinkType(link, settings, settings.connectMode);
    return link;
}

void SetLinkType(LinkConfig& link, const AppSettings& settings, LinkType type) {
    link.type = type;
    link.delays = LinkDelays(settings, type);
}

ReadRequest ReadRequestFromSettings(const AppSettings& settings, JobKind kind,
                                    const std::filesystem::path& dataFolder) {
    ReadRequest request;
    request.kind = kind;
    request.link = LinkConfigFromSettings(settings);
    // Only the low 8 bits of the setting reach the request.
    request.address = std::uint8_t(settings.netAddress);
    request.options.oldBrena = settings.oldBrena != 0;
    request.options.storeVersion = settings.verOutput != 0;
    request.dataFolder = dataFolder;
    return request;
}

DataType OpeningDataType(const ReadSelection& selection) {
    if (selection.ReadAll) return DataType::Daily;
    // A read of the last records takes hours and days by their counts, and never months.
    const bool hours = selection.ReadHours && (!selection.ReadLast || selection.HourCount > 0);
    const bool days = selection.ReadDays && (!selection.ReadLast || selection.DayCount > 0);
    const bool months = selection.ReadMonths && !selection.ReadLast;
    if (hours && !days && !months) return DataType::Hourly;
    if (months && !hours && !days) return DataType::Monthly;
    // Two or more kinds of records, or none, open on the daily ones.
    return DataType::Daily;
}

}  // namespace quorlex
