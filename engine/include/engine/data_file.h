// Files the game keeps in its data folder (caches, the install key) and files it is handed
// (recordings) are read as if anyone could have put anything there: only a regular file, not
// a link, of a size the reader expects, opened without waiting (a FIFO nobody writes never
// blocks a launch). Files are written whole under a new name made exclusively beside them and
// then renamed over the old one, so a link planted at either name is never followed and a
// reader sees the old file or the new one, never half of one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Files in the data folder are never read through a link; a file the player names (a
// recording) may be a link to a regular file.
enum class Links { Refused, Followed };

// Opens path for reading if it is a regular file (the last name not a link, unless links are
// followed) of at most maxBytes. Null otherwise, with problem saying why in a few words ("a
// directory, not a file"); problem stays empty when there is simply no file of that name.
UniqueFile OpenDataFile(const std::string& path, std::size_t maxBytes, std::string& problem,
                        Links links = Links::Refused);

// The whole of such a file; nullopt as OpenDataFile, or when it cannot be read to its end.
std::optional<std::string> ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& problem);

// Replaces path with bytes: written to a new file created exclusively in path's folder, then
// renamed over path. False, with problem set, when any step fails (nothing is left behind).
bool WriteDataFile(const std::string& path, std::string_view bytes, std::string& problem);

// How much memory a reader may give to a file: a size readable as "64 MiB".
std::string ByteSizeText(std::size_t bytes);

}  // namespace engine
