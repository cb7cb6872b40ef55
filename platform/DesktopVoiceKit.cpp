/*
 * Records, uploads and plays voice clips against a clock that moves only in advance(), and reports
 * outcomes through a queue. Operations and HTTP completions add to it with notify(), and listeners
 * hear nothing until dispatchMsg runs. A recording goes from startRecord to finishRecording, which
 * encodes and writes the clip; upLoadFile reads a clip file back and posts it, which needs an
 * earlier cpLogin and an upload address. Playback goes from playRecord to startPlaying, directly
 * or after a download, and ends when the clock passes the clip's length.
 */
#include "platform/DesktopVoiceKit.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/FileUtils.h"
#include "engine/system/HttpClient.h"
#include "platform/WavFile.h"

namespace platform {

namespace {

constexpr int kUploadTimeoutSeconds = 20;
constexpr int kNotLoggedIn = -1;
constexpr int kUploadFailed = -2;

// A file that cannot be opened and an empty file both give an empty vector; upLoadFile treats
// either as "no clip".
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The address in the service's answer {"Retcode":1,"Messagee":"","Url":"..."}, or "" with why not.
std::string uploadedUrl(const std::vector<char>& body, std::string& why) {
    rapidjson::Document answer;
    answer.Parse(body.data(), body.size());
    if (answer.HasParseError() || !answer.IsObject()) {
        why = "the voice service's answer is not readable";
        return "";
    }
    // Read before Retcode is checked, so that a refusal carries the service's own text. It may
    // also fill `why` on success, so callers must judge by the returned address.
    if (answer.HasMember("Messagee") && answer["Messagee"].IsString()) why = answer["Messagee"].GetString();
    if (!answer.HasMember("Retcode") || !answer["Retcode"].IsInt() || answer["Retcode"].GetInt() != 1 ||
        !answer.HasMember("Url") || !answer["Url"].IsString()) {
        if (why.empty()) why = "the voice service kept no clip";
        return "";
    }
    return answer["Url"].GetString();
}

// Root mean square of the window divided by 100 and capped at 100: samples all at 2500 give 25,
// and 10000 or louder gives 100. A window that starts past the end gives 0.
int loudness(const std::vector<int16_t>& samples, size_t from, size_t count) {
    double energy = 0;
    size_t end = std::min(samples.size(), from + count);
    for (size_t i = from; i < end; ++i) energy += static_cast<double>(samples[i]) * samples[i];
    const double rms = end > from ? std::sqrt(energy / static_cast<double>(end - from)) : 0.0;
    return static_cast<int>(std::min(100.0, rms / 100.0));
}

}  // namespace

DesktopVoiceKit::DesktopVoiceKit(std::string sourceFile) : sourceFile_(std::move(sourceFile)) {}

DesktopVoiceKit::~DesktopVoiceKit() {
    if (playing_) engine::SimpleAudioEngine::getInstance()->stopVoiceClip();
}

// Only the first call takes effect. releaseSDK leaves initialised_ set, so the data folder and the
// recording source stay fixed for the life of the object. The trailing slash matters because
// startPlaying appends "voice/" directly.
void DesktopVoiceKit::initSDK(unsigned, const std::string& dataPath, bool, bool) {
    if (initialised_) return;
    initialised_ = true;
    dataDir_ = dataPath;
    if (!dataDir_.empty() && dataDir_.back() != '/') dataDir_ += '/';
    useMicrophone_ = sourceFile_.empty() && microphone_.available();
    ENGINE_LOG_INFO("voice: recording from %s", useMicrophone_ ? "the capture device" : sourceFile_.empty() ? "nothing" : "a sound file");
}

const VoiceSamples* DesktopVoiceKit::sourceSound() {
    if (sourceFile_.empty()) return nullptr;
    if (!source_) {
        std::optional<VoiceSamples> read = readWavFile(sourceFile_);
        if (!read) {
            ENGINE_LOG_WARN("voice: the sound file to record from does not read");
            // An empty sound is stored on failure so that the file is not read, nor the warning
            // logged, again for each later call.
            source_ = VoiceSamples{};
        } else {
            source_ = resampled(*read, kVoiceSampleRate);
        }
    }
    return &*source_;
}

// stopPlay has to come first: it may queue finish notifications, and the clear then drops them
// along with the rest.
void DesktopVoiceKit::releaseSDK() {
    stopPlay();
    notifications_.clear();
    loggedIn_ = false;
}

// Delivers at most one notification per call. It leaves the queue before it runs, so a listener
// may start operations that queue more, or clear the queue, without destroying the one being
// delivered.
void DesktopVoiceKit::dispatchMsg() {
    if (notifications_.empty()) return;
    Notification notification = std::move(notifications_.front());
    notifications_.pop_front();
    // A listener may remove itself while being told.
    const std::vector<VoiceListener*> told = listeners();
    for (VoiceListener* listener : told) notification(*listener);
}

// The login is local: it sets the flag that upLoadFile checks and contacts no service. A rejected
// call leaves an earlier login in force.
void DesktopVoiceKit::cpLogin(const std::string& nickname, const std::string& uid) {
    if (!initialised_ || nickname.empty() || uid.empty()) {
        notify([](VoiceListener& l) { l.onLoginListern(kNotLoggedIn, "the voice kit is not started"); });
        return;
    }
    loggedIn_ = true;
    ENGINE_LOG_INFO("voice: logged in as %s", nickname.c_str());
    notify([](VoiceListener& l) { l.onLoginListern(0, ""); });
}

void DesktopVoiceKit::cpLogout() {
    loggedIn_ = false;
    if (recording_) finishRecording(true);
}

void DesktopVoiceKit::setRecord(int maxSeconds, bool volumeNotifications) {
    // Keeps the limit between 1 and kMaxClipSeconds; a request for 0 seconds becomes 1.
    maxSeconds_ = std::max(1, std::min(maxSeconds, kMaxClipSeconds));
    volumeNotifications_ = volumeNotifications;
}

void DesktopVoiceKit::startRecord(const std::string& path) {
    // A recording still running is cancelled before the fields below change, because
    // finishRecording reads the old path and start time for its notification.
    if (recording_) finishRecording(true);
    recording_ = true;
    cancelled_ = false;
    recordPath_ = path;
    recordStart_ = now_;
    nextVolumeAt_ = now_ + kVolumeInterval;
    if (useMicrophone_) microphone_.start();
}

// Stopping the microphone is what yields its samples, so this may be called once per recording.
// With a sound file, a copy is cut to the elapsed time, since sourceSound returns the cached
// original; a file shorter than that is used whole.
VoiceSamples DesktopVoiceKit::recordedSound(float seconds) {
    VoiceSamples sound;
    sound.sampleRate = kVoiceSampleRate;
    if (useMicrophone_) {
        sound.samples = microphone_.stop();
        return sound;
    }
    const VoiceSamples* source = sourceSound();
    if (!source) return sound;
    sound = *source;
    const size_t wanted = static_cast<size_t>(static_cast<double>(seconds) * kVoiceSampleRate);
    if (sound.samples.size() > wanted) sound.samples.resize(wanted);
    return sound;
}

// Shared end of stopping, cancelling and reaching the time limit; a call with no recording running
// does nothing. A cancelled recording writes no file but still notifies with its path, while an
// empty path means that encoding or writing failed.
void DesktopVoiceKit::finishRecording(bool cancel) {
    if (!recording_) return;
    recording_ = false;
    cancelled_ = cancel;
    const float seconds = static_cast<float>(now_ - recordStart_);
    // Fetched even when cancelling, because this call also stops the microphone.
    VoiceSamples sound = recordedSound(seconds);
    std::string path = recordPath_;
    if (!cancel) {
        const std::vector<uint8_t> clip = encodeOggOpus(sound);
        if (clip.empty() || !engine::writeFileAtomically(path, std::string(clip.begin(), clip.end()), 0644, nullptr)) {
            ENGINE_LOG_WARN("voice: the recording could not be kept");
            path.clear();
        }
    }
    notify([path, seconds](VoiceListener& l) { l.onStopRecordListern(path, seconds); });
}

// The preconditions are checked in order: login, a readable clip, an upload address. The first
// that fails supplies the reason, and the failure is queued like any other answer.
void DesktopVoiceKit::upLoadFile(const std::string& path) {
    std::vector<uint8_t> clip = path.empty() ? std::vector<uint8_t>{} : readBytes(path);
    if (!loggedIn_ || clip.empty() || account_.uploadUrl.empty()) {
        const std::string why = !loggedIn_ ? "not logged in to the voice kit" : clip.empty() ? "no clip" : "no voice service";
        notify([why](VoiceListener& l) { l.onUpLoadFileListern(kUploadFailed, "", 0, why); });
        return;
    }
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(account_.uploadUrl);
    request->setHeaders({"Authorization: " + account_.authorization, "Content-Type: application/octet-stream"});
    request->setRequestData(reinterpret_cast<const char*>(clip.data()), clip.size());
    request->setTag("voice upload");
    request->setTransferTimeout(std::chrono::seconds(kUploadTimeoutSeconds));
    // The callback may outlive the kit, so it tests this token before it touches `this`.
    std::weak_ptr<char> alive = liveness_;
    request->setResponseCallback([this, alive](engine::HttpClient*, engine::HttpResponse* response) {
        if (alive.expired()) return;
        std::string why;
        std::string url;
        if (response->getResponseCode() == 200) {
            url = uploadedUrl(*response->getResponseData(), why);
        } else {
            // Called only for the reason it leaves in `why`; an address in a refused answer is
            // ignored.
            uploadedUrl(*response->getResponseData(), why);
            if (why.empty()) why = response->getErrorBuffer().empty() ? "the voice service refused the clip" : response->getErrorBuffer();
            ENGINE_LOG_INFO("voice: upload refused (%ld)", response->getResponseCode());
        }
        if (url.empty()) {
            notify([why](VoiceListener& l) { l.onUpLoadFileListern(kUploadFailed, "", 0, why); });
        } else {
            ENGINE_LOG_INFO("voice: uploaded %s", url.c_str());
            notify([url](VoiceListener& l) { l.onUpLoadFileListern(0, url, 100, ""); });
        }
    });
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void DesktopVoiceKit::playRecord(const std::string& url, const std::string& path, const std::string& ext) {
    stopPlay();
    // Identifies this request to its callback. On a new kit the first call goes to 1 in stopPlay
    // and 2 here, the next to 3 and 4, so a late answer carrying 2 no longer matches and is
    // dropped.
    const unsigned generation = ++playGeneration_;
    if (url.empty()) {
        const std::vector<uint8_t> bytes = readBytes(path);
        startPlaying(decodeOggOpus(bytes.data(), bytes.size()), ext, false);
        return;
    }
    downloading_ = true;
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setTag("voice clip");
    std::weak_ptr<char> alive = liveness_;
    request->setResponseCallback([this, alive, generation, ext, url](engine::HttpClient*, engine::HttpResponse* response) {
        if (alive.expired() || generation != playGeneration_) return;
        downloading_ = false;
        const std::vector<char>& body = *response->getResponseData();
        DecodedClip clip;
        if (response->isSucceed()) {
            clip = decodeOggOpus(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        } else {
            clip.error = "not downloaded";
        }
        if (!clip.ok) ENGINE_LOG_INFO("voice: clip %s skipped: %s", url.c_str(), clip.error.c_str());
        startPlaying(clip, ext, true);
    });
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

// A clip that failed to decode or holds no samples gets its finish notification here and never
// sets playing_. Only downloaded clips also announce onDownloadVoiceListern.
void DesktopVoiceKit::startPlaying(const DecodedClip& clip, const std::string& ext, bool fromAddress) {
    playingExt_ = ext;
    if (!clip.ok || clip.sound.samples.empty()) {
        notify([ext](VoiceListener& l) { l.onFinishPlayListern(ext, false); });
        return;
    }
    const std::string folder = dataDir_ + "voice/";
    engine::FileUtils::getInstance()->createDirectory(folder);
    const std::string file = folder + "played-" + std::to_string(++playedFiles_) + ".wav";  // namecheck: written here
    // Each clip gets a new number, and the one kPlayedFilesKept behind it is deleted: writing
    // played-9.wav removes played-1.wav.
    if (playedFiles_ > static_cast<unsigned>(kPlayedFilesKept)) {
        std::remove((folder + "played-" + std::to_string(playedFiles_ - kPlayedFilesKept) + ".wav").c_str());  // namecheck: written here
    }
    if (!writeWavFile(file, clip.sound)) ENGINE_LOG_WARN("voice: the decoded clip could not be written");
    engine::SimpleAudioEngine::getInstance()->playVoiceClip(file);
    playing_ = true;
    // The end is computed from the sample count and the frame clock; the sound player is not
    // asked.
    playEndsAt_ = now_ + clip.sound.seconds();
    ENGINE_LOG_INFO("voice: playing %zu samples as %s for seat %s", clip.sound.samples.size(), file.c_str(), ext.c_str());
    if (fromAddress) notify([ext](VoiceListener& l) { l.onDownloadVoiceListern(ext); });
}

void DesktopVoiceKit::endPlaying(bool ok) {
    playing_ = false;
    engine::SimpleAudioEngine::getInstance()->stopVoiceClip();
    const std::string ext = playingExt_;
    notify([ext, ok](VoiceListener& l) { l.onFinishPlayListern(ext, ok); });
}

// Raising the generation makes a pending download discard itself even when no new playRecord
// follows. A clip already sounding is reported as finished ok although it was cut short.
void DesktopVoiceKit::stopPlay() {
    ++playGeneration_;
    if (downloading_) {
        downloading_ = false;
        const std::string ext = playingExt_;
        notify([ext](VoiceListener& l) { l.onFinishPlayListern(ext, false); });
    }
    if (playing_) endPlaying(true);
}

void DesktopVoiceKit::advance(float dt) {
    now_ += dt;
    if (recording_) {
        const double elapsed = now_ - recordStart_;
        // Reaching the limit keeps the clip, as stopRecord does, and takes the place of that
        // frame's volume notification.
        if (elapsed >= maxSeconds_) {
            finishRecording(false);
        } else if (volumeNotifications_ && now_ >= nextVolumeAt_) {
            // Counted from now rather than from the missed time, so a long frame yields one volume
            // notification instead of a burst.
            nextVolumeAt_ = now_ + kVolumeInterval;
            int level = useMicrophone_ ? microphone_.level() : 0;
            if (const VoiceSamples* source = useMicrophone_ ? nullptr : sourceSound()) {
                // The file's loudness where the recording has got to.
                const size_t at = static_cast<size_t>(elapsed * kVoiceSampleRate);
                level = loudness(source->samples, at, static_cast<size_t>(kVolumeInterval * kVoiceSampleRate));
            }
            notify([level](VoiceListener& l) { l.onRecordVoiceListern(level); });
        }
    }
    if (playing_ && now_ >= playEndsAt_) endPlaying(true);
}

}  // namespace platform
