#include "gl/program_cache.h"

#include "gl/program_cache_file.h"

#include <engine/data_file.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace platform::gl {

namespace {

std::uint64_t fnv(std::uint64_t h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

std::string glText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

}  // namespace

std::unique_ptr<ProgramCache> ProgramCache::Open(const std::string& file) {
  std::unique_ptr<ProgramCache> cache(new ProgramCache());
  cache->file_ = file;
#if !defined(__EMSCRIPTEN__)  // WebGL has no program binaries
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  cache->enabled_ = formats > 0 && !file.empty();
#endif
  if (!cache->enabled_) return cache;
  cache->driver_ = glText(GL_VENDOR) + "\n" + glText(GL_RENDERER) + "\n" + glText(GL_VERSION);
  std::string problem;
  cache->key_ = engine::InstallKey((std::filesystem::path(file).parent_path() / kInstallKeyFile).string(), problem);
  if (!problem.empty()) {  // without the key nothing read could be trusted, nor anything kept checked
    cache->enabled_ = false;
    cache->notice_ = "keeps no program cache: " + problem;
    return cache;
  }
  if (cache->diedLoading()) {
    cache->notice_ = "dropped the program cache " + file + ": the launch before stopped while the driver read it";
    unlink(file.c_str());
    cache->dirty_ = true;  // written anew from the programs this launch links
    return cache;
  }
  if (!cache->read()) cache->entries_.clear();
  return cache;
}

std::string ProgramCache::markFile() const { return file_ + ".loading"; }

int ProgramCache::markLoading() const {
  const int fd = open(markFile().c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return -1;  // no mark can be made: nothing is handed over unguarded
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void ProgramCache::unmarkLoading(int fd) const {
  unlink(markFile().c_str());
  close(fd);
}

bool ProgramCache::diedLoading() const {
  const int fd = open(markFile().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno != ENOENT;  // a mark that cannot even be opened (a link, a folder): not trusted either
  // Held: another launch is loading right now, and alive. Free: its holder died holding it.
  const bool stale = flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (stale) unlink(markFile().c_str());
  close(fd);
  return stale;
}

std::uint64_t ProgramCache::Key(const std::string& vertex, const std::string& fragment) {
  const std::uint64_t length = vertex.size();  // so that moving text from one to the other changes the key
  std::uint64_t h = fnv(kFnvStart, &length, sizeof length);
  h = fnv(h, vertex.data(), vertex.size());
  return fnv(h, fragment.data(), fragment.size());
}

bool ProgramCache::read() {
  std::string problem;
  const std::optional<std::string> bytes = engine::ReadDataFile(file_, kMaxProgramCacheFile, problem);
  if (!bytes) {
    if (!problem.empty()) notice_ = "ignored the program cache " + file_ + ": " + problem;
    return false;
  }
  switch (ParseProgramFile(*bytes, driver_, key_, entries_)) {
    case ProgramFileVerdict::Read: return true;
    case ProgramFileVerdict::Forged: notice_ = "ignored the program cache " + file_ + ": not written by this install"; break;
    case ProgramFileVerdict::Damaged: notice_ = "ignored the program cache " + file_ + ": damaged"; break;
    case ProgramFileVerdict::NotACache:  // an older build's, or nothing the driver would see
    case ProgramFileVerdict::OtherDriver: break;
  }
  return false;
}

bool ProgramCache::Load(GLuint program, std::uint64_t key) {
  const auto found = entries_.find(key);
  if (!enabled_ || found == entries_.end()) return false;
  const ProgramBinary& e = found->second;
  if (e.bytes.empty()) return false;
  // The mark stays if the driver takes the process down with it: the next launch then drops
  // the file instead of crashing the same way again.
  const int mark = markLoading();
  if (mark < 0) return false;  // another launch is handing its binaries over now: link from source
  glProgramBinary(program, e.format, e.bytes.data(), static_cast<GLsizei>(e.bytes.size()));
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  unmarkLoading(mark);
  if (!ok) {  // the driver changed under the same name, or refuses it: link from source
    entries_.erase(found);
    dirty_ = true;
    return false;
  }
  ++loaded_;
  return true;
}

void ProgramCache::Keep(GLuint program, std::uint64_t key) {
  if (!enabled_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxProgramBinary) return;
  ProgramBinary e;
  e.bytes.resize(static_cast<std::size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, e.bytes.data());
  e.format = format;
  if (written <= 0) return;
  e.bytes.resize(static_cast<std::size_t>(written));
  entries_[key] = std::move(e);
  dirty_ = true;
  ++kept_;
}

void ProgramCache::Save() {
  if (!dirty_) return;
  dirty_ = false;  // a failure to write is not retried every frame: the next launch links again
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
  std::string problem;
  engine::WriteDataFile(file_, SerialiseProgramFile(driver_, key_, entries_), problem);  // a cache: a launch that cannot keep it links again
}

}  // namespace platform::gl
