#pragma once
// TrueType fonts by name and size. System font names ("Arial", "Helvetica", ...) all map to the
// default CJK-capable font, since the client's texts are mostly Chinese; a name that is itself a
// font file is opened as such.
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    static FontLibrary* getInstance();

    // The default font file: the TAVUAN_FONT_FILE environment variable when set, otherwise the
    // font found at build time.
    const std::string& defaultFontFile() const { return defaultFontFile_; }
    void setDefaultFontFile(const std::string& path);

    // nullptr (logged once) when no font can be opened; sizes are clamped to 1..512 pixels.
    TTF_Font* font(const std::string& fontName, float size);
    void clear();

private:
    FontLibrary();
    ~FontLibrary();
    std::string fileFor(const std::string& fontName) const;

    std::string defaultFontFile_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    bool reportedFailure_ = false;
};

}  // namespace engine
