/*
 * Puts off linking to the first get() or Link(), tries it once, and keeps the program or the error
 * text for later calls.
 */
#include "gl/lazy_program.h"

#include <cstdio>
#include <utility>

namespace platform::gl {

LazyProgram::LazyProgram(std::string vertex, std::string fragment, Located located, ProgramCache* cache)
    : vertex_(std::move(vertex)), fragment_(std::move(fragment)), located_(std::move(located)), cache_(cache) {}

bool LazyProgram::Link(std::string& error) {
  if (!tried_) {
    // Set before linking so that a failure counts too: get() then returns 0 at once instead of
    // building again.
    tried_ = true;
    program_ = LinkProgram(vertex_, fragment_, error_, cache_);
    if (program_ && located_) located_(program_.get());
  }
  if (!program_) error = error_;
  return static_cast<bool>(program_);
}

GLuint LazyProgram::get() {
  if (program_) return program_.get();
  if (tried_) return 0;
  std::string error;
  if (!Link(error)) std::fprintf(stderr, "skystep: a shader did not build: %s\n", error.c_str());
  return program_.get();
}

}  // namespace platform::gl
