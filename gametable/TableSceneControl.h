#pragma once
// What the session controller asks of the table scene while one is shown: where the match
// stands, and the table's own answers to a dropped connection, to leaving and to a change of
// tile or desk style. The table scene registers itself on entering and clears the slot when it
// goes; an empty slot means no table scene exists.
class TableSceneControl {
public:
    virtual ~TableSceneControl() = default;

    static TableSceneControl* current() { return current_; }
    static void setCurrent(TableSceneControl* scene) { current_ = scene; }
    static void clearCurrent(const TableSceneControl* scene) {
        if (current_ == scene) current_ = nullptr;
    }

    // At least one round of the match has been played.
    virtual bool isMatchStarted() const = 0;
    // Every round has been played (or the room was dismissed).
    virtual bool isMatchOver() const = 0;
    virtual bool isRoundInProgress() const = 0;

    // The game-server connection dropped while the table is shown.
    virtual void onServerDropped() = 0;
    // The table's quit action.
    virtual void quitTable() = 0;
    // Leave the table scene without a word (back to the scene below it).
    virtual void leaveTableScene() = 0;
    // The tile style or the desk style of the session controller changed.
    virtual void refreshTileStyle() = 0;
    virtual void refreshDeskBackground() = 0;

private:
    static inline TableSceneControl* current_ = nullptr;
};
