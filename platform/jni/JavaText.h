#pragma once
// Texts between the client (UTF-8) and Java (UTF-16 strings). The JNI's own "UTF" functions
// speak modified UTF-8, which differs for characters outside the basic plane and for NUL, so
// the bridge converts through UTF-16 itself.
#include <jni.h>

#include <optional>
#include <string>

namespace platform::jni {

// Nothing for a null reference; ill-formed UTF-16 (a lone surrogate) becomes U+FFFD.
std::optional<std::string> toUtf8(JNIEnv* env, jstring text);
// Null when the VM cannot allocate; ill-formed UTF-8 becomes U+FFFD.
jstring toJava(JNIEnv* env, const std::string& utf8);

}  // namespace platform::jni
