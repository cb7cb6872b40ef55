#pragma once
// The one-time initialisation run by the game controller on the logo scene's first frame:
// tables, configuration, web-service callbacks, music, first registration, stored preferences.
#include "app/Singleton.h"

class GameInit : public Singleton<GameInit> {
public:
    GameInit() = default;

    bool init();
    // Every data table, in the catalogue's order (a table that fails to load stays empty).
    void LoadingData();
};
