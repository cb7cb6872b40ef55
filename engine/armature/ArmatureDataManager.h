#pragma once
// Animation files registered by name ("GameAnimations/TypeName2.ExportJson"); armatures are then
// made by the names the files define. A file that is missing or invalid is logged and registers
// nothing; armatures of unknown names show nothing.
#include <map>
#include <string>

#include "engine/armature/ArmatureDescriptor.h"

namespace engine::armature {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // Registers the file's armatures and loads their sprite sheets; false when it cannot.
    // Registering a file again is a no-op.
    bool addArmatureFileInfo(const std::string& configFilePath);
    void removeArmatureFileInfo(const std::string& configFilePath);
    const ArmatureData* getArmatureData(const std::string& armatureName) const;
    void clear();

private:
    ArmatureDataManager() = default;

    std::map<std::string, ArmatureData> armatures_;
    std::map<std::string, ArmatureFile> files_;  // by resolved path
};

// The part of a path between its last "/" and its first "." ("a/QE_Lording.ExportJson" -> "QE_Lording").
std::string armatureNameOfFile(const std::string& path);

}  // namespace engine::armature
