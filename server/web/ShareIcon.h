#pragma once
// The picture the share answers name ("/share/icon.png"): the game's icon, a mahjong tile showing
// the one of circles on a rounded green square, drawn here so that no outside art is needed.
#include "engine/media/Bitmap.h"

namespace server::web {

constexpr const char* kShareIconPath = "/share/icon.png";
constexpr int kShareIconSize = 256;

engine::Bitmap shareIconPicture(int size = kShareIconSize);

}  // namespace server::web
