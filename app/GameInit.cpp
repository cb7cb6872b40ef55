/*
 * Runs the start-up sequence in one call and passes what it reads on to the session, audio and
 * game-control objects. The tables are loaded through their DataTable singletons, and the version
 * stored in the preferences decides whether a first registration is marked as due. init returns
 * true whatever the single steps gave.
 */
#include "app/GameInit.h"

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "app/DataTable.h"
#include "app/GameCfg.h"
#include "app/GameNotifytionCenter.h"
#include "app/TableRows.h"
#include "engine/system/UserDefault.h"

namespace {

// The fold over the comma operator loads the tables from left to right, each row type naming its
// own file through kFile.
template <typename... Rows>
void loadTables() {
    // The results are not checked here: a missing table leaves its look-ups empty and the
    // loader has said why in the log.
    (DataTable<Rows>::GetInstance()->Load(Rows::kFile), ...);
}

}  // namespace

void GameInit::LoadingData() {
    loadTables<YongHuXieYiText, LebelMessage, ErrorCode, GameNotify, ChatMessage, UnderOutCardPos, RightOutCardPos,
               TopOutCardPos, LeftOutCardPos, UserHandCardPos, GameEndUserCardPos, UnderPengCardPos, RightPengCardPos,
               TopPengCardPos, LeftPengCardPos, SoundEffectCommon, SoundEffectM1, SoundEffectW1, SoundEffectM2,
               SoundEffectW2, MagicLinks>();
}

bool GameInit::init() {
    LoadingData();
    GameCfg::GetInstance()->readCfg();

    AppData* session = AppData::GetInstance();
    if (WebServiceRequests* web = session->getWebServiceRequests()) web->createCallBacks();

    AudioEngineManager* audio = AudioEngineManager::GetInstance();
    audio->preloadGameMusic(1);
    audio->preloadGameMusic(2);

    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string storedVersion = settings->getStringForKey("versionName", "");
    // Due when no version is stored or the stored one differs from the current one, as on a first
    // start or after an update. The session must already know its app version here, and the flag
    // is set before sendMobileFirstReg is called.
    session->setFirstSendMobileReg(storedVersion.empty() || storedVersion != session->getAppVersion());
    session->sendMobileFirstReg();

    GameNotifytionCenter::GetInstance();

    // The second argument is what applies while nothing is stored: music and effects stay on, and
    // the sound effect type is 1.
    session->setCloseGameMusic(settings->getBoolForKey("isCloseGameMusic", false));
    session->setCloseGameEffect(settings->getBoolForKey("isCloseGameEffect", false));
    session->setSountEffectType(settings->getIntegerForKey("SountEffectType", 1));
    // The hooks may be absent; then the two colour preferences are neither read nor applied.
    if (GameControlHooks* control = session->getGameControlHooks()) {
        control->setGameDeskResType(settings->getIntegerForKey("GameDeskColorType", 1));
        control->setResType(settings->getIntegerForKey("GameCardColorType", 3));
    }
    return true;
}
