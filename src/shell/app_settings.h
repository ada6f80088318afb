// The process-wide settings: every key of "Quorlex.ini", read once at start-up with its
// default and clamp; the dialogs change a value and write its keys at once.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "link/link.h"
#include "link/link_timing.h"
#include "shell/ini_file.h"
#include "stats/model.h"

namespace quorlex {

struct TemplatePrefix {
    std::string prefix;
    std::string name;
};

inline constexpr int kPrefixEntries = 10;
inline constexpr int kBrenaTypeNames = 10;
inline constexpr int kOrlaTypeNames = 13;

// Devices given to COM port numbers ("Ports"/"COM3=/dev/ttyUSB0").
using PortPaths = std::map<int, std::string>;

struct AppSettings {
    // "Settings"
    std::uint8_t comPort = 1;
    std::uint8_t baudRate = 1;  // index into the baud-rate table
    int netAddress = 0;         // 0 to 127
    bool topMost = false;
    int oldBrena = 0;
    int assWord = 0;
    int hideFirst = 0;
    bool autoDecDate = false;
    int verOutput = 0;
    std::string url;
    std::string mail;
    LinkType connectMode = LinkType::Serial;
    std::string ipAddress;
    int ipPort = 10001;

    // "Reports"
    std::string abonent = " ";
    std::string address = " ";
    bool useP = true;
    std::uint8_t prefixCount = 1;                         // entries offered, from entry 0
    std::uint8_t prefixIndex = 0;                         // entry in use
    std::array<TemplatePrefix, kPrefixEntries> prefixes;  // entry 0 is the standard one

    // "Modem"
    bool tone = true;
    std::string initString;
    std::string phoneNo;

    // "Recommended" values, and the triples in use for each kind of link.
    DelayTriple recommendedSerial{100, 400, 5};
    DelayTriple recommendedModem{400, 1500, 5};
    DelayTriple serial{100, 400, 5};
    DelayTriple modem{400, 1500, 5};
    DelayTriple ethernet{200, 1000, 5};
    int connectTimeout = kDefaultConnectTimeoutS;  // "Ethernet"/"ConnectTimeout", seconds

    std::array<std::string, 11> templatesBrena;
    std::array<std::string, 11> templatesBrenaRsm;
    std::array<std::string, 17> templatesOrla;
    std::array<std::string, kBrenaTypeNames> brenaNames;
    std::array<std::string, kOrlaTypeNames> orlaNames;

    // "Ports": device paths given for COM port numbers; the others follow DevicePathOf.
    PortPaths portPaths;

    const std::string& templatePrefix() const { return prefixes[prefixIndex].prefix; }
};

// What reading the settings found wrong, in lines for the message log: a file that cannot be
// read, values outside what the program can use.
using SettingsNotes = std::vector<std::string>;

// Every key in the order the program has always read them, with the clamps applied.
// A missing or unreadable file gives the defaults. The waits and attempts of the links are
// held to what the connection dialog offers; notes, when given, say what was changed.
AppSettings ReadAppSettings(const IniFile& ini, SettingsNotes* notes = nullptr);

// The values a missing file gives (the system names included).
AppSettings DefaultAppSettings();

// Writes of the dialogs, each key at once and in the order given; false when a write failed.
bool WriteNetAddress(IniFile& ini, const AppSettings& settings);
bool WriteTopMost(IniFile& ini, const AppSettings& settings);
// Connection dialog OK: ConnectMode, PhoneNo, ComPort, BaudRate, the serial and modem
// triples, then IPAddress, IPPort, the Ethernet triple and ConnectTimeout.
bool WriteConnectionSettings(IniFile& ini, const AppSettings& settings);
// A TCP/IP link alone: "ConnectMode", "IPAddress" and "IPPort"; no other key is touched.
bool WriteTcpLink(IniFile& ini, const AppSettings& settings);
// Hidden options OK: HideFirst, OldBrena, VerOutput, each 0 or 1.
bool WriteHiddenOptions(IniFile& ini, const AppSettings& settings);
// Report parameters applied: Abonent, Address, UseP, PrefixIndex.
bool WriteReportParameters(IniFile& ini, const AppSettings& settings);
bool WriteSystemNames(IniFile& ini, const AppSettings& settings);

// The delay triple of the link type.
DelayTriple LinkDelays(const AppSettings& settings, LinkType link);

// Bits per second of a baud-rate index 1 to 6; any other index gives 9600.
int BaudRateOf(int index);

// Display names of the model's system types, by type code.
std::vector<std::string> SystemTypeNames(const AppSettings& settings, Model model);

// The device of COM port n: the "Ports" entry "COMn", else /dev/ttyS(n-1); port 0 (none
// chosen) is COM1.
std::string DevicePathOf(const PortPaths& portPaths, int port);
std::string DevicePathOf(const AppSettings& settings, int port);

// The devices the connection dialog gave the ports: each port whose device is not the one it
// had gets "Ports"/"COMn" written and takes it in the settings; false when a write failed.
bool WritePortPaths(IniFile& ini, AppSettings& settings, const PortPaths& chosen);

}  // namespace quorlex
