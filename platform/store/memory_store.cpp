// The store of the game's executable when it is compiled to WebAssembly and run under Node
// (the check that a seeded bot run plays the same game there as natively): held in memory
// only, as a native bot run without a data directory keeps its progress. The file-backed
// store needs SQLite, which this build has not.
#include "store/stored_settings.h"

#include <engine/settings.h>

#include <memory>

namespace platform::store {

std::unique_ptr<engine::Settings> OpenStoredSettings(const std::string&, engine::Log&) {
  return std::make_unique<engine::MemorySettings>();
}

}  // namespace platform::store
