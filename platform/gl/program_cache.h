// Linked shader programs kept between launches as the driver's own binaries (ES 3.0
// glGetProgramBinary / glProgramBinary), in one file beside the store. A launch that finds
// its programs there skips the shader compiler altogether: on a software driver the first
// compile of a process alone costs several milliseconds and megabytes before the first frame.
// The file holds the driver's identity (vendor, renderer, version) and, per program, the
// hash of its full sources, and ends in a hash keyed with this install's own key: a driver is
// not built to parse hostile bytes, so a file this install did not write never reaches it. A
// file that is short, damaged, forged, of another driver or of other sources is ignored, and
// the programs are linked from source and the file written anew (whole, under a new name,
// then renamed). While a binary is with the driver a mark file is held; a launch that finds
// the mark of one that died there drops the cache, so a binary that crashed once is never
// given to the driver again.
#pragma once

#include "gl/gl_api.h"
#include "gl/program_cache_file.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::gl {

// The cache file's name in the cache directory a renderer is given.
inline constexpr const char* kProgramCacheFile = "programs.bin";
// The install's key for the caches' hashes, beside them.
inline constexpr const char* kInstallKeyFile = "cache.key";

class ProgramCache {
 public:
  // Needs a current context. Reads the file if it is there and of this driver. A driver
  // that offers no binary format gives a cache that keeps nothing.
  static std::unique_ptr<ProgramCache> Open(const std::string& file);

  // The key of a program: its vertex and fragment sources as the compiler gets them.
  static std::uint64_t Key(const std::string& vertex, const std::string& fragment);

  // Gives `program` the kept binary of `key`; false when there is none or the driver
  // refuses it (the entry is then dropped, and the program is to be linked from source).
  bool Load(GLuint program, std::uint64_t key);
  // Keeps the binary of `program`, just linked from source, for `key`; written by Save.
  void Keep(GLuint program, std::uint64_t key);
  // Writes the file if something was kept since it was read or last written. Cheap otherwise.
  void Save();

  bool enabled() const { return enabled_; }  // the driver offers program binaries
  int loaded() const { return loaded_; }     // programs set up from the file so far
  int kept() const { return kept_; }         // programs linked from source and kept so far
  // One line for the log when the file was ignored or dropped for more than being stale.
  const std::string& notice() const { return notice_; }

 private:
  ProgramCache() = default;
  bool read();
  std::string markFile() const;
  int markLoading() const;  // the held mark's descriptor, or -1
  void unmarkLoading(int fd) const;
  bool diedLoading() const;  // a launch stopped while the driver had one of this file's binaries

  std::string file_;
  std::string driver_;  // vendor, renderer and version, one per line
  ProgramBinaries entries_;
  engine::HashKey key_{};
  std::string notice_;
  bool enabled_ = false, dirty_ = false;
  int loaded_ = 0, kept_ = 0;
};

}  // namespace platform::gl
