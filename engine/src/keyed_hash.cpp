#include "engine/keyed_hash.h"

#include "engine/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace engine {

namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;
  void round() {
    v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
    v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
  }
  void absorb(std::uint64_t m) {
    v3 ^= m;
    round();
    round();
    v0 ^= m;
  }
};

std::uint64_t littleEndian(const unsigned char* p, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

constexpr std::size_t kKeyBytes = 16;

}  // namespace

std::uint64_t KeyedHash(const HashKey& key, const void* data, std::size_t size) {
  SipState s{key[0] ^ 0x736f6d6570736575ull, key[1] ^ 0x646f72616e646f6dull, key[0] ^ 0x6c7967656e657261ull,
             key[1] ^ 0x7465646279746573ull};
  const auto* p = static_cast<const unsigned char*>(data);
  const std::size_t whole = size / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) s.absorb(littleEndian(p + i, 8));
  s.absorb(littleEndian(p + whole, size - whole) | (static_cast<std::uint64_t>(size & 0xff) << 56));
  s.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

HashKey InstallKey(const std::string& keyFile, std::string& problem) {
  HashKey key{0, 0};
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::optional<std::string> bytes = ReadDataFile(keyFile, 4 * kKeyBytes, problem);
    if (bytes && bytes->size() == kKeyBytes) {
      std::memcpy(key.data(), bytes->data(), kKeyBytes);
      return key;
    }
    if (!bytes && !problem.empty()) {  // a link, a folder, a device: left alone, nothing is kept
      problem = keyFile + ": " + problem;
      return key;
    }
    std::random_device random;
    std::string fresh(kKeyBytes, '\0');
    for (char& c : fresh) c = static_cast<char>(random() & 0xff);
    if (bytes) {  // of the wrong size (a write cut short): a new key, and the files it signed are remade
      if (!WriteDataFile(keyFile, fresh, problem)) return key;
      std::memcpy(key.data(), fresh.data(), kKeyBytes);
      return key;
    }
    // None yet: made exclusively, so two launches at once agree on the one that won.
    const int fd = open(keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;  // another launch made it first: read that one
      problem = keyFile + ": cannot be made (" + std::strerror(errno) + ")";
      return key;
    }
    const bool ok = write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size());
    if (close(fd) != 0 || !ok) {
      unlink(keyFile.c_str());
      problem = keyFile + ": cannot be written";
      return key;
    }
    std::memcpy(key.data(), fresh.data(), kKeyBytes);
    return key;
  }
  problem = keyFile + ": cannot be read";
  return key;
}

}  // namespace engine
