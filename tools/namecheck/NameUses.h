#pragma once
// Finds the resource names in use: string literals of client code, string values of JSON
// documents (layouts, animation descriptors), and the files the sound tables name.
#include <string>
#include <vector>

namespace namecheck {

struct NameUse {
    std::string where;  // "app/AudioEngineManager.cpp:42", relative to the source root
    std::string name;   // as written; may be a printf-style pattern
    bool exactPath = false;  // a path below the packaged root (sound tables), not a name to resolve
    bool marked = false;     // the code line carries a "namecheck:" comment: a deliberate exception
};

// Whether a string names a resource: a plain relative name ending in .png, .jpg, .plist, .csb,
// .ExportJson, .ogg, .mp3 or .wav (a bare extension or a fragment such as "_1.png" is none).
bool looksLikeResourceName(const std::string& text);

// Every use in the source files (.cpp, .h) below `folder`; `root` is the source root.
void collectCodeUses(const std::string& root, const std::string& folder, std::vector<NameUse>& uses);
// Every use in the JSON documents (.json, .ExportJson) below `folder`; unreadable documents go
// to `problems`.
void collectDocumentUses(const std::string& root, const std::string& folder, std::vector<NameUse>& uses,
                         std::vector<std::string>& problems);
// The files a sound table source names (CSV with the columns szFileName and szFileExt), as
// paths "<folder>/<name><extension>".
void collectSoundTableUses(const std::string& root, const std::string& table, const std::string& folder,
                           std::vector<NameUse>& uses, std::vector<std::string>& problems);

}  // namespace namecheck
