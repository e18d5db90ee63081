/*
 * Builds a one-line report that an object lacks something of a given type, with the type's name
 * made readable, and sends it to the engine's log or to stderr.
 */
#include "engine/require.h"

#include "engine/engine.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine {

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it is released with free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void ReportMissing(const GameObject* object, const std::type_info& type, const char* why) {
  const std::string where = object ? "'" + object->path() + "'" : "a missing object";
  std::string line = "wiring: " + where + " has no " + ReadableTypeName(type);
  if (why && *why) line += std::string(" (") + why + ")";
  if (object)
    object->engine().log().error(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());  // no object, no engine to log through
}

}  // namespace engine
