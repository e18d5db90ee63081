// The one place that pulls in the OpenGL ES 3.0 API. Desktop Mesa and Android both export
// the ES 3.0 entry points from libGLESv2, so no loader is needed.
#pragma once

#include <GLES3/gl3.h>
