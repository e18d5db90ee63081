// The program cache's file, apart from GL: the driver's identity and, per program, the driver's
// binary for it, sealed with the install's keyed hash. Kept apart so that the checks that keep
// hostile bytes from the driver are built and tried in every build, the sanitizer builds
// without a GL context too.
//
// Machine-local, so in the machine's own byte order: the magic, the driver's identity, the
// entries (key, binary format, length, bytes) in key order, then the keyed hash of all before.
#pragma once

#include <engine/keyed_hash.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::gl {

struct ProgramBinary {
  std::uint32_t format = 0;
  std::vector<std::uint8_t> bytes;
};
using ProgramBinaries = std::map<std::uint64_t, ProgramBinary>;  // by ProgramCache::Key

inline constexpr std::size_t kMaxProgramCacheFile = 64u << 20;  // the game's programs take a few hundred KiB
inline constexpr std::uint32_t kMaxProgramBinary = 16u << 20;    // bytes; a larger length means a damaged file

enum class ProgramFileVerdict {
  Read,         // this install's file of this driver: out holds its binaries
  NotACache,    // another kind of file, or another version of it
  Forged,       // not sealed with this install's key: damaged, or made by someone else
  OtherDriver,  // this install's, of a driver no longer here
  Damaged,      // sealed right but not laid out right (an older build's bug)
};

ProgramFileVerdict ParseProgramFile(const std::string& bytes, const std::string& driver, const engine::HashKey& key,
                                    ProgramBinaries& out);
std::string SerialiseProgramFile(const std::string& driver, const engine::HashKey& key, const ProgramBinaries& binaries);

}  // namespace platform::gl
