#pragma once
// The sprite-sheet descriptor: a JSON document beside a PNG atlas naming the frames packed into
// it. The client asks for "X.plist"; the sheet loader reads "X.json" instead.
//
//   {
//     "format": "tavuan-sheet", "version": 1,
//     "texture": "X.png",                    atlas file, relative to the descriptor's folder
//     "size": [1024, 512],                   atlas size in pixels
//     "frames": {
//       "south_hand_tile_11.png": {
//         "rect": [x, y, w, h],              the frame's trimmed pixels as drawn (unrotated size)
//         "rotated": false,                  stored turned a quarter clockwise (h x w in the atlas)
//         "offset": [ox, oy],                centre of the trimmed rect from the original centre, y up
//         "sourceSize": [w, h]               size of the original image before trimming
//       }
//     }
//   }
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SheetFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
    float offsetX = 0, offsetY = 0;
    int sourceWidth = 0, sourceHeight = 0;
};

struct SheetDescriptor {
    std::string texture;
    int width = 0, height = 0;
    std::vector<SheetFrame> frames;
};

// Nothing, with a reason in `error`, when the text is not a valid descriptor: bad JSON, a wrong
// format tag, a frame outside the atlas, an empty or oversized frame, a repeated name.
std::optional<SheetDescriptor> parseSheetDescriptor(std::string_view json, std::string* error = nullptr);
std::string serializeSheetDescriptor(const SheetDescriptor& sheet);

// "ui/X.plist" -> "ui/X.json"; other names are returned unchanged.
std::string sheetDescriptorNameFor(const std::string& requested);

}  // namespace engine
