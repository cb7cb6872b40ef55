#include "gametable/TableSceneFactory.h"

#include "gametable/RoomNumberScene.h"

engine::Scene* createTableScene(TableControl* table) { return RoomNumberScene::create(table); }
