/*
 * Lists the serial devices under a device root in the order they are offered: first the numbered
 * ttyS, ttyUSB and ttyACM names, grouped by kind in the order of kNumberedKinds and sorted by
 * number within each kind, then the by-id symbolic links, sorted by name and paired with the
 * device they resolve to. EntriesOf turns any error in reading a folder into fewer or no entries,
 * so a missing folder simply adds nothing.
 */
#include "link/serial_devices.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace quorlex {

namespace {

namespace fs = std::filesystem;

// The kinds of device named by a prefix and a number, in the order they are offered.
constexpr std::string_view kNumberedKinds[] = {"ttyS", "ttyUSB", "ttyACM"};

// The number after the prefix, or -1 when the name is not prefix and digits alone.
long NumberAfter(std::string_view name, std::string_view prefix) {
    // At most nine digits are taken, so the number never outgrows a long (999999999 fits); a bare
    // "ttyS" has no digits and gives -1.
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.size() > prefix.size() + 9)
        return -1;
    long number = 0;
    for (const char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        // "ttyUSB12" gives 1, then 1*10+2 = 12.
        number = number * 10 + (c - '0');
    }
    return number;
}

// The names in a folder; none when it cannot be read.
std::vector<fs::directory_entry> EntriesOf(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    // The error_code forms of the constructor and of increment throw nothing; the loop ends at the
    // first error and keeps the entries read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    return entries;
}

std::vector<SerialDevice> NumberedDevices(const fs::path& devRoot) {
    // One list per kind, holding (number, path) pairs, so that sorting compares numbers first:
    // ttyS2 comes before ttyS10, which name order would reverse.
    std::vector<std::pair<long, std::string>> found[std::size(kNumberedKinds)];
    for (const fs::directory_entry& entry : EntriesOf(devRoot)) {
        std::error_code error;
        // A folder is skipped even when its name looks like a device.
        if (entry.is_directory(error)) continue;
        const std::string name = entry.path().filename().string();
        for (std::size_t kind = 0; kind < std::size(kNumberedKinds); ++kind)
            if (const long number = NumberAfter(name, kNumberedKinds[kind]); number >= 0)
                found[kind].emplace_back(number, entry.path().string());
    }
    std::vector<SerialDevice> devices;
    for (auto& kind : found) {
        std::sort(kind.begin(), kind.end());
        for (auto& [number, path] : kind) devices.push_back({std::move(path), {}});
    }
    return devices;
}

std::vector<SerialDevice> ByIdDevices(const fs::path& devRoot) {
    const fs::path folder = devRoot / "serial" / "by-id";
    std::vector<SerialDevice> devices;
    for (const fs::directory_entry& entry : EntriesOf(folder)) {
        std::error_code error;
        const fs::path link = fs::read_symlink(entry.path(), error);
        if (error || !fs::exists(entry.path(), error)) continue;  // not a link, or a gone device
        // A relative target is read from the link's folder: "../../ttyUSB0" under
        // /dev/serial/by-id becomes /dev/ttyUSB0.
        const fs::path target = link.is_absolute() ? link : (folder / link).lexically_normal();
        devices.push_back({entry.path().string(), target.string()});
    }
    std::sort(devices.begin(), devices.end(),
              [](const SerialDevice& a, const SerialDevice& b) { return a.path < b.path; });
    return devices;
}

}  // namespace

std::vector<SerialDevice> FindSerialDevices(const fs::path& devRoot) {
    std::vector<SerialDevice> devices = NumberedDevices(devRoot);
    std::vector<SerialDevice> byId = ByIdDevices(devRoot);
    devices.insert(devices.end(), std::make_move_iterator(byId.begin()),
                   std::make_move_iterator(byId.end()));
    return devices;
}

std::string SerialDeviceText(const SerialDevice& device) {
    // Only by-id names carry a target; the others show their path alone.
    return device.target.empty() ? device.path : device.path + " → " + device.target;
}

}  // namespace quorlex
