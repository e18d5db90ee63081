#include "sdl/sdl_share.h"

#include <SDL.h>

#include <cstdio>

namespace platform::sdl {

void ClipboardShareSheet::Open(const Request& request) {
  if (SDL_SetClipboardText(request.text.c_str()) == 0)
    std::fprintf(stderr, "Share: the message is on the clipboard, ready to paste.\n");
  else
    std::fprintf(stderr, "Share: the clipboard is not available (%s).\n", SDL_GetError());
}

}  // namespace platform::sdl
