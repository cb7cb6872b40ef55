// Reads arbitrary bytes as the result text of every web-service method. Side effects stay in a
// temporary folder (the WeChat sign-in stores its account, the contacts go to the session state).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "services/MallMethodTable.h"

namespace {

std::filesystem::path& folder() {
    static std::filesystem::path path;
    return path;
}

bool prepare() {
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-json-results-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder() = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder(), ignored);
    });
    engine::FileUtils::getInstance()->setWritablePath(pattern);
    engine::UserDefault::getInstance()->setDirectory(pattern);
    engine::ProtectedStore::getInstance()->setDirectory(pattern);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = prepare();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const MallMethod& method : mallMethods()) {
        ResultDictionaryPtr result = method.parser(text);
        // Every entry comes from some byte of the answer.
        if (result && result->size() > size) __builtin_trap();
    }
    return 0;
}
