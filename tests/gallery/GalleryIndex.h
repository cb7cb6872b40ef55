#pragma once
// The gallery's page: the sessions in order, each screen's picture with its caption and name, and
// what is wrong with the screens that are not shown.
#include <string>
#include <vector>

#include "tests/gallery/GalleryMaker.h"

namespace gallery {

std::string galleryIndexHtml(const std::vector<SessionResult>& sessions);

}  // namespace gallery
