// Checked lookups for wiring: a scene object that lacks a component the code relies on is a
// fault in the scene data, so it is reported loudly (the object's path and the missing type)
// instead of being dereferenced as null.
#pragma once

#include "engine/object.h"

#include <string>
#include <typeinfo>

namespace engine {

// The readable name of a C++ type ("game::CommonBallController"), for wiring messages.
std::string ReadableTypeName(const std::type_info& type);

// Logs one error line naming the object, the missing type and why it was wanted.
void ReportMissing(const GameObject* object, const std::type_info& type, const char* why);

// The component T on object, or null after one error line. A null object is reported too.
template <class T>
T* Require(const GameObject* object, const char* why) {
  T* found = object ? object->GetComponent<T>() : nullptr;
  if (!found) ReportMissing(object, typeid(T), why);
  return found;
}

}  // namespace engine
