#include "gl/program_cache.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::gl {

namespace {

// Machine-local, so in the machine's own byte order: the magic, the driver's identity, the
// entries (key, binary format, length, bytes) in key order, then a hash of all before it.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'P', 'R', 'G', '0', '1'};
constexpr std::uint32_t kMaxEntries = 256;
constexpr std::uint32_t kMaxBinary = 16u << 20;  // bytes; a larger length means a damaged file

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

// Reads the file's fields one after another; any read past the end fails all later ones.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  template <class T>
  bool value(T& out) {
    return take(&out, sizeof out);
  }
  bool take(void* out, std::size_t size) {
    if (size > bytes_.size() - at_) return false;
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  std::size_t at() const { return at_; }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

template <class T>
void append(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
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
  if (!cache->read()) cache->entries_.clear();
  return cache;
}

std::uint64_t ProgramCache::Key(const std::string& vertex, const std::string& fragment) {
  const std::uint64_t length = vertex.size();  // so that moving text from one to the other changes the key
  std::uint64_t h = fnv(kFnvStart, &length, sizeof length);
  h = fnv(h, vertex.data(), vertex.size());
  return fnv(h, fragment.data(), fragment.size());
}

bool ProgramCache::read() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < sizeof kMagic + sizeof(std::uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return false;
  std::uint64_t stored = 0;
  const std::size_t body = bytes.size() - sizeof stored;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  if (fnv(kFnvStart, bytes.data(), body) != stored) return false;
  Reader r(bytes);
  char magic[sizeof kMagic];
  std::uint32_t driverLength = 0, count = 0;
  if (!r.take(magic, sizeof magic) || !r.value(driverLength) || driverLength != driver_.size()) return false;
  std::string driver(driverLength, '\0');
  if (!r.take(driver.data(), driverLength) || driver != driver_) return false;  // another driver's binaries
  if (!r.value(count) || count > kMaxEntries) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t key = 0;
    std::uint32_t format = 0, length = 0;
    if (!r.value(key) || !r.value(format) || !r.value(length) || length > kMaxBinary) return false;
    Entry e;
    e.format = format;
    e.bytes.resize(length);
    if (!r.take(e.bytes.data(), length)) return false;
    entries_[key] = std::move(e);
  }
  return r.at() == body;
}

bool ProgramCache::Load(GLuint program, std::uint64_t key) {
  const auto found = entries_.find(key);
  if (!enabled_ || found == entries_.end()) return false;
  const Entry& e = found->second;
  glProgramBinary(program, e.format, e.bytes.data(), static_cast<GLsizei>(e.bytes.size()));
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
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
  if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBinary) return;
  Entry e;
  e.bytes.resize(static_cast<std::size_t>(length));
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &e.format, e.bytes.data());
  if (written <= 0) return;
  e.bytes.resize(static_cast<std::size_t>(written));
  entries_[key] = std::move(e);
  dirty_ = true;
  ++kept_;
}

std::string ProgramCache::serialise() const {
  std::string out(kMagic, sizeof kMagic);
  append(out, static_cast<std::uint32_t>(driver_.size()));
  out += driver_;
  append(out, static_cast<std::uint32_t>(entries_.size()));
  for (const auto& [key, e] : entries_) {
    append(out, key);
    append(out, static_cast<std::uint32_t>(e.format));
    append(out, static_cast<std::uint32_t>(e.bytes.size()));
    out.append(reinterpret_cast<const char*>(e.bytes.data()), e.bytes.size());
  }
  append(out, fnv(kFnvStart, out.data(), out.size()));
  return out;
}

void ProgramCache::Save() {
  if (!dirty_) return;
  dirty_ = false;  // a failure to write is not retried every frame: the next launch links again
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
  const std::string partial = file_ + ".partial" + std::to_string(getpid());  // two launches at once write apart
  const std::string bytes = serialise();
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(partial, ec);
      return;
    }
  }
  std::filesystem::rename(partial, file_, ec);  // whole or not at all
  if (ec) std::filesystem::remove(partial, ec);
}

}  // namespace platform::gl
