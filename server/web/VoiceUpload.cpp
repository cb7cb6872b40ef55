/*
 * Answers the upload of one voice clip. The Authorization header is split into a user id and
 * password, which the account store verifies; then the body's size and the account's upload rate
 * are checked, and only then does VoiceClips keep the bytes. The name it returns is appended to
 * the link base and sent back as JSON. Credentials must come first because the rate is counted per
 * account id, and keeping comes last so that a request refused by a check writes nothing.
 */
#include "server/web/VoiceUpload.h"

#include <algorithm>

#include "server/web/Base64Text.h"
#include "server/web/DecimalText.h"
#include "server/web/JsonAnswer.h"

namespace server::web {

namespace {

constexpr const char* kJson = "application/json";

HttpResponse refusal(int status, const std::string& reason) {
    return HttpResponse::text(status, failureAnswer(reason), kJson);
}

// Only the given side is lowered, and only for ASCII letters, so the scheme must be passed in
// lower case: "BASIC" matches "basic", but nothing would match "Basic".
bool sameSchemeName(std::string_view given, std::string_view scheme) {
    if (given.size() != scheme.size()) {
        return false;
    }
    for (size_t i = 0; i < given.size(); ++i) {
        char c = given[i] >= 'A' && given[i] <= 'Z' ? static_cast<char>(given[i] - 'A' + 'a') : given[i];
        if (c != scheme[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<BasicCredentials> parseBasicCredentials(const std::string& authorization) {
    std::string_view value(authorization);
    size_t space = value.find(' ');
    if (space == std::string_view::npos || !sameSchemeName(value.substr(0, space), "basic")) {
        return std::nullopt;
    }
    std::string_view encoded = value.substr(space + 1);
    // Extra spaces after the scheme are skipped, since the decoder should see only the Base64
    // text.
    while (!encoded.empty() && encoded.front() == ' ') {
        encoded.remove_prefix(1);
    }
    std::optional<std::string> decoded = base64Decode(encoded);
    if (!decoded) {
        return std::nullopt;
    }
    // The first colon splits the pair, so a password may itself hold colons: "12:a:b" gives the id
    // text "12" and the password "a:b".
    size_t colon = decoded->find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    std::optional<uint32_t> userId = parseUserId(std::string_view(*decoded).substr(0, colon));
    if (!userId) {
        return std::nullopt;
    }
    return BasicCredentials{*userId, decoded->substr(colon + 1)};
}

HttpResponse answerVoiceUpload(ServiceContext& context, VoiceClips& clips, const HttpRequest& request,
                               const std::string& peer, const std::string& clipUrlBase) {
    const std::string* authorization = request.header("authorization");
    std::optional<BasicCredentials> credentials =
        authorization != nullptr ? parseBasicCredentials(*authorization) : std::nullopt;
    // The order matters: credentials are dereferenced only once they are known to exist. A missing
    // header, a malformed one and a wrong password get the same answer, so the caller cannot tell
    // which it was.
    if (!credentials || !context.store.accounts().verifySecret(credentials->userId, credentials->password)) {
        context.refusals.refused("web: voice upload refused from", peer, "no or wrong credentials");
        HttpResponse answer = refusal(401, "上传语音需要登录");
        answer.headers.emplace_back("WWW-Authenticate", "Basic realm=\"voice\"");
        return answer;
    }
    if (request.body.empty()) {
        return refusal(400, "the clip is empty");
    }
    if (request.body.size() > context.settings.maxVoiceClipBytes) {
        return refusal(413, "the clip is larger than " + std::to_string(context.settings.maxVoiceClipBytes) + " bytes");
    }
    const std::string account = std::to_string(credentials->userId);
    // Asked after the size checks, so an empty or oversized clip never reaches the limiter.
    if (!context.voiceUploads.allow(account)) {
        context.refusals.refused("web: voice upload refused for user", account,
                                 "more than " + std::to_string(context.voiceUploads.limit()) + " a minute");
        HttpResponse answer = refusal(429, "发送语音过于频繁，请稍后再试");
        // Rounds milliseconds up to whole seconds: 1001 gives 2. The floor of 1 below covers a
        // wait that has already run down to 0.
        int64_t waitSeconds = (context.voiceUploads.waitMs(account) + 999) / 1000;
        answer.headers.emplace_back("Retry-After", std::to_string(std::max<int64_t>(1, waitSeconds)));
        return answer;
    }
    std::optional<std::string> name = clips.keep(request.body);
    if (!name) {
        return refusal(500, "the clip was not kept");
    }
    return HttpResponse::text(200,
                              JsonAnswer()
                                  .beginObject()
                                  .field("Retcode", 1)
                                  .field("Messagee", "")
                                  .field("Url", clipUrlBase + *name)
                                  .endObject()
                                  .text(),
                              kJson);
}

}  // namespace server::web
