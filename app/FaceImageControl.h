#pragma once
// Which head pictures have been downloaded in this process, by picture key.
#include <set>
#include <string>

#include "app/Singleton.h"

class FaceImageControl : public Singleton<FaceImageControl> {
public:
    FaceImageControl() = default;

    bool GetImageIsDownLoaded(const std::string& key) const { return keys_.count(key) != 0; }
    void SetImageIsDownLoaded(const std::string& key) { keys_.insert(key); }
    // Done when the table scene goes away.
    void ClearAllKeys() { keys_.clear(); }

private:
    std::set<std::string> keys_;
};
