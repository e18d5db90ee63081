// The engine including a platform service.
#include <glm/vec3.hpp>
#include "store/stored_settings.h"
