// The start-up benchmark's reference for what a driver's first draw costs any program at
// all: one trivial triangle, drawn with a one-line shader pair whose program goes through a
// ProgramCache as the game's do. Against it, the game's first frame shows what is the
// game's own and what is the driver's first compile of anything.
#pragma once

#include <string>

namespace platform::gl {

class ProgramCache;

// Clears the bound framebuffer and draws the triangle. Needs a current context; false,
// with error filled, when the program does not build.
bool DrawReferenceTriangle(ProgramCache* cache, std::string& error);

}  // namespace platform::gl
