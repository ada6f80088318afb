/*
 * Reads every key of the settings file into an AppSettings that starts from DefaultAppSettings, so
 * a missing key keeps its default. Numbers the program cannot use are clamped or replaced, and
 * each changed value adds a line to the optional SettingsNotes. Each Write function writes only
 * the keys one dialog owns; it ANDs the results, so one failed write gives false while later keys
 * are still written. Helpers map a link type to its delay triple, a baud-rate index to bits per
 * second, and a COM port number to a device path, where "Ports" entries take precedence over
 * DefaultPortDevice.
 */
#include "shell/app_settings.h"

#include <algorithm>
#include <charconv>

#include "link/serial_link.h"
#include "shell/ini_document.h"

namespace quorlex {

namespace {

// Default display names of the system types, by type code.
constexpr const char* kBrenaNames[kBrenaTypeNames] = {
    "Подача",     "Обратка",    "Р-Подача",          "Зарезервировано", "Открытая система",
    "Расходомер", "Магистраль", "ГВС с циркуляцией", "Тупиковая ГВС",   "Температура"};
// The position in each table is the type code. DefaultAppSettings copies the tables, and the
// "Brena_n"/"Orla_n" keys use the same index.
constexpr const char* kOrlaNames[kOrlaTypeNames] = {
    "Расходомер V", "Расходомер M",    "Магистраль",       "Подача",
    "Обратка",      "Тупиковая ГВС",   "Подпитка НСО",     "Подпитка источника",
    "Р-Подача",     "Зарезервировано", "Открытая система", "ГВС с циркуляцией",
    "Источник"};

constexpr int kBaudRateCount = 6;
// Index 1 is the first entry, because BaudRateOf subtracts one.
constexpr int kBaudRates[kBaudRateCount] = {9600, 19200, 28800, 38400, 57600, 115200};

// Keys held in one byte take the value modulo 256.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

// A value of the file that is not the one taken is noted, so that a hand-edited file that asked
// for a wait of 24 days, a billion attempts or port 108773 says what was taken instead.
void NoteHeld(SettingsNotes* notes, const char* section, const char* key, int value, int min,
              int max, int held) {
    // A note is made only when the value in use differs from the file's value; with null notes the
    // change goes unreported. NetAddress=200 gives a note that 200 is outside 0..127 and 127 is
    // used.
    if (held != value && notes)
        notes->push_back("Значение [" + std::string(section) + "] " + key + "=" +
                         std::to_string(value) + " вне пределов " + std::to_string(min) + ".." +
                         std::to_string(max) + ", используется " + std::to_string(held));
}

// An integer held to [min, max].
int ReadInRange(const IniFile& ini, const char* section, const char* key, int defaultValue,
                int min, int max, SettingsNotes* notes) {
    const int value = ini.ReadInteger(section, key, defaultValue);
    // An allowance of 5000000 becomes kMaxAllowanceMs; a value below the range becomes the
    // minimum.
    const int held = std::clamp(value, min, max);
    NoteHeld(notes, section, key, value, min, max, held);
    return held;
}

int ReadAllowance(const IniFile& ini, const char* section, const char* key, int defaultValue,
                  SettingsNotes* notes) {
    return ReadInRange(ini, section, key, defaultValue, kMinAllowanceMs, kMaxAllowanceMs, notes);
}

int ReadAttempts(const IniFile& ini, const char* section, const char* key, int defaultValue,
                 SettingsNotes* notes) {
    // At least one attempt is always kept, so 0 or a negative count becomes 1.
    return ReadInRange(ini, section, key, defaultValue, 1, kMaxAttempts, notes);
}

DelayTriple ReadTriple(const IniFile& ini, const char* section, const DelayTriple& defaults,
                       SettingsNotes* notes) {
    // A braced initializer evaluates left to right, so the keys are read, and their notes made, in
    // the order ByteConst, PacketConst, PacketRetry.
    return {ReadAllowance(ini, section, "ByteConst", defaults.byteConst, notes),
            ReadAllowance(ini, section, "PacketConst", defaults.packetConst, notes),
            ReadAttempts(ini, section, "PacketRetry", defaults.packetRetry, notes)};
}

bool WriteTriple(IniFile& ini, const char* section, const DelayTriple& triple) {
    // &= keeps false once any write fails, but it does not short-circuit, so all three keys are
    // still written.
    bool written = ini.WriteInteger(section, "ByteConst", triple.byteConst);
    written &= ini.WriteInteger(section, "PacketConst", triple.packetConst);
    written &= ini.WriteInteger(section, "PacketRetry", triple.packetRetry);
    return written;
}

template <std::size_t N>
void ReadNumberedStrings(const IniFile& ini, const char* section, const std::string& prefix,
                         std::array<std::string, N>& values) {
    // The array's current value is the default, so an absent key keeps the built-in text. With an
    // empty prefix the keys are "0", "1" and so on.
    for (std::size_t i = 0; i < N; ++i)
        values[i] = ini.ReadString(section, prefix + std::to_string(i), values[i]);
}

// Port number of a "Ports" key "COMn", n 1 to 255.
int PortOfKey(const std::string& key) {
    // A usable key has at least four characters and a first part matching "COM".
    if (key.size() < 4 || !SameName(std::string_view(key).substr(0, 3), "COM")) return 0;
    int port = 0;
    // The digits must run to the end of the key and name 1 to 255. "COM3" gives 3, while "COM3x",
    // "COM0" and "COM256" give 0.
    const auto [end, ec] = std::from_chars(key.data() + 3, key.data() + key.size(), port);
    if (ec != std::errc{} || end != key.data() + key.size() || port < 1 || port > 255) return 0;
    // 0 marks a key that names no port.
    return port;
}

}  // namespace

AppSettings DefaultAppSettings() {
    AppSettings settings;
    settings.url = "https://www.quorlex.ru";
    settings.mail = "mailto:support@quorlex.ru";
    // Only entry 0 gets a name here. ReadAppSettings reads "Prefix"/"PName" only from entry 1 up,
    // so entry 0 keeps this name and an empty prefix.
    settings.prefixes[0].name = "Стандартные";
    for (int code = 0; code < kBrenaTypeNames; ++code)
        settings.brenaNames[code] = kBrenaNames[code];
    for (int code = 0; code < kOrlaTypeNames; ++code) settings.orlaNames[code] = kOrlaNames[code];
    return settings;
}

AppSettings ReadAppSettings(const IniFile& ini, SettingsNotes* notes) {
    // An unreadable file is only noted; every key below is still read with its default.
    if (const std::string problem = ini.ReadProblem(); !problem.empty() && notes)
        notes->push_back("Файл настроек " + ini.path().string() + " не прочитан: " + problem +
                         "; используются значения по умолчанию");
    AppSettings s = DefaultAppSettings();
    const int comPort = ini.ReadInteger("Settings", "ComPort", s.comPort);
    // The value wraps to one byte. ComPort=300 is held as 44, and the note says 300 is outside
    // 0..255 and 44 is used.
    s.comPort = Byte(comPort);
    NoteHeld(notes, "Settings", "ComPort", comPort, 0, 255, s.comPort);
    const int baudRate = ini.ReadInteger("Settings", "BaudRate", s.baudRate);
    // The stored byte is kept as it is, even above 6. BaudRateOf turns any index outside 1..6 into
    // 9600, which is why the note names 1 as the value used.
    s.baudRate = Byte(baudRate);
    // An index that names no speed of the table opens the line at the first one (9600).
    NoteHeld(notes, "Settings", "BaudRate", baudRate, 0, kBaudRateCount,
             s.baudRate <= kBaudRateCount ? s.baudRate : 1);
    s.netAddress = ReadInRange(ini, "Settings", "NetAddress", s.netAddress, 0, 127, notes);
    s.abonent = ini.ReadString("Reports", "Abonent", s.abonent);
    s.address = ini.ReadString("Reports", "Address", s.address);
    s.tone = ini.ReadBool("Modem", "Tone", s.tone);
    // The keys fill byteConst, packetConst and packetRetry in that order.
    s.recommendedSerial = {ReadAllowance(ini, "Recommended", "ComB", 100, notes),
                           ReadAllowance(ini, "Recommended", "ComP", 400, notes),
                           ReadAttempts(ini, "Recommended", "ComR", 5, notes)};
    s.recommendedModem = {ReadAllowance(ini, "Recommended", "ModemB", 400, notes),
                          ReadAllowance(ini, "Recommended", "ModemP", 1500, notes),
                          ReadAttempts(ini, "Recommended", "ModemR", 5, notes)};
    // A file without the link keys takes the recommended values just read.
    s.serial = ReadTriple(ini, "Serial", s.recommendedSerial, notes);
    // A missing "Modem" key falls back to the matching "Recommended" modem value.
    s.modem = ReadTriple(ini, "Modem", s.recommendedModem, notes);
    s.topMost = ini.ReadBool("Settings", "TopMost", s.topMost);
    s.useP = ini.ReadBool("Reports", "UseP", s.useP);

    // PrefixCount wraps to a byte, and then 0 or more than kPrefixEntries becomes 1. 256 becomes
    // 0, then 1.
    s.prefixCount = Byte(ini.ReadInteger("Reports", "PrefixCount", s.prefixCount));
    if (s.prefixCount > kPrefixEntries || s.prefixCount == 0) s.prefixCount = 1;
    s.prefixIndex = Byte(ini.ReadInteger("Reports", "PrefixIndex", s.prefixIndex));
    // prefixCount is at least 1 here, so the index stays inside the entries offered, which
    // templatePrefix() and the report dialog's combo box rely on. A count of 3 with index 7 gives
    // 2.
    if (s.prefixIndex > s.prefixCount - 1) s.prefixIndex = s.prefixCount - 1;
    // Entries 1 to 9 are read whether or not they lie within prefixCount, and an absent key gives
    // an empty string.
    for (int entry = 1; entry < kPrefixEntries; ++entry) {
        const std::string number = std::to_string(entry);
        s.prefixes[entry].prefix = ini.ReadString("Reports", "Prefix" + number, "");
        s.prefixes[entry].name = ini.ReadString("Reports", "PName" + number, "");
    }

    // These options are taken without a clamp. WriteHiddenOptions later stores HideFirst, OldBrena
    // and VerOutput as 0 or 1.
    s.oldBrena = ini.ReadInteger("Settings", "OldBrena", s.oldBrena);
    s.assWord = ini.ReadInteger("Settings", "AssWord", s.assWord);
    s.hideFirst = ini.ReadInteger("Settings", "HideFirst", s.hideFirst);
    s.autoDecDate = ini.ReadBool("Settings", "AutoDecDate", s.autoDecDate);
    s.verOutput = ini.ReadInteger("Settings", "VerOutput", s.verOutput);
    s.initString = ini.ReadString("Modem", "InitString", s.initString);
    s.phoneNo = ini.ReadString("Modem", "PhoneNo", s.phoneNo);
    s.url = ini.ReadString("Settings", "Url", s.url);
    s.mail = ini.ReadString("Settings", "Mail", s.mail);
    ReadNumberedStrings(ini, "TemplatesBrena", "", s.templatesBrena);
    ReadNumberedStrings(ini, "TemplatesBrenaRSM", "", s.templatesBrenaRsm);
    ReadNumberedStrings(ini, "TemplatesOrla", "", s.templatesOrla);
    // The keys Brena_0..Brena_9 and Orla_0..Orla_12 match the ones WriteSystemNames writes.
    ReadNumberedStrings(ini, "SystemNames", "Brena_", s.brenaNames);
    ReadNumberedStrings(ini, "SystemNames", "Orla_", s.orlaNames);

    const int mode = ini.ReadInteger("Settings", "ConnectMode", 0);
    // Modes 0 to 2 are cast to LinkType, and larger bytes become Serial. ConnectMode=258 wraps to
    // 2 and is noted, because the value in use differs from 258.
    s.connectMode = Byte(mode) > 2 ? LinkType::Serial : static_cast<LinkType>(Byte(mode));
    NoteHeld(notes, "Settings", "ConnectMode", mode, 0, 2, int(s.connectMode));

    s.ipAddress = ini.ReadString("Settings", "IPAddress", s.ipAddress);
    const int port = ini.ReadInteger("Settings", "IPPort", s.ipPort);
    // An out-of-range port keeps the previous value rather than a clamped one. 70000 leaves 10001.
    if (port >= 1 && port <= 65535) s.ipPort = port;
    NoteHeld(notes, "Settings", "IPPort", port, 1, 65535, s.ipPort);
    // There is no "Recommended" Ethernet triple, so the struct's own values are the defaults.
    s.ethernet = ReadTriple(ini, "Ethernet", s.ethernet, notes);
    s.connectTimeout = ReadInRange(ini, "Ethernet", "ConnectTimeout", s.connectTimeout,
                                   kMinConnectTimeoutS, kMaxConnectTimeoutS, notes);
    // Keys that name no COM port 1..255 are skipped, and an empty path is ignored, so such a port
    // keeps the path DevicePathOf derives.
    for (const std::string& key : ini.ReadKeys("Ports")) {
        const int portNumber = PortOfKey(key);
        if (portNumber == 0 || s.portPaths.count(portNumber)) continue;  // the first entry wins
        std::string path = ini.ReadString("Ports", key, "");
        if (!path.empty()) s.portPaths[portNumber] = std::move(path);
    }
    return s;
}

bool WriteNetAddress(IniFile& ini, const AppSettings& settings) {
    return ini.WriteInteger("Settings", "NetAddress", settings.netAddress);
}

bool WriteTopMost(IniFile& ini, const AppSettings& settings) {
    return ini.WriteBool("Settings", "TopMost", settings.topMost);
}

bool WriteConnectionSettings(IniFile& ini, const AppSettings& s) {
    bool written = ini.WriteInteger("Settings", "ConnectMode", int(s.connectMode));
    written &= ini.WriteString("Modem", "PhoneNo", s.phoneNo);
    written &= ini.WriteInteger("Settings", "ComPort", s.comPort);
    written &= ini.WriteInteger("Settings", "BaudRate", s.baudRate);
    written &= WriteTriple(ini, "Serial", s.serial);
    written &= WriteTriple(ini, "Modem", s.modem);
    written &= ini.WriteString("Settings", "IPAddress", s.ipAddress);
    written &= ini.WriteInteger("Settings", "IPPort", s.ipPort);
    written &= WriteTriple(ini, "Ethernet", s.ethernet);
    written &= ini.WriteInteger("Ethernet", "ConnectTimeout", s.connectTimeout);
    return written;
}

bool WriteTcpLink(IniFile& ini, const AppSettings& s) {
    bool written = ini.WriteInteger("Settings", "ConnectMode", int(s.connectMode));
    written &= ini.WriteString("Settings", "IPAddress", s.ipAddress);
    written &= ini.WriteInteger("Settings", "IPPort", s.ipPort);
    return written;
}

bool WriteHiddenOptions(IniFile& ini, const AppSettings& s) {
    // Each option is written as 0 or 1, whatever integer was read.
    bool written = ini.WriteInteger("Settings", "HideFirst", s.hideFirst != 0);
    written &= ini.WriteInteger("Settings", "OldBrena", s.oldBrena != 0);
    written &= ini.WriteInteger("Settings", "VerOutput", s.verOutput != 0);
    return written;
}

bool WriteReportParameters(IniFile& ini, const AppSettings& s) {
    bool written = ini.WriteString("Reports", "Abonent", s.abonent);
    written &= ini.WriteString("Reports", "Address", s.address);
    written &= ini.WriteBool("Reports", "UseP", s.useP);
    // The byte is written as a number, not as a character.
    written &= ini.WriteInteger("Reports", "PrefixIndex", s.prefixIndex);
    return written;
}

bool WriteSystemNames(IniFile& ini, const AppSettings& s) {
    bool written = true;
    for (int code = 0; code < kBrenaTypeNames; ++code)
        written &=
            ini.WriteString("SystemNames", "Brena_" + std::to_string(code), s.brenaNames[code]);
    for (int code = 0; code < kOrlaTypeNames; ++code)
        written &=
            ini.WriteString("SystemNames", "Orla_" + std::to_string(code), s.orlaNames[code]);
    return written;
}

DelayTriple LinkDelays(const AppSettings& settings, LinkType link) {
    // Serial and any other value fall through to the serial triple.
    switch (link) {
        case LinkType::Modem:
            return settings.modem;
        case LinkType::Tcp:
            return settings.ethernet;
        case LinkType::Serial:
            break;
    }
    return settings.serial;
}

int BaudRateOf(int index) {
    // Index 4 gives 38400; 0, 7 and above, or a negative index give 9600.
    return index >= 1 && index <= kBaudRateCount ? kBaudRates[index - 1] : kBaudRates[0];
}

std::vector<std::string> SystemTypeNames(const AppSettings& settings, Model model) {
    // Any model other than Orla gets the Brena names, returned as a copy.
    if (model == Model::Orla) return {settings.orlaNames.begin(), settings.orlaNames.end()};
    return {settings.brenaNames.begin(), settings.brenaNames.end()};
}

std::string DevicePathOf(const PortPaths& portPaths, int port) {
    // DevicePathOf(paths, 0) and DevicePathOf(paths, -2) both look up port 1.
    if (port < 1) port = 1;  // no port chosen in the dialog: the first one
    if (const auto found = portPaths.find(port); found != portPaths.end()) return found->second;
    return DefaultPortDevice(port);
}

std::string DevicePathOf(const AppSettings& settings, int port) {
    return DevicePathOf(settings.portPaths, port);
}

bool WritePortPaths(IniFile& ini, AppSettings& settings, const PortPaths& chosen) {
    bool written = true;
    for (const auto& [port, device] : chosen) {
        // A device equal to the one DevicePathOf already gives is not written, so choosing the
        // derived device for an unmapped port writes nothing.
        if (port < 1 || device.empty() || device == DevicePathOf(settings, port)) continue;
        written &= ini.WriteString("Ports", "COM" + std::to_string(port), device);
        // The in-memory map follows each port written, so a later DevicePathOf gives the new
        // device.
        settings.portPaths[port] = device;
    }
    return written;
}

}  // namespace quorlex
