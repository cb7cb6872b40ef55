#pragma once
// The calls the client makes into its host: static methods of the host's classes, named by JNI
// class path and method name. On a device the JNI bridge makes them through the Java VM; on the
// desktop the desktop host answers them; the default bridge has no host and skips every call.
// A call whose class or method the host does not have is skipped silently (false / nothing).
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // A static "([Ljava/lang/String;)V" method given the texts as one array, element 0 first.
    virtual bool callStaticWithStrings(const std::string& className, const std::string& method,
                                       const std::vector<std::string>& arguments);
    // A static "()V" method.
    virtual bool callStatic(const std::string& className, const std::string& method);
    // A static "()Ljava/lang/String;" method; nothing when skipped or when it returned null.
    virtual std::optional<std::string> callStaticForString(const std::string& className, const std::string& method);
};

// The bridge in use (never null).
HostBridge& hostBridge();
// Installs a bridge; null puts the host-less default back. Returns the previous one.
std::unique_ptr<HostBridge> setHostBridge(std::unique_ptr<HostBridge> bridge);

}  // namespace platform
