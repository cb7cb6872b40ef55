/*
 * Copies UTF-16 units between the VM and a std::u16string and leaves UTF-8 to Utf16Text; the casts
 * rely on jchar and char16_t both being 16 bits.
 */
#include "platform/jni/JavaText.h"

#include "platform/Utf16Text.h"

namespace platform::jni {

std::optional<std::string> toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return std::nullopt;
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // The units are copied, so no VM buffer needs releasing.
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring toJava(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

}  // namespace platform::jni
