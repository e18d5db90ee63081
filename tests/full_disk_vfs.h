// A SQLite file layer that stands for a full disk on demand: while full(), every write and
// every new shared-memory region fails as they do when no block is left, and reads go on.
// Installed as the default for the scope of one object, so the store under test uses it
// without knowing.
#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace skystep_test {

class FullDiskVfs {
 public:
  FullDiskVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "skystep-full-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FullDiskVfs::open;
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) ADD_FAILURE() << "could not install the full-disk file layer";
  }
  ~FullDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  void setFull(bool full) { full_ = full; }
  bool full() const { return full_; }

 private:
  // The wrapper's file: our header, then the real layer's file in the same block.
  struct File {
    sqlite3_file base;
    FullDiskVfs* owner;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* real(sqlite3_file* f) { return self(f)->real(); }
  static bool isFull(sqlite3_file* f) { return self(f)->owner->full_; }

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* owner = static_cast<FullDiskVfs*>(vfs->pAppData);
    File* f = self(file);
    std::memset(f, 0, sizeof(File));
    f->owner = owner;
    const int rc = owner->real_->xOpen(owner->real_, name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK || f->real()->pMethods == nullptr) return rc;
    f->base.pMethods = &owner->methods_;
    if (owner->methods_.iVersion != 0) return rc;  // every file of the real layer has the same methods
    owner->methods_ = *f->real()->pMethods;
    owner->methods_.xClose = [](sqlite3_file* x) { return real(x)->pMethods->xClose(real(x)); };
    owner->methods_.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) { return real(x)->pMethods->xRead(real(x), b, n, o); };
    owner->methods_.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
      return isFull(x) ? SQLITE_FULL : real(x)->pMethods->xWrite(real(x), b, n, o);
    };
    owner->methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) { return real(x)->pMethods->xTruncate(real(x), n); };
    owner->methods_.xSync = [](sqlite3_file* x, int fl) { return isFull(x) ? SQLITE_IOERR_FSYNC : real(x)->pMethods->xSync(real(x), fl); };
    owner->methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) { return real(x)->pMethods->xFileSize(real(x), n); };
    owner->methods_.xLock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xLock(real(x), l); };
    owner->methods_.xUnlock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xUnlock(real(x), l); };
    owner->methods_.xCheckReservedLock = [](sqlite3_file* x, int* r) { return real(x)->pMethods->xCheckReservedLock(real(x), r); };
    owner->methods_.xFileControl = [](sqlite3_file* x, int op, void* a) { return real(x)->pMethods->xFileControl(real(x), op, a); };
    owner->methods_.xSectorSize = [](sqlite3_file* x) { return real(x)->pMethods->xSectorSize(real(x)); };
    owner->methods_.xDeviceCharacteristics = [](sqlite3_file* x) { return real(x)->pMethods->xDeviceCharacteristics(real(x)); };
    owner->methods_.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** p) {
      return isFull(x) && extend ? SQLITE_IOERR_SHMSIZE : real(x)->pMethods->xShmMap(real(x), page, size, extend, p);
    };
    owner->methods_.xShmLock = [](sqlite3_file* x, int o, int n, int fl) { return real(x)->pMethods->xShmLock(real(x), o, n, fl); };
    owner->methods_.xShmBarrier = [](sqlite3_file* x) { real(x)->pMethods->xShmBarrier(real(x)); };
    owner->methods_.xShmUnmap = [](sqlite3_file* x, int d) { return real(x)->pMethods->xShmUnmap(real(x), d); };
    // Memory-mapped reads would bypass xRead; without them every access passes through here.
    owner->methods_.iVersion = 2;
    owner->methods_.xFetch = nullptr;
    owner->methods_.xUnfetch = nullptr;
    return rc;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  std::atomic<bool> full_{false};
};

}  // namespace skystep_test
