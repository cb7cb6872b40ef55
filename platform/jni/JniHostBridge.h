#pragma once
// The host bridge of a device: the client's calls become static method calls of the Java
// host's classes through the JNI, made on the engine's main thread. Host classes are looked up
// once when the library is loaded (the only time the application's class loader is at hand on
// a device), and again by name when that failed. A missing class or method is skipped silently;
// an exception thrown by the host's method is logged and cleared.
#include <jni.h>

#include <map>
#include <string>

#include "platform/HostBridge.h"

namespace platform::jni {

class JniHostBridge : public HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm);
    ~JniHostBridge() override;
    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;

    bool callStaticWithStrings(const std::string& className, const std::string& method,
                               const std::vector<std::string>& arguments) override;
    bool callStatic(const std::string& className, const std::string& method) override;
    std::optional<std::string> callStaticForString(const std::string& className, const std::string& method) override;

private:
    // The calling thread's environment (attached when it was not), null without a VM.
    JNIEnv* environment() const;
    // A global reference to the class, null (and no exception pending) when the host has none.
    jclass hostClass(JNIEnv* env, const std::string& className);
    // The static method, null (and no exception pending) when it is missing.
    jmethodID staticMethod(JNIEnv* env, jclass type, const std::string& method, const char* signature);
    void clearThrown(JNIEnv* env, const std::string& className, const std::string& method) const;
    // `call(env, type, id)` inside a frame of local references when the host has the method
    // (then any exception it threw is cleared); `missing` when it has not.
    template <typename Result, typename Call>
    Result withStaticMethod(const std::string& className, const std::string& method, const char* signature,
                            Result missing, Call call);

    JavaVM* vm_;
    std::map<std::string, jclass> classes_;
};

}  // namespace platform::jni
