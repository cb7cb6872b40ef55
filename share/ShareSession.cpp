/*
 * Holds a borrowed pointer to the session controller, null while none is registered.
 */
#include "share/ShareSession.h"

namespace {

ShareSession* g_session = nullptr;

}  // namespace

void setShareSession(ShareSession* session) { g_session = session; }

ShareSession* getShareSession() { return g_session; }
