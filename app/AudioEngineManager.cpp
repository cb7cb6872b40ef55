/*
 * Looks up a sound number in a table, builds the file path from the row and passes it to the
 * engine's player. Common rows are split into music and effects, while voice rows are played as
 * effects. Two numbers steer the music: the session holds the one last asked for, and this class
 * the one last started. They differ when music is requested while switched off, which lets a later
 * resume start it.
 */
#include "app/AudioEngineManager.h"

#include "app/AppData.h"
#include "app/DataTable.h"
#include "app/TableRows.h"
#include "engine/media/audio/SimpleAudioEngine.h"

namespace {

engine::AudioBackend* audio() { return engine::SimpleAudioEngine::getInstance(); }

// Nothing is inserted between name and extension, so the dot has to come from the table row.
std::string commonPath(const SoundEffectCommon& row) {
    return std::string("s_common/") + row.szFileName + row.szFileExt;
}

// Both voice tables yield the same base record, which lets the caller choose between them in one
// expression.
template <typename Voice>
const VoiceSoundRecord* voiceRow(int id) {
    return DataTable<Voice>::GetInstance()->FindEntry(static_cast<uint32_t>(id));
}

}  // namespace

void AudioEngineManager::PlaySoundById(int id, uint16_t chair, bool loop, int gender) {
    // A negative number would turn into a huge key in the unsigned cast: -1 becomes 4294967295.
    if (id < 0) return;
    if (chair == kNoChair) {
        const SoundEffectCommon* row = DataTable<SoundEffectCommon>::GetInstance()->FindEntry(static_cast<uint32_t>(id));
        if (row == nullptr || row->szFileName[0] == '\0') return;
        if (row->nKind == 0) {
            AppData* session = AppData::GetInstance();
            // Asking again for the current music leaves it running instead of restarting it. The
            // second test lets the request through when nothing has been started yet.
            if (id == session->getCurMusicID() && playingMusicId_ != -1) return;
            playGameMusic(commonPath(*row), loop, id);
            // Recorded even if playGameMusic returned early because music is off. Asking for 5
            // then leaves playingMusicId_ at -1 but stores 5, and resumeGameMusic can start 5 once
            // music is allowed.
            session->setCurMusicID(id);
        } else {
            playGameEffect(commonPath(*row), loop);
        }
        return;
    }
    // The second voice tables and the stored voice preference do not change the voice.
    const bool female = gender == kFemale;
    const VoiceSoundRecord* row = female ? voiceRow<SoundEffectW1>(id) : voiceRow<SoundEffectM1>(id);
    if (row == nullptr || row->szFileName[0] == '\0') return;
    const std::string folder = female ? "s_putong/s_woman_1/" : "s_putong/s_man_1/";
    // A voice line never loops, whatever the caller passed. The chair only separates players from
    // kNoChair; it does not affect which file is played.
    playGameEffect(folder + row->szFileName + row->szFileExt, false);
}

void AudioEngineManager::playGameMusic(const std::string& path, bool loop, int id) {
    if (AppData::GetInstance()->getCloseGameMusic()) return;
    playingMusicId_ = id;
    audio()->playBackgroundMusic(path, loop);
}

void AudioEngineManager::playGameEffect(const std::string& path, bool loop) {
    if (AppData::GetInstance()->getCloseGameEffect()) return;
    audio()->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void AudioEngineManager::preloadGameMusic(int id) {
    if (id < 0) return;
    const SoundEffectCommon* row = DataTable<SoundEffectCommon>::GetInstance()->FindEntry(static_cast<uint32_t>(id));
    if (row == nullptr || row->nKind != 0 || row->szFileName[0] == '\0') return;
    audio()->preloadBackgroundMusic(commonPath(*row));
}

void AudioEngineManager::pauseGameMusic() { audio()->pauseBackgroundMusic(); }

void AudioEngineManager::resumeGameMusic() {
    if (AppData::GetInstance()->getCloseGameMusic()) return;
    // Nothing has been started so far, so there is nothing to resume: the remembered number is
    // started from the beginning, looping.
    if (playingMusicId_ == -1) {
        PlaySoundById(AppData::GetInstance()->getCurMusicID(), kNoChair, true, 0);
        return;
    }
    audio()->resumeBackgroundMusic();
}

void AudioEngineManager::setGameMusicVolume(float volume) {
    // Ignored until some music has been started, so callers set the volume after starting it.
    if (playingMusicId_ == -1) return;
    audio()->setBackgroundMusicVolume(volume);
}

void AudioEngineManager::setGameEffectVolume(float volume) { audio()->setEffectsVolume(volume); }

void AudioEngineManager::pauseGameEffect() { audio()->pauseAllEffects(); }

void AudioEngineManager::resumeGameEffect() {
    if (AppData::GetInstance()->getCloseGameEffect()) return;
    audio()->resumeAllEffects();
}
