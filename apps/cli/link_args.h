// The words of the meter commands: the link, the network address, the read selection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/read_request.h"
#include "shell/app_settings.h"

namespace quorlex::cli {

struct LinkArgs {
    std::optional<int> comPort;      // --serial COMn
    std::optional<std::string> device;  // --device PATH
    std::optional<std::int32_t> baud;   // --baud N
    std::optional<std::string> tcpHost;  // --tcp HOST:PORT
    std::optional<std::uint16_t> tcpPort;
    bool modem = false;               // --modem
    std::optional<std::string> phone;  // --phone NUMBER
    bool pulse = false;               // --pulse
    std::optional<int> address;       // --address N
    std::optional<std::string> dataDir;  // --data-dir DIR
    bool given() const { return comPort || device || tcpHost || modem; }
};

struct MeterArgs {
    LinkArgs link;
    std::optional<ReadSelection> selection;  // read only
};

// Parses the words of a meter command; withSelection asks for one of --all, --last, --range.
// nullopt on a usage error, with the reason in error.
std::optional<MeterArgs> ParseMeterArgs(const std::vector<std::string>& args, bool withSelection,
                                        std::string& error);

// Puts the link of the words over the order's link (the settings' one); without link words
// it stays. The allowances follow the kind of line that results.
void ApplyLinkArgs(ReadRequest& request, const AppSettings& settings, const LinkArgs& link);

// "DD.MM.YY" as a packed stamp with the hour byte 0.
std::optional<PackedStamp> ParseShortDate(const std::string& text);

}  // namespace quorlex::cli
