/*
 * Forwards to NetworkProcessCenter, so callers need not include its header.
 */
#include "gametable/TableSceneFactory.h"

#include "gametable/NetworkProcessCenter.h"

engine::Scene* createTableScene(TableControl* table) { return NetworkProcessCenter::createScene(table); }
