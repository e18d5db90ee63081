// The automation snapshot: the whole visible state of a running engine as one JSON object.
#pragma once

#include "engine/engine.h"

#include <nlohmann/json.hpp>

#include <string>

namespace platform::headless {

// The name a snapshot gives a component: its typeName() override, else its C++ class name
// without namespaces ("Label", "Button").
std::string ComponentTypeName(const engine::Component& component);

// Scene, frame, time, every object (depth first from the roots in creation order) with its
// components, the stored settings, and the log lines and sounds played since the previous
// snapshot (taking them, so each line and sound is reported once).
nlohmann::json Snapshot(engine::Engine& engine);

}  // namespace platform::headless
