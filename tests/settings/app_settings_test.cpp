// The process-wide settings: defaults, start-up clamps, the keys the dialogs write, and the
// link helpers.
#include "shell/app_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "temp_folder.h"

namespace quorlex {
namespace {

// Ini points at Quorlex.ini in folder_; ReadWith writes the given text there and then reads it.
class AppSettingsTest : public testing::TempFolderTest {
protected:
    IniFile Ini() const { return IniFile(folder_ / "Quorlex.ini"); }
    AppSettings ReadWith(const std::string& content) {
        WriteRaw(folder_ / "Quorlex.ini", content);
        return ReadAppSettings(Ini());
    }
};

// With no file, every key takes its default, and reading does not create the file. COM n maps to
// /dev/ttyS(n-1) when no [Ports] entry names it.
TEST_F(AppSettingsTest, NoFileStartsOnCom1At9600OnTheSerialLink) {
    const AppSettings s = ReadAppSettings(Ini());
    EXPECT_EQ(s.comPort, 1);
    EXPECT_EQ(BaudRateOf(s.baudRate), 9600);
    EXPECT_EQ(s.connectMode, LinkType::Serial);
    EXPECT_EQ(s.netAddress, 0);
    EXPECT_TRUE(s.tone);
    EXPECT_EQ(s.serial, (DelayTriple{100, 400, 5}));
    EXPECT_EQ(s.modem, (DelayTriple{400, 1500, 5}));
    EXPECT_EQ(s.ethernet, (DelayTriple{200, 1000, 5}));
    EXPECT_EQ(s.connectTimeout, 20);
    EXPECT_EQ(s.ipAddress, "");
    EXPECT_EQ(s.ipPort, 10001);
    // The subscriber and address default to one space, not to empty.
    EXPECT_EQ(s.abonent, " ");
    EXPECT_EQ(s.address, " ");
    EXPECT_TRUE(s.useP);
    EXPECT_FALSE(s.topMost);
    EXPECT_EQ(s.prefixCount, 1);
    EXPECT_EQ(s.prefixIndex, 0);
    EXPECT_EQ(s.prefixes[0].name, "Стандартные");
    EXPECT_EQ(s.templatePrefix(), "");
    EXPECT_EQ(s.brenaNames[0], "Подача");
    EXPECT_EQ(s.brenaNames[6], "Магистраль");
    EXPECT_EQ(s.brenaNames[9], "Температура");
    EXPECT_EQ(s.orlaNames[0], "Расходомер V");
    EXPECT_EQ(s.orlaNames[12], "Источник");
    EXPECT_EQ(s.url.rfind("https://", 0), 0u);
    EXPECT_EQ(s.mail.rfind("mailto:", 0), 0u);
    EXPECT_EQ(DevicePathOf(s, 1), "/dev/ttyS0");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Quorlex.ini"));
}

// check gets the settings as read and makes its own expectations, so one parameterised test covers
// keys of different types.
struct StartUpCase {
    const char* name;
    const char* file;
    std::function<void(const AppSettings&)> check;
};

// Every value taken into range is said in a line for the message log; values in range are not.
TEST_F(AppSettingsTest, ValuesHeldInRangeAreNoted) {
    // ByteConst=100 is in range and gives no note. Only the two held values appear, in file order,
    // each giving section, key, value, range and value used.
    WriteRaw(folder_ / "Quorlex.ini",
             "[Serial]\nByteConst=100\nPacketConst=2147483647\n[Ethernet]\nPacketRetry=0\n");
    SettingsNotes notes;
    const AppSettings s = ReadAppSettings(IniFile(folder_ / "Quorlex.ini"), &notes);
    EXPECT_EQ(s.serial.packetConst, 10000);
    EXPECT_EQ(notes, (SettingsNotes{
                         "Значение [Serial] PacketConst=2147483647 вне пределов 10..10000, "
                         "используется 10000",
                         "Значение [Ethernet] PacketRetry=0 вне пределов 1..100, используется 1"}));
}

// The link's own keys: what a wrong value turns into is said as well.
TEST_F(AppSettingsTest, LinkValuesOutOfRangeAreNoted) {
    // ComPort=-3 keeps only its low byte, 253, rather than being clamped. NetAddress is held to
    // the top of its range, 127. BaudRate, ConnectMode and IPPort fall back to 1, 0 and 10001.
    WriteRaw(folder_ / "Quorlex.ini",
             "[Settings]\nComPort=-3\nBaudRate=9\nNetAddress=257\nConnectMode=9\nIPPort=108773\n");
    SettingsNotes notes;
    const AppSettings s = ReadAppSettings(IniFile(folder_ / "Quorlex.ini"), &notes);
    EXPECT_EQ(s.comPort, 253);  // held in one byte
    EXPECT_EQ(BaudRateOf(s.baudRate), 9600);
    EXPECT_EQ(s.netAddress, 127);
    EXPECT_EQ(s.connectMode, LinkType::Serial);
    EXPECT_EQ(s.ipPort, 10001);
    EXPECT_EQ(notes,
              (SettingsNotes{
                  "Значение [Settings] ComPort=-3 вне пределов 0..255, используется 253",
                  "Значение [Settings] BaudRate=9 вне пределов 0..6, используется 1",
                  "Значение [Settings] NetAddress=257 вне пределов 0..127, используется 127",
                  "Значение [Settings] ConnectMode=9 вне пределов 0..2, используется 0",
                  "Значение [Settings] IPPort=108773 вне пределов 1..65535, используется 10001"}));

    // Cleared first so that only this read's notes are checked.
    notes.clear();
    WriteRaw(folder_ / "Quorlex.ini",
             "[Settings]\nComPort=3\nBaudRate=6\nNetAddress=12\nConnectMode=2\nIPPort=4001\n");
    ReadAppSettings(IniFile(folder_ / "Quorlex.ini"), &notes);
    EXPECT_TRUE(notes.empty());
}

// A settings file that is there but cannot be read says so and why; a missing one is no fault.
TEST_F(AppSettingsTest, AnUnreadableFileIsNoted) {
    const std::filesystem::path ini = folder_ / "Quorlex.ini";
    SettingsNotes notes;
    ReadAppSettings(IniFile(ini), &notes);
    EXPECT_TRUE(notes.empty());

    // A directory at the path gives a single note and the default values.
    std::filesystem::create_directory(ini);
    const AppSettings s = ReadAppSettings(IniFile(ini), &notes);
    EXPECT_EQ(s.serial, (DelayTriple{100, 400, 5}));
    EXPECT_EQ(notes, SettingsNotes{"Файл настроек " + ini.string() +
                                   " не прочитан: это папка; используются значения по умолчанию"});
    std::filesystem::remove(ini);

    notes.clear();
    // The directory is removed first. A FIFO then gets its own note, which names it as not a
    // regular file rather than a folder.
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    ReadAppSettings(IniFile(ini), &notes);  // a FIFO with no writer must not hold the start
    EXPECT_EQ(notes, SettingsNotes{"Файл настроек " + ini.string() +
                                   " не прочитан: это не обычный файл; используются значения "
                                   "по умолчанию"});
}

// Joins the folder fixture with a parameter, so each case's file text goes through ReadWith.
class StartUpClamps : public AppSettingsTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpClamps, Apply) { GetParam().check(ReadWith(GetParam().file)); }

// PrefixCount outside 1..10 falls back to 1, yet 266 gives 10, because the key is cut to one byte
// first (266 - 256 = 10). PrefixIndex past the count is held to count - 1: 5 of 3 gives 2, and
// with no count, which defaults to 1, it gives 0. ConnectMode 7 falls back to Serial, while 257
// keeps its low byte 1, Modem.
INSTANTIATE_TEST_SUITE_P(
    Keys, StartUpClamps,
    ::testing::Values(
        StartUpCase{"PrefixCount0", "[Reports]\nPrefixCount=0\n",
                    [](auto& s) { EXPECT_EQ(s.prefixCount, 1); }},
        StartUpCase{"PrefixCount11", "[Reports]\nPrefixCount=11\n",
                    [](auto& s) { EXPECT_EQ(s.prefixCount, 1); }},
        StartUpCase{"PrefixCount10", "[Reports]\nPrefixCount=10\nPrefixIndex=9\n",
                    [](auto& s) {
                        EXPECT_EQ(s.prefixCount, 10);
                        EXPECT_EQ(s.prefixIndex, 9);
                    }},
        StartUpCase{"PrefixCount266IsOneByteTen", "[Reports]\nPrefixCount=266\n",
                    [](auto& s) { EXPECT_EQ(s.prefixCount, 10); }},
        StartUpCase{"PrefixIndex5OfCount3", "[Reports]\nPrefixCount=3\nPrefixIndex=5\n",
                    [](auto& s) { EXPECT_EQ(s.prefixIndex, 2); }},
        StartUpCase{"PrefixIndexWithoutCount", "[Reports]\nPrefixIndex=4\n",
                    [](auto& s) { EXPECT_EQ(s.prefixIndex, 0); }},
        StartUpCase{"ConnectMode7", "[Settings]\nConnectMode=7\n",
                    [](auto& s) { EXPECT_EQ(s.connectMode, LinkType::Serial); }},
        StartUpCase{"ConnectMode2", "[Settings]\nConnectMode=2\n",
                    [](auto& s) { EXPECT_EQ(s.connectMode, LinkType::Tcp); }},
        StartUpCase{"ConnectMode257IsOneByteModem", "[Settings]\nConnectMode=257\n",
                    [](auto& s) { EXPECT_EQ(s.connectMode, LinkType::Modem); }},
        StartUpCase{"ComB200WithoutSerial", "[Recommended]\nComB=200\n",
                    [](auto& s) {
                        // With no [Serial] key of its own, [Recommended] ComB sets serial's first
                        // field and is also kept as recommendedSerial.
                        EXPECT_EQ(s.serial, (DelayTriple{200, 400, 5}));
                        EXPECT_EQ(s.recommendedSerial, (DelayTriple{200, 400, 5}));
                    }},
        StartUpCase{"SerialOverRecommended",
                    "[Recommended]\nComB=200\nModemR=9\n[Serial]\nByteConst=150\n",
                    [](auto& s) {
                        // A [Serial] key wins over ComB, and ModemR sets only the modem's third
                        // field, the retry count.
                        EXPECT_EQ(s.serial, (DelayTriple{150, 400, 5}));
                        EXPECT_EQ(s.modem, (DelayTriple{400, 1500, 9}));
                    }},
        StartUpCase{"AllowancesHeldToTheDialogsRange",
                    "[Serial]\nByteConst=2147483647\nPacketConst=999999999\nPacketRetry=999999999\n"
                    "[Ethernet]\nByteConst=-5\nPacketConst=0\nPacketRetry=0\n"
                    "[Recommended]\nModemP=100000\n",
                    [](auto& s) {
                        // Fields are held to the dialog ranges: byte and packet 10..10000, retry
                        // 1..100. -5 and 0 rise to 10, ModemP=100000 falls to 10000, and the two
                        // 999999999 values fall to 10000 and 100.
                        EXPECT_EQ(s.serial, (DelayTriple{10000, 10000, 100}));
                        EXPECT_EQ(s.ethernet, (DelayTriple{10, 10, 1}));
                        EXPECT_EQ(s.modem, (DelayTriple{400, 10000, 5}));
                    }},
        StartUpCase{"TopMostYes", "[Settings]\nTopMost=yes\n",
                    [](auto& s) { EXPECT_FALSE(s.topMost); }},
        StartUpCase{"NetAddressHex", "[Settings]\nNetAddress=0x10\n",
                    [](auto& s) { EXPECT_EQ(s.netAddress, 16); }},
        StartUpCase{"NetAddressAboveTheBox", "[Settings]\nNetAddress=200\n",
                    [](auto& s) { EXPECT_EQ(s.netAddress, 127); }},
        StartUpCase{"ComPort257", "[Settings]\nComPort=257\n",
                    [](auto& s) { EXPECT_EQ(s.comPort, 1); }},
        StartUpCase{"ComPort300", "[Settings]\nComPort=300\n",
                    [](auto& s) { EXPECT_EQ(s.comPort, 44); }},
        StartUpCase{"ComPortMinus1", "[Settings]\nComPort=-1\n",
                    [](auto& s) { EXPECT_EQ(s.comPort, 255); }},
        StartUpCase{"BaudRateOutsideTheTable", "[Settings]\nBaudRate=9\n",
                    [](auto& s) { EXPECT_EQ(BaudRateOf(s.baudRate), 9600); }},
        StartUpCase{"IPPortOutOfRange", "[Settings]\nIPPort=70000\nIPAddress=10.0.0.5\n",
                    [](auto& s) {
                        // An IPPort out of range falls back to 10001 rather than to 65535, and
                        // IPAddress is still read.
                        EXPECT_EQ(s.ipPort, 10001);
                        EXPECT_EQ(s.ipAddress, "10.0.0.5");
                    }},
        StartUpCase{"Ethernet", "[Ethernet]\nByteConst=300\nPacketConst=0x800\nPacketRetry=2\n",
                    [](auto& s) {
                        // Hex such as 0x800 is accepted (2048), as NetAddress=0x10 gives 16. The
                        // text "yes" for TopMost reads as false.
                        EXPECT_EQ(s.ethernet, (DelayTriple{300, 2048, 2}));
                    }},
        StartUpCase{"ConnectTimeout45", "[Ethernet]\nConnectTimeout=45\n",
                    [](auto& s) { EXPECT_EQ(s.connectTimeout, 45); }},
        StartUpCase{"ConnectTimeout0IsOneSecond", "[Ethernet]\nConnectTimeout=0\n",
                    [](auto& s) { EXPECT_EQ(s.connectTimeout, 1); }},
        StartUpCase{"ConnectTimeout500IsTwoMinutes", "[Ethernet]\nConnectTimeout=500\n",
                    [](auto& s) { EXPECT_EQ(s.connectTimeout, 120); }},
        StartUpCase{"ConnectTimeoutNotANumber", "[Ethernet]\nConnectTimeout=long\n",
                    [](auto& s) { EXPECT_EQ(s.connectTimeout, 20); }},
        StartUpCase{"Prefixes",
                    "[Reports]\nPrefixCount=3\nPrefixIndex=2\nPrefix1=rsm_\nPName1=РСМ\n"
                    "Prefix2=new_\nPName2=\xCD\xEE\xE2\xFB\xE5\n",
                    [](auto& s) {
                        // Entry 0 keeps its built-in name, and templatePrefix follows PrefixIndex
                        // 2. The file's bytes for PName2 differ from the text expected, so the
                        // read converts them.
                        EXPECT_EQ(s.prefixes[1].prefix, "rsm_");
                        EXPECT_EQ(s.prefixes[2].name, "Новые");
                        EXPECT_EQ(s.prefixes[0].name, "Стандартные");
                        EXPECT_EQ(s.templatePrefix(), "new_");
                    }},
        StartUpCase{"Templates",
                    "[TemplatesBrena]\n0=day.xls\n10=month.xls\n[TemplatesOrla]\n16=last.xls\n"
                    "[TemplatesBrenaRSM]\n3=rsm.xls\n",
                    [](auto& s) {
                        // Keys are numeric indexes into each model's table, and any index not
                        // listed stays empty.
                        EXPECT_EQ(s.templatesBrena[0], "day.xls");
                        EXPECT_EQ(s.templatesBrena[10], "month.xls");
                        EXPECT_EQ(s.templatesOrla[16], "last.xls");
                        EXPECT_EQ(s.templatesBrenaRsm[3], "rsm.xls");
                        EXPECT_EQ(s.templatesBrena[1], "");
                    }},
        StartUpCase{"SystemNames", "[SystemNames]\nbrena_3=\xCA\xEE\xF2\xE5\xEB\nOrla_12=X\n",
                    [](auto& s) {
                        // Keys match whatever their case (brena_3, Orla_12), and an index not set
                        // keeps its default.
                        EXPECT_EQ(s.brenaNames[3], "Котел");
                        EXPECT_EQ(s.brenaNames[4], "Открытая система");
                        EXPECT_EQ(s.orlaNames[12], "X");
                    }},
        StartUpCase{"Ports",
                    "[Ports]\nCOM1=/dev/ttyUSB0\ncom3 = /dev/ttyACM0\nCOM3=/dev/second\n"
                    "COMx=/dev/bad\nCOM256=/dev/bad\nCOM2=\n",
                    [](auto& s) {
                        // Port keys match regardless of case, and spaces around them are trimmed.
                        // Of two COM3 lines the first is kept. COMx, COM256 and the empty COM2 are
                        // dropped, so port 2 falls back to /dev/ttyS1. Port 0 gives COM1's device
                        // here.
                        EXPECT_EQ(DevicePathOf(s, 1), "/dev/ttyUSB0");
                        EXPECT_EQ(DevicePathOf(s, 0), "/dev/ttyUSB0");
                        EXPECT_EQ(DevicePathOf(s, 2), "/dev/ttyS1");
                        EXPECT_EQ(DevicePathOf(s, 3), "/dev/ttyACM0");
                        EXPECT_EQ(DevicePathOf(s, 255), "/dev/ttyS254");
                        // Only COM1 and COM3 are stored.
                        EXPECT_EQ(s.portPaths.size(), 2u);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The triple is chosen by link type, and Tcp takes the ethernet one.
TEST(LinkHelpers, DelayTripleFollowsTheLinkType) {
    AppSettings s = DefaultAppSettings();
    s.serial = {1, 2, 3};
    s.modem = {4, 5, 6};
    s.ethernet = {7, 8, 9};
    EXPECT_EQ(LinkDelays(s, LinkType::Serial), (DelayTriple{1, 2, 3}));
    EXPECT_EQ(LinkDelays(s, LinkType::Modem), (DelayTriple{4, 5, 6}));
    EXPECT_EQ(LinkDelays(s, LinkType::Tcp), (DelayTriple{7, 8, 9}));
}

// Indexes 0 and 1 both give 9600 and 2..6 give the higher rates. Any index outside 0..6, including
// -1 and 255, gives 9600.
TEST(LinkHelpers, BaudRateTable) {
    const int expected[8] = {9600, 9600, 19200, 28800, 38400, 57600, 115200, 9600};
    for (int index = 0; index < 8; ++index) EXPECT_EQ(BaudRateOf(index), expected[index]) << index;
    EXPECT_EQ(BaudRateOf(-1), 9600);
    EXPECT_EQ(BaudRateOf(255), 9600);
}

// Keys are written in a fixed order, with CRLF line ends and a blank line between sections.
// PhoneNo goes under [Modem] and ConnectTimeout under [Ethernet]. Reading the file back gives
// every value that was set.
TEST_F(AppSettingsTest, ConnectionDialogWritesItsKeysInOrder) {
    AppSettings s = DefaultAppSettings();
    s.connectMode = LinkType::Tcp;
    s.phoneNo = "8(017)123";
    s.comPort = 3;
    s.baudRate = 6;
    s.serial = {110, 410, 4};
    s.modem = {420, 1600, 6};
    s.ipAddress = "192.168.0.7";
    s.ipPort = 4001;
    s.ethernet = {250, 1200, 3};
    s.connectTimeout = 45;
    IniFile ini = Ini();
    ASSERT_TRUE(WriteConnectionSettings(ini, s));
    EXPECT_EQ(ReadRaw(ini.path()),
              "[Settings]\r\nConnectMode=2\r\nComPort=3\r\nBaudRate=6\r\n"
              "IPAddress=192.168.0.7\r\nIPPort=4001\r\n\r\n"
              "[Modem]\r\nPhoneNo=8(017)123\r\nByteConst=420\r\nPacketConst=1600\r\n"
              "PacketRetry=6\r\n\r\n"
              "[Serial]\r\nByteConst=110\r\nPacketConst=410\r\nPacketRetry=4\r\n\r\n"
              "[Ethernet]\r\nByteConst=250\r\nPacketConst=1200\r\nPacketRetry=3\r\n"
              "ConnectTimeout=45\r\n");
    const AppSettings read = ReadAppSettings(ini);
    EXPECT_EQ(read.connectMode, LinkType::Tcp);
    EXPECT_EQ(read.phoneNo, s.phoneNo);
    EXPECT_EQ(read.comPort, 3);
    EXPECT_EQ(read.baudRate, 6);
    EXPECT_EQ(read.serial, s.serial);
    EXPECT_EQ(read.modem, s.modem);
    EXPECT_EQ(read.ethernet, s.ethernet);
    EXPECT_EQ(read.ipAddress, s.ipAddress);
    EXPECT_EQ(read.ipPort, 4001);
    EXPECT_EQ(read.connectTimeout, 45);
}

// The ports the connection dialog mapped: a port whose device changed is written, the rest
// (the same device, the default one, no device) leave the file alone; the next read of the
// file gives the same devices.
TEST_F(AppSettingsTest, MappedPortsAreWrittenWhenTheirDeviceChanged) {
    // The changed COM2 is written back under an upper-case key, and the new COM1 is added at the
    // end. COM3, equal to its default /dev/ttyS2, is not written, nor is COM5 with no device. COM4
    // keeps its line.
    WriteRaw(folder_ / "Quorlex.ini", "[Ports]\r\ncom2 = /dev/ttyUSB1\r\nCOM4=/dev/ttyACM0\r\n");
    IniFile ini = Ini();
    AppSettings s = ReadAppSettings(ini);
    const PortPaths chosen = {{1, "/dev/serial/by-id/usb-FTDI-port0"},
                              {2, "/dev/ttyUSB0"},
                              {3, "/dev/ttyS2"},
                              {4, "/dev/ttyACM0"},
                              {5, ""}};
    ASSERT_TRUE(WritePortPaths(ini, s, chosen));
    EXPECT_EQ(ReadRaw(ini.path()),
              "[Ports]\r\nCOM2=/dev/ttyUSB0\r\nCOM4=/dev/ttyACM0\r\n"
              "COM1=/dev/serial/by-id/usb-FTDI-port0\r\n");
    const AppSettings read = ReadAppSettings(ini);
    // s already gives the new devices, so WritePortPaths updated it along with the file.
    for (const int port : {1, 2, 3, 4, 5})
        EXPECT_EQ(DevicePathOf(read, port), DevicePathOf(s, port)) << port;
    EXPECT_EQ(DevicePathOf(read, 1), "/dev/serial/by-id/usb-FTDI-port0");
    EXPECT_EQ(DevicePathOf(read, 2), "/dev/ttyUSB0");
    // COM5 had no device, so it falls back to /dev/ttyS4.
    EXPECT_EQ(DevicePathOf(read, 5), "/dev/ttyS4");
}

// OldBrena=7 is read as 7. On writing, any nonzero value, even 5 or -2, becomes 1, and zero stays
// 0.
TEST_F(AppSettingsTest, HiddenOptionsAreWrittenAsZeroOrOne) {
    WriteRaw(folder_ / "Quorlex.ini", "[Settings]\r\nOldBrena=7\r\n");
    AppSettings s = ReadAppSettings(Ini());
    EXPECT_EQ(s.oldBrena, 7);
    s.hideFirst = 5;
    s.oldBrena = 0;
    s.verOutput = -2;
    IniFile ini = Ini();
    ASSERT_TRUE(WriteHiddenOptions(ini, s));
    EXPECT_EQ(ReadRaw(ini.path()), "[Settings]\r\nOldBrena=0\r\nHideFirst=1\r\nVerOutput=1\r\n");
}

// The raw bytes checked for Abonent and Brena_2 differ from the strings set, yet the read returns
// those strings, so the file keeps its own encoding.
TEST_F(AppSettingsTest, ReportParametersAndNamesRoundTrip) {
    AppSettings s = DefaultAppSettings();
    s.abonent = "ООО «Тепло»";
    s.address = "ул. Ленина, 1";
    s.useP = false;
    s.prefixIndex = 0;
    s.brenaNames[2] = "Р-Подача №2";
    s.orlaNames[11] = "ГВС";
    IniFile ini = Ini();
    ASSERT_TRUE(WriteReportParameters(ini, s));
    ASSERT_TRUE(WriteSystemNames(ini, s));
    // These two are set after the first writes and saved by their own writers. The read shows that
    // each writer leaves the others' keys in place.
    s.netAddress = 42;
    s.topMost = true;
    ASSERT_TRUE(WriteNetAddress(ini, s));
    ASSERT_TRUE(WriteTopMost(ini, s));
    const std::string raw = ReadRaw(ini.path());
    EXPECT_NE(raw.find("Abonent=\xCE\xCE\xCE \xAB\xD2\xE5\xEF\xEB\xEE\xBB\r\n"), std::string::npos);
    EXPECT_NE(raw.find("Brena_2=\xD0-\xCF\xEE\xE4\xE0\xF7\xE0 \xB9"
                       "2\r\n"),
              std::string::npos);

    const AppSettings read = ReadAppSettings(ini);
    EXPECT_EQ(read.abonent, s.abonent);
    EXPECT_EQ(read.address, s.address);
    EXPECT_FALSE(read.useP);
    EXPECT_EQ(read.prefixIndex, 0);
    EXPECT_EQ(read.brenaNames, s.brenaNames);
    EXPECT_EQ(read.orlaNames, s.orlaNames);
    EXPECT_EQ(read.netAddress, 42);
    EXPECT_TRUE(read.topMost);
}

TEST_F(AppSettingsTest, OneSpaceDefaultsSurviveAWrite) {
    // The report dialog writes back what it shows; the one-space subscriber stays one space.
    IniFile ini = Ini();
    ASSERT_TRUE(WriteReportParameters(ini, DefaultAppSettings()));
    EXPECT_EQ(ReadAppSettings(ini).abonent, " ");
}

}  // namespace
}  // namespace quorlex
