#include "gl/program_cache_file.h"

#include <cstring>

namespace platform::gl {

namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'P', 'R', 'G', '0', '2'};
constexpr std::uint32_t kMaxEntries = 256;

// Reads the file's fields one after another; any read past the end fails all later ones.
class Reader {
 public:
  explicit Reader(const std::string& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
  template <class T>
  bool value(T& out) {
    return take(&out, sizeof out);
  }
  bool take(void* out, std::size_t size) {
    if (size > end_ - at_) return false;
    if (size == 0) return true;  // out may be the null data() of an empty vector
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool atEnd() const { return at_ == end_; }

 private:
  const std::string& bytes_;
  std::size_t end_, at_ = 0;
};

template <class T>
void append(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

ProgramFileVerdict ParseProgramFile(const std::string& bytes, const std::string& driver, const engine::HashKey& key,
                                    ProgramBinaries& out) {
  out.clear();
  std::uint64_t stored = 0;
  if (bytes.size() < sizeof kMagic + sizeof stored || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return ProgramFileVerdict::NotACache;
  const std::size_t body = bytes.size() - sizeof stored;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  if (engine::KeyedHash(key, bytes.data(), body) != stored) return ProgramFileVerdict::Forged;
  Reader r(bytes, body);
  char magic[sizeof kMagic];
  std::uint32_t driverLength = 0, count = 0;
  if (!r.take(magic, sizeof magic) || !r.value(driverLength)) return ProgramFileVerdict::Damaged;
  if (driverLength != driver.size()) return ProgramFileVerdict::OtherDriver;
  std::string written(driverLength, '\0');
  if (!r.take(written.data(), driverLength)) return ProgramFileVerdict::Damaged;
  if (written != driver) return ProgramFileVerdict::OtherDriver;
  if (!r.value(count) || count > kMaxEntries) return ProgramFileVerdict::Damaged;
  ProgramBinaries read;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t program = 0;
    std::uint32_t format = 0, length = 0;
    if (!r.value(program) || !r.value(format) || !r.value(length) || length > kMaxProgramBinary || length == 0)
      return ProgramFileVerdict::Damaged;
    ProgramBinary b;
    b.format = format;
    b.bytes.resize(length);
    if (!r.take(b.bytes.data(), length)) return ProgramFileVerdict::Damaged;
    read[program] = std::move(b);
  }
  if (!r.atEnd()) return ProgramFileVerdict::Damaged;
  out = std::move(read);  // all or nothing
  return ProgramFileVerdict::Read;
}

std::string SerialiseProgramFile(const std::string& driver, const engine::HashKey& key, const ProgramBinaries& binaries) {
  std::string out(kMagic, sizeof kMagic);
  append(out, static_cast<std::uint32_t>(driver.size()));
  out += driver;
  append(out, static_cast<std::uint32_t>(binaries.size()));
  for (const auto& [program, b] : binaries) {
    append(out, program);
    append(out, b.format);
    append(out, static_cast<std::uint32_t>(b.bytes.size()));
    out.append(reinterpret_cast<const char*>(b.bytes.data()), b.bytes.size());
  }
  append(out, engine::KeyedHash(key, out.data(), out.size()));
  return out;
}

}  // namespace platform::gl
