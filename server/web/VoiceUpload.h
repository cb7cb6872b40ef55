#pragma once
// The voice-clip upload: POST <voicePath> with the clip's bytes and the uploader's credentials as
// HTTP basic authentication, "Authorization: Basic " + Base64("<user id>:<password>") with the
// account password the client stores. Refused in this order: no or wrong credentials (401),
// an empty clip (400), a clip over the size cap (413), more uploads than the account may make
// per minute (429 with Retry-After). Every refusal answers {"Retcode":0,"Messagee":reason}.
#include <cstdint>
#include <optional>
#include <string>

#include "server/web/HttpRequest.h"
#include "server/web/HttpResponse.h"
#include "server/web/ServiceContext.h"
#include "server/web/VoiceClips.h"

namespace server::web {

struct BasicCredentials {
    uint32_t userId = 0;
    std::string password;
};

// The user id and password of an "Authorization: Basic ..." value; none for anything else.
std::optional<BasicCredentials> parseBasicCredentials(const std::string& authorization);

// `peer` is the caller's address; `clipUrlBase` the address a clip's name is appended to ("http://host:port/voice/").
HttpResponse answerVoiceUpload(ServiceContext& context, VoiceClips& clips, const HttpRequest& request,
                               const std::string& peer, const std::string& clipUrlBase);

}  // namespace server::web
