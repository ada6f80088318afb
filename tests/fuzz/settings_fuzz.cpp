// A settings file of any content: parsed, read as the program reads it at start-up, and
// written back by every dialog. A parsed file must keep every byte, and what a dialog writes
// must read back as it was written, whatever else the file holds.
#include <algorithm>
#include <string>

#include "fuzz_target.h"
#include "scratch_file.h"
#include "shell/app_settings.h"
#include "shell/ini_document.h"

namespace {

using namespace quorlex;
using fuzz::Require;

// A text as a dialog writes it: a line break cannot be part of a value.
std::string AsWritten(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

void RequireWrittenKeysReadBack(const AppSettings& written, const AppSettings& read) {
    Require(read.netAddress == written.netAddress && read.topMost == written.topMost);
    Require(read.connectMode == written.connectMode && read.comPort == written.comPort &&
            read.baudRate == written.baudRate);
    Require(read.phoneNo == AsWritten(written.phoneNo) &&
            read.ipAddress == AsWritten(written.ipAddress) && read.ipPort == written.ipPort);
    Require(read.serial == written.serial && read.modem == written.modem &&
            read.ethernet == written.ethernet && read.connectTimeout == written.connectTimeout);
    Require((read.hideFirst != 0) == (written.hideFirst != 0) &&
            (read.oldBrena != 0) == (written.oldBrena != 0) &&
            (read.verOutput != 0) == (written.verOutput != 0));
    Require(read.abonent == AsWritten(written.abonent) &&
            read.address == AsWritten(written.address) && read.useP == written.useP &&
            read.prefixIndex == written.prefixIndex);
    for (int code = 0; code < kBrenaTypeNames; ++code)
        Require(read.brenaNames[code] == AsWritten(written.brenaNames[code]));
    for (int code = 0; code < kOrlaTypeNames; ++code)
        Require(read.orlaNames[code] == AsWritten(written.orlaNames[code]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Require(IniDocument::Parse(bytes).Serialize() == bytes);

    static const std::string name = fuzz::ScratchFile(".ini");
    const bool written = fuzz::WriteScratchFile(name, data, size);
    if (written) {
        IniFile ini(name);
        SettingsNotes notes;
        const AppSettings read = ReadAppSettings(ini, &notes);
        const bool all = WriteNetAddress(ini, read) && WriteTopMost(ini, read) &&
                         WriteConnectionSettings(ini, read) && WriteHiddenOptions(ini, read) &&
                         WriteReportParameters(ini, read) && WriteSystemNames(ini, read);
        if (all) RequireWrittenKeysReadBack(read, ReadAppSettings(ini));
    }
    ::unlink(name.c_str());
    return 0;
}
