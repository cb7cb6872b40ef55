#pragma once
// The head picture an account gets: a head-and-shoulders figure on a background colour, both
// chosen from the user id, so every player looks different and always the same.
#include <cstdint>

#include "engine/media/Bitmap.h"

namespace server::web {

engine::Bitmap avatarPicture(uint32_t userId, int size);

}  // namespace server::web
