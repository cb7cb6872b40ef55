#pragma once
// Voice clips the voice-kit stand-in uploads: kept as files under random names, served back by
// name. The name is the only thing a request can choose, and only a well-formed one is looked up.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server::web {

class VoiceClips {
public:
    explicit VoiceClips(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Keeps the clip; its new name, none when it is empty or could not be written.
    std::optional<std::string> keep(std::string_view bytes);
    std::optional<std::string> load(std::string_view name) const;

    // 32 lower-case hexadecimal characters, as keep() makes them.
    static bool validName(std::string_view name);

private:
    std::filesystem::path folder_;
};

}  // namespace server::web
