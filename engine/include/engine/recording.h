// Recordings of a run: what a launch needs to play the same run again (the seed, the launch
// options that shape it, the stored settings it started from) and every frame's input and
// frame time, with the state hash now and then so a playback can tell when it has left the
// recorded run. A text format of one line per frame, written and flushed as the run goes, so
// a crash keeps what was played:
//
//   skystep-replay 1                 format and its version
//   seed 3
//   screen 1080 1920                 the screen of the first frame, pixels
//   dt 0.0166666675                  the nominal frame time, seconds
//   scene 0                          the scene built first
//   option ad-failure-rate 0.33      launch options that shape the run, name and value
//   setting int HighScore 470        the stored settings at the start
//   setting string Skin Ball\s2
//   frames
//   <one line per frame>
//   h 600 9f3c0a1b2c3d4e5f           the state hash after 600 frames
//   end 36000 0123456789abcdef       frames in all and the state hash at the end
//
// A frame line holds what changed since the frame before, in this order: `t DT` the frame
// time, `s W H` the screen, `p X Y` the pointer position, `d` the pointer went down, `u` it
// went up, `+Key` / `-Key` a key (automation's names) went down / up; and what automation did
// to the game before the frame besides its input: `r N` seeded the random source and the
// tweens with N, `l I` asked for the scene of build index I. An empty line is a frame like
// the one before. Numbers are written so that they read back to the same bits.
// Texts escape backslash, space, tab, newline, carriage return and NUL as \\ \s \t \n \r \0.
#pragma once

#include "engine/data_file.h"
#include "engine/input.h"
#include "engine/reference_screen.h"
#include "engine/settings.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

inline constexpr int kRecordingFormat = 1;

struct RecordingHeader {
  std::uint64_t seed = 1;
  int screenWidth = kReferenceScreenWidth, screenHeight = kReferenceScreenHeight;
  float frameTime = 1.0f / 60.0f;
  int scene = 0;
  std::map<std::string, std::string> options;
  std::vector<Settings::Entry> settings;
  // Read from a file: the line of each field ("screen", "dt", "scene", "option NAME"), so
  // that a value out of the launch's ranges is refused naming its line.
  std::map<std::string, int> lines;
};

// What a recording may hold. A frame line's values are what the engine was given: a frame
// time it clamps to, a screen the launch takes, a pointer near the screen.
inline constexpr float kMaxRecordedFrameTime = 1.0f;
inline constexpr int kMaxRecordedScreenSide = 16384;
inline constexpr float kMaxRecordedPointer = 1.0e6f;
inline constexpr std::size_t kMaxRecordingLine = 64 * 1024;  // bytes; a frame line takes some 60, a setting more
// A playback streams its file, so only the file's length is bounded: past any run this game
// records (a 10-hour run at 60 frames a second takes some 40 MiB).
inline constexpr std::size_t kMaxRecordingBytes = std::size_t{1} << 30;
// A recording read whole (ReadRecording) keeps every frame: at most this many (10 hours).
inline constexpr std::size_t kMaxKeptFrames = 10 * 3600 * 60;

struct RecordedFrame {
  InputFrame input;
  float frameTime = 1.0f / 60.0f;  // the real frame time the engine was given
  // Done before the frame, in this order (automation's seed and load commands).
  std::optional<std::uint64_t> seedBefore;
  std::optional<int> loadBefore;
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedFrame> frames;
  std::map<std::uint64_t, std::uint64_t> hashes;  // frames run -> state hash after them
  bool complete = false;  // ends with its end line (a crash leaves none)
};

// Writes a recording as the run goes. Every line reaches the file before the call returns.
class RecordingWriter {
 public:
  // Null, with error set, when the file cannot be created.
  static std::unique_ptr<RecordingWriter> Create(const std::string& path, const RecordingHeader& header,
                                                 std::string& error);
  // A recording kept in memory, for a caller that decides later whether to keep it; null
  // when no memory could be had.
  static std::unique_ptr<RecordingWriter> CreateInMemory(const RecordingHeader& header);
  // What an in-memory recording holds so far (empty for one written to a file).
  std::string text() const;
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;
  ~RecordingWriter();

  // Automation's seed and load commands, written with the next frame.
  void Seeded(std::uint64_t seed) { seed_ = seed; }
  void LoadAsked(int scene) { load_ = scene; }
  void Frame(const InputFrame& input, float frameTime);
  void Hash(std::uint64_t hash);  // the state after the frames written so far
  void End(std::uint64_t hash);   // the end line; nothing may follow
  std::uint64_t frames() const { return frames_; }
  // False once a write has failed (a full disk); the writer stops writing then.
  bool ok() const { return ok_; }

 private:
  explicit RecordingWriter(std::FILE* file) : file_(file) {}
  void start(const RecordingHeader& header);
  void line(const std::string& text);

  struct Memory {
    char* data = nullptr;
    std::size_t size = 0;
    ~Memory();
  };
  std::unique_ptr<Memory> memory_;  // before file_'s closing: freed after it
  std::FILE* file_;
  bool ok_ = true;
  std::uint64_t frames_ = 0;
  InputFrame last_;
  float lastFrameTime_ = 0.0f;
  std::optional<std::uint64_t> seed_;
  std::optional<int> load_;
};

// Reads a recording as a stream, a line at a time, keeping one frame: the header when it
// opens, then the frames one by one. Only a regular file is read (a FIFO, a device, a link
// or a folder is refused without waiting on it), or standard input for "-". A last line
// without its newline (a write cut short) is left out.
class RecordingReader {
 public:
  // Null, with a message naming the file (and the line), when it cannot be read, is not a
  // recording, is of another format version, or its header is damaged.
  static std::unique_ptr<RecordingReader> Open(const std::string& path, std::string& error);
  // The same from a stream the caller keeps open while the reader lives (messages call it name).
  static std::unique_ptr<RecordingReader> FromStream(std::FILE* stream, const std::string& name, std::string& error);
  ~RecordingReader();
  RecordingReader(const RecordingReader&) = delete;
  RecordingReader& operator=(const RecordingReader&) = delete;

  const RecordingHeader& header() const { return header_; }
  // The next frame; false after the last one, or at a damaged line (error() then says which).
  bool Next(RecordedFrame& frame);
  // The state hash recorded after this many frames, when the line after them holds one.
  std::optional<std::uint64_t> HashAfter(std::uint64_t frames);
  bool complete();  // its end line has been read (a crash leaves none)
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  explicit RecordingReader(std::string path);
  bool readLine(std::string& line);
  bool readHeader(std::string& error);
  void readAhead();
  void fail(const std::string& why);

  std::string path_;
  UniqueFile owned_;  // null for standard input
  std::FILE* file_ = nullptr;
  RecordingHeader header_;
  RecordedFrame current_;
  bool pending_ = false, finished_ = false, complete_ = false;
  std::uint64_t frames_ = 0;
  std::size_t read_ = 0;
  int lineNo_ = 0;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> hash_;  // frames -> hash, the latest
  std::string error_;
};

// Reads a whole recording (at most kMaxKeptFrames frames). Empty, with a message naming the
// file and the line, when it is not a recording, of another format version, or damaged.
std::optional<Recording> ReadRecording(const std::string& path, std::string& error);

// The header as a recording starts: every line up to and including "frames".
std::string RecordingHeaderText(const RecordingHeader& header);

// The hash as written in recordings: 16 lower-case hexadecimal digits.
std::string HashText(std::uint64_t hash);

}  // namespace engine
