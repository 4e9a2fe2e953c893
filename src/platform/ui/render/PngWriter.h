#pragma once
#include <cairo.h>
#include <string>

namespace platform::ui {

// The PNG bytes of an ARGB32 image surface; empty when libpng fails. Written with zlib's fastest
// level and the Sub filter on every row: the widgets' pictures are mostly flat colour, which that
// packs about as small as Cairo's own writer (default level, every filter tried on every row) in a
// small part of the time. Cairo's writer offers no say over either, and it was most of the time a
// picture took to be served.
std::string pngOf(cairo_surface_t* image);

} // namespace platform::ui
