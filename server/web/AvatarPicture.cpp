/*
 * Draws a picture from a user id alone: the id is scrambled to pick one of a few colour pairs, and
 * each pixel is then tested against two ellipses. The shape is the same for all ids; only the
 * colours vary.
 */
#include "server/web/AvatarPicture.h"

#include <array>

namespace server::web {

namespace {

struct Colours {
    engine::Rgba background;
    engine::Rgba figure;
};

constexpr std::array<Colours, 8> kPalette = {{
    {{46, 125, 50, 255}, {200, 230, 201, 255}},
    {{21, 101, 192, 255}, {187, 222, 251, 255}},
    {{198, 40, 40, 255}, {255, 205, 210, 255}},
    {{106, 27, 154, 255}, {225, 190, 231, 255}},
    {{239, 108, 0, 255}, {255, 224, 178, 255}},
    {{0, 131, 143, 255}, {178, 235, 242, 255}},
    {{78, 52, 46, 255}, {215, 204, 200, 255}},
    {{55, 71, 79, 255}, {207, 216, 220, 255}},
}};

// Spreads neighbouring ids over the palette.
uint32_t mixed(uint32_t value) {
    // Neither the shifts with xor nor the odd multipliers lose information, so distinct ids stay
    // distinct until the remainder by the palette size is taken.
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

bool insideEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    double dx = (x - cx) / rx;
    double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace

engine::Bitmap avatarPicture(uint32_t userId, int size) {
    // Changing the palette's order or length gives existing ids other colours, while picture files
    // already kept by HeadPictures stay as they are.
    const Colours& colours = kPalette[mixed(userId) % kPalette.size()];
    engine::Bitmap picture(size, size, engine::premultiply(colours.background));
    const uint32_t figure = engine::premultiply(colours.figure);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Unit coordinates of the pixel's centre.
            double u = (x + 0.5) / size;
            double v = (y + 0.5) / size;
            // The head spans 0.19 to 0.61 of the height. The shoulders' ellipse is centred on the
            // bottom edge, so just its upper half shows, from 0.67 down. At size 100 the head
            // fills rows 19 to 60 and the shoulders begin at row 67.
            if (insideEllipse(u, v, 0.5, 0.4, 0.19, 0.21) || insideEllipse(u, v, 0.5, 1.0, 0.37, 0.33)) {
                picture.set(x, y, figure);
            }
        }
    }
    return picture;
}

}  // namespace server::web
