/*
 * Supplies the answers of a client without a host, false or nothing, which hold until
 * setHostBridge installs another bridge. InstalledService constructs HostBridge itself as the
 * default, so these methods cannot be pure virtual.
 */
#include "platform/HostBridge.h"

#include "platform/InstalledService.h"

namespace platform {

bool HostBridge::callStaticWithStrings(const std::string&, const std::string&, const std::vector<std::string>&) {
    return false;
}

bool HostBridge::callStatic(const std::string&, const std::string&) { return false; }

std::optional<std::string> HostBridge::callStaticForString(const std::string&, const std::string&) {
    return std::nullopt;
}

HostBridge& hostBridge() { return InstalledService<HostBridge>::get(); }

std::unique_ptr<HostBridge> setHostBridge(std::unique_ptr<HostBridge> bridge) {
    return InstalledService<HostBridge>::replace(std::move(bridge));
}

}  // namespace platform
