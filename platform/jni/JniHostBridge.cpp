/*
 * Turns a class name, a method name and a fixed signature into a static Java call. The public
 * calls go through withStaticMethod, which gets the thread's environment, opens a frame for local
 * references, finds the class and the method, runs the caller's lambda and clears what was thrown.
 * Classes found once stay in classes_ as global references until the bridge is destroyed; method
 * ids are looked up on each call.
 */
#include "platform/jni/JniHostBridge.h"

#include "engine/core/Log.h"
#include "platform/HostClasses.h"
#include "platform/jni/JavaText.h"

namespace platform::jni {
namespace {

constexpr jint kLocalFrameSize = 16;

// Pops the local references of one call when it returns.
class LocalFrame {
public:
    // PushLocalFrame returns 0 on success. After a failure pushed_ stays false, so the destructor
    // does not pop a frame that belongs to someone else.
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(kLocalFrameSize) == 0) {}
    ~LocalFrame() {
        // Popping with null carries no reference out of the frame, so a Java result must be turned
        // into a C++ value before the frame closes.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame a second time.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// A String[] of the texts, null (an exception pending) when the VM cannot allocate it.
jobjectArray stringArray(JNIEnv* env, const std::vector<std::string>& texts) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) return nullptr;
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    for (size_t i = 0; array != nullptr && i < texts.size(); ++i) {
        jstring element = toJava(env, texts[i]);
        if (element == nullptr) return nullptr;
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        // Freed at once, so a long list does not pile up one local reference per text in a frame
        // meant for 16.
        env->DeleteLocalRef(element);
    }
    return array;
}

}  // namespace

JniHostBridge::JniHostBridge(JavaVM* vm) : vm_(vm) {
    JNIEnv* env = environment();
    if (env == nullptr) return;
    for (const char* name : {hostclass::kAppActivity, hostclass::kJniPayHelper, hostclass::kWXEntryActivity}) {
        hostClass(env, name);
    }
}

// The VM keeps a global reference alive until it is deleted, so each cached class is released
// here.
JniHostBridge::~JniHostBridge() {
    JNIEnv* env = environment();
    if (env == nullptr) return;
    for (auto& entry : classes_) {
        if (entry.second != nullptr) env->DeleteGlobalRef(entry.second);
    }
}

JNIEnv* JniHostBridge::environment() const {
    if (vm_ == nullptr) return nullptr;
    void* env = nullptr;
    // JNI_OK means the thread is already attached, JNI_EDETACHED leads to an attach that fills
    // env, and another state gives null.
    const jint state = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_EDETACHED && vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    if (state != JNI_OK && state != JNI_EDETACHED) return nullptr;
    return static_cast<JNIEnv*>(env);
}

jclass JniHostBridge::hostClass(JNIEnv* env, const std::string& className) {
    auto found = classes_.find(className);
    if (found != classes_.end() && found->second != nullptr) return found->second;
    jclass local = env->FindClass(className.c_str());
    if (local == nullptr) {
        // A failed FindClass leaves an exception pending, and most JNI calls are not allowed until
        // it is cleared. The failure is not cached, so the next call tries again.
        env->ExceptionClear();
        return nullptr;
    }
    // The local reference ends with the caller's frame; only a global one can stay in the map.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    classes_[className] = global;
    return global;
}

jmethodID JniHostBridge::staticMethod(JNIEnv* env, jclass type, const std::string& method, const char* signature) {
    jmethodID id = env->GetStaticMethodID(type, method.c_str(), signature);
    if (id == nullptr) env->ExceptionClear();
    return id;
}

void JniHostBridge::clearThrown(JNIEnv* env, const std::string& className, const std::string& method) const {
    if (!env->ExceptionCheck()) return;
    env->ExceptionClear();
    ENGINE_LOG_WARN("host: %s.%s threw", className.c_str(), method.c_str());
}

template <typename Result, typename Call>
Result JniHostBridge::withStaticMethod(const std::string& className, const std::string& method, const char* signature,
                                       Result missing, Call call) {
    JNIEnv* env = environment();
    if (env == nullptr) return missing;
    LocalFrame frame(env);
    if (!frame.ok()) {
        env->ExceptionClear();
        return missing;
    }
    jclass type = hostClass(env, className);
    jmethodID id = type ? staticMethod(env, type, method, signature) : nullptr;
    if (id == nullptr) return missing;
    // The result is fixed before the exception check, so a void call reports true even when the
    // host's method threw: true means found and called.
    Result result = call(env, type, id);
    clearThrown(env, className, method);
    return result;
}

bool JniHostBridge::callStaticWithStrings(const std::string& className, const std::string& method,
                                          const std::vector<std::string>& arguments) {
    return withStaticMethod(className, method, "([Ljava/lang/String;)V", false,
                            [&](JNIEnv* env, jclass type, jmethodID id) {
                                jobjectArray array = stringArray(env, arguments);
                                // The allocation failure is still pending here; withStaticMethod
                                // clears and logs it after the lambda returns.
                                if (array == nullptr) return false;
                                env->CallStaticVoidMethod(type, id, array);
                                return true;
                            });
}

bool JniHostBridge::callStatic(const std::string& className, const std::string& method) {
    return withStaticMethod(className, method, "()V", false, [](JNIEnv* env, jclass type, jmethodID id) {
        env->CallStaticVoidMethod(type, id);
        return true;
    });
}

std::optional<std::string> JniHostBridge::callStaticForString(const std::string& className, const std::string& method) {
    return withStaticMethod(className, method, "()Ljava/lang/String;", std::optional<std::string>(),
                            [](JNIEnv* env, jclass type, jmethodID id) -> std::optional<std::string> {
                                auto text = static_cast<jstring>(env->CallStaticObjectMethod(type, id));
                                // The text must not be read while an exception is pending;
                                // clearThrown still sees it afterwards.
                                if (env->ExceptionCheck()) return std::nullopt;
                                return toUtf8(env, text);
                            });
}

}  // namespace platform::jni
