/*
 * Checks and optionally trims each input image, places them all on shelves and copies the pixels
 * into one atlas while filling the matching descriptor. Candidate widths are measured first, and
 * the best one is then packed for the final positions. Names are unique and break ties in sorting,
 * so the result does not depend on input order. The error text is set only when nothing is
 * returned.
 */
#include "engine/render/AtlasPacker.h"

#include <algorithm>
#include <set>

#include "engine/render/IntRect.h"

namespace engine {
namespace {

struct Item {
    SheetFrame frame;
    Bitmap pixels;  // trimmed, turned when rotated
    int x = 0, y = 0;
};

// The smallest rectangle holding every pixel with any alpha; 1 x 1 at the origin when none has.
IntRect opaqueBounds(const Bitmap& image) {
    // Starts inside out, so the first visible pixel sets all four bounds and maxX stays -1 when
    // there is none.
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* row = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            if (alphaOf(row[x])) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) return {0, 0, 1, 1};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Shelf packing at a fixed width; returns the height used, or -1 when an item is wider.
int shelfPack(std::vector<Item>& items, int width, int padding) {
    // x is the next free column and y the top of the current shelf. At width 64 and padding 2,
    // items of 30 x 20, 30 x 18 and 30 x 10 land at (0, 0), (32, 0) and (0, 22), and the height is
    // 32.
    int x = 0, y = 0, shelf = 0;
    for (auto& item : items) {
        int w = item.pixels.width(), h = item.pixels.height();
        if (w > width) return -1;
        if (x + w > width) {
            x = 0;
            y += shelf + padding;
            shelf = 0;
        }
        item.x = x;
        item.y = y;
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    return y + shelf;
}

}  // namespace

std::optional<PackedSheet> packSheet(std::vector<PackInput> inputs, const std::string& textureName,
                                     const PackOptions& options, std::string& error) {
    std::vector<Item> items;
    std::set<std::string> names;
    for (auto& input : inputs) {
        if (input.image.empty()) {
            error = input.name + " is empty";
            return std::nullopt;
        }
        if (!names.insert(input.name).second) {
            error = input.name + " appears twice";
            return std::nullopt;
        }
        IntRect keep = options.trim ? opaqueBounds(input.image) : IntRect{0, 0, input.image.width(), input.image.height()};
        Item item;
        item.frame.name = input.name;
        item.frame.width = keep.w;
        item.frame.height = keep.h;
        item.frame.sourceWidth = input.image.width();
        item.frame.sourceHeight = input.image.height();
        // Offset from the source centre to the kept part's centre, y upwards: keeping 40 x 30 at
        // (10, 20) of a 100 x 100 image gives (-20, 15).
        item.frame.offsetX = keep.x + keep.w / 2.0f - input.image.width() / 2.0f;
        item.frame.offsetY = input.image.height() / 2.0f - (keep.y + keep.h / 2.0f);
        item.pixels = Bitmap(keep.w, keep.h);
        item.pixels.copyFrom(input.image, keep.x, keep.y, keep.w, keep.h, 0, 0);
        // The frame keeps its unturned width and height; only the stored pixels are turned.
        if (options.allowRotation && keep.h > keep.w) {
            item.frame.rotated = true;
            item.pixels = item.pixels.rotatedClockwise();
        }
        items.push_back(std::move(item));
    }
    // Tallest first, so the first item of a shelf sets its height and less space is lost under the
    // others.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.pixels.height() != b.pixels.height()) return a.pixels.height() > b.pixels.height();
        return a.frame.name < b.frame.name;
    });
    // Try power-of-two widths and keep the one with the smallest atlas.
    int bestWidth = -1, bestHeight = 0;
    long long bestArea = 0;
    for (int width = 16; width <= options.maxSize; width *= 2) {
        int height = shelfPack(items, width, options.padding);
        if (height < 0 || height > options.maxSize) continue;
        // With no inputs the height is 0, and one row is kept so that the atlas is not empty. On
        // equal areas the narrower width, tried first, stays.
        long long area = static_cast<long long>(width) * std::max(1, height);
        if (bestWidth < 0 || area < bestArea) {
            bestWidth = width;
            bestHeight = std::max(1, height);
            bestArea = area;
        }
    }
    if (bestWidth < 0) {
        error = "the images do not fit into " + std::to_string(options.maxSize) + " x " + std::to_string(options.maxSize);
        return std::nullopt;
    }
    // The items still hold the positions of the last width tried, which need not be the best one.
    shelfPack(items, bestWidth, options.padding);
    PackedSheet sheet;
    sheet.atlas = Bitmap(bestWidth, bestHeight, 0);
    sheet.descriptor.texture = textureName;
    sheet.descriptor.width = bestWidth;
    sheet.descriptor.height = bestHeight;
    // Positions are fixed by now, so this only orders the descriptor's frames by name.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.frame.name < b.frame.name; });
    for (auto& item : items) {
        sheet.atlas.copyFrom(item.pixels, 0, 0, item.pixels.width(), item.pixels.height(), item.x, item.y);
        item.frame.x = item.x;
        item.frame.y = item.y;
        sheet.descriptor.frames.push_back(item.frame);
    }
    return sheet;
}

}  // namespace engine
