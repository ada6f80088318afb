/*
 * Reads the existing settings first so every other value in the file survives, switches the link
 * to TCP at the given host and port with the meter's network address, and writes back just those
 * two groups.
 */
#include "simulator/sim_settings.h"

#include "shell/app_settings.h"
#include "shell/ini_file.h"

namespace quorlex {

bool PointSettingsAt(const std::filesystem::path& file, const std::string& host, std::uint16_t port,
                     std::uint8_t address, std::string& error) {
    IniFile ini(file);
    AppSettings settings = ReadAppSettings(ini);
    settings.connectMode = LinkType::Tcp;
    settings.ipAddress = host;
    settings.ipPort = port;
    settings.netAddress = address;
    if (WriteTcpLink(ini, settings) && WriteNetAddress(ini, settings)) return true;
    error = "Невозможно записать файл настроек " + file.string();
    return false;
}

}  // namespace quorlex
