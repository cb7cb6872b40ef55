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
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(kLocalFrameSize) == 0) {}
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace

JniHostBridge::JniHostBridge(JavaVM* vm) : vm_(vm) {
    JNIEnv* env = environment();
    if (env == nullptr) return;
    for (const char* name : {hostclass::kAppActivity, hostclass::kJniPayHelper, hostclass::kWXEntryActivity}) {
        hostClass(env, name);
    }
}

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
        env->ExceptionClear();
        return nullptr;
    }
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

bool JniHostBridge::callStaticWithStrings(const std::string& className, const std::string& method,
                                          const std::vector<std::string>& arguments) {
    JNIEnv* env = environment();
    if (env == nullptr) return false;
    LocalFrame frame(env);
    if (!frame.ok()) return false;
    jclass type = hostClass(env, className);
    jmethodID id = type ? staticMethod(env, type, method, "([Ljava/lang/String;)V") : nullptr;
    if (id == nullptr) return false;

    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array =
        stringClass ? env->NewObjectArray(static_cast<jsize>(arguments.size()), stringClass, nullptr) : nullptr;
    if (array == nullptr) {
        clearThrown(env, className, method);
        return false;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        jstring element = toJava(env, arguments[i]);
        if (element == nullptr) {
            clearThrown(env, className, method);
            return false;
        }
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        env->DeleteLocalRef(element);
    }
    env->CallStaticVoidMethod(type, id, array);
    clearThrown(env, className, method);
    return true;
}

bool JniHostBridge::callStatic(const std::string& className, const std::string& method) {
    JNIEnv* env = environment();
    if (env == nullptr) return false;
    LocalFrame frame(env);
    if (!frame.ok()) return false;
    jclass type = hostClass(env, className);
    jmethodID id = type ? staticMethod(env, type, method, "()V") : nullptr;
    if (id == nullptr) return false;
    env->CallStaticVoidMethod(type, id);
    clearThrown(env, className, method);
    return true;
}

std::optional<std::string> JniHostBridge::callStaticForString(const std::string& className, const std::string& method) {
    JNIEnv* env = environment();
    if (env == nullptr) return std::nullopt;
    LocalFrame frame(env);
    if (!frame.ok()) return std::nullopt;
    jclass type = hostClass(env, className);
    jmethodID id = type ? staticMethod(env, type, method, "()Ljava/lang/String;") : nullptr;
    if (id == nullptr) return std::nullopt;
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(type, id));
    if (env->ExceptionCheck()) {
        clearThrown(env, className, method);
        return std::nullopt;
    }
    return toUtf8(env, text);
}

}  // namespace platform::jni
