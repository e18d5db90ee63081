#include "engine/recording.h"

#include "engine/data_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

namespace engine {

namespace {

constexpr const char* kMagic = "skystep-replay";
constexpr int kKeyCount = static_cast<int>(Key::Count);

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));  // 9 digits read back to the same float
  return buf;
}

// Fields are split at spaces and lines at newlines, so neither may appear raw inside a name or
// value: "a b" is written as "a\sb". The backslash is doubled so that unescaped can tell it from
// the start of an escape.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ' ': out += "\\s"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
  return out;
}

// Reverses escaped. Returns false for an unknown escape letter or a backslash with nothing after
// it; out then holds only the part decoded so far.
bool unescaped(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 's': out += ' '; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      default: return false;
    }
  }
  return true;
}

// Runs of spaces produce no empty tokens, and an empty line gives an empty vector, so callers must
// check before reading the first token. The views point into the caller's text, which has to
// outlive them.
std::vector<std::string_view> tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    // After the last token find returns npos, which min turns into the end of the line.
    const std::size_t end = std::min(line.find(' ', i), line.size());
    out.push_back(line.substr(i, end - i));
    i = end;
  }
  return out;
}

// What a damaged line is reported as.
struct Corrupt {
  std::string why;
};

// The whole text must be consumed, so "12x", an empty text and a value too large for T all throw.
// from_chars skips no spaces and takes no leading plus sign.
template <class T>
T integer(std::string_view text, int base = 10) {
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  if (ec != std::errc() || end != text.data() + text.size()) throw Corrupt{"\"" + std::string(text) + "\" is not a whole number"};
  return v;
}

// strtof needs a terminated string, hence the copy of the view. It leaves errno alone on success,
// so errno is cleared first to keep an older ERANGE from failing a good number.
float real(std::string_view text) {
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE) throw Corrupt{"\"" + s + "\" is not a number"};
  return v;
}

// n counts the keyword too, so "screen" is checked with 3 and reported as taking 2 values. The
// list must not be empty, because the message reads its first token.
void expectCount(const std::vector<std::string_view>& t, std::size_t n) {
  if (t.size() != n) throw Corrupt{"\"" + std::string(t[0]) + "\" takes " + std::to_string(n - 1) + " values"};
}

void readHeaderLine(const std::vector<std::string_view>& t, RecordingHeader& h) {
  const std::string_view what = t[0];
  if (what == "seed") {
    expectCount(t, 2);
    h.seed = integer<std::uint64_t>(t[1]);
  } else if (what == "screen") {
    expectCount(t, 3);
    h.screenWidth = integer<int>(t[1]);
    h.screenHeight = integer<int>(t[2]);
    if (h.screenWidth <= 0 || h.screenHeight <= 0) throw Corrupt{"the screen must have a size"};
  } else if (what == "dt") {
    expectCount(t, 2);
    h.frameTime = real(t[1]);
    if (!(h.frameTime > 0.0f) || !std::isfinite(h.frameTime)) throw Corrupt{"the frame time must be above 0"};
  } else if (what == "scene") {
    expectCount(t, 2);
    h.scene = integer<int>(t[1]);
  } else if (what == "option") {
    expectCount(t, 3);
    std::string name, value;
    if (!unescaped(t[1], name) || !unescaped(t[2], value)) throw Corrupt{"a bad escape in an option"};
    h.options[name] = value;
  } else if (what == "setting") {
    expectCount(t, 4);
    Settings::Entry e;
    if (!unescaped(t[2], e.key)) throw Corrupt{"a bad escape in a setting's key"};
    if (t[1] == "int") {
      e.type = Settings::Type::Int;
      e.intValue = integer<std::int32_t>(t[3]);
    } else if (t[1] == "string") {
      e.type = Settings::Type::String;
      if (!unescaped(t[3], e.stringValue)) throw Corrupt{"a bad escape in a setting's text"};
    } else {
      throw Corrupt{"a setting is \"int\" or \"string\", not \"" + std::string(t[1]) + "\""};
    }
    h.settings.push_back(std::move(e));
  } else {
    throw Corrupt{"unknown header line \"" + std::string(what) + "\""};
  }
}

// Applies one frame line's changes to the frame before it.
void readFrameLine(const std::vector<std::string_view>& t, RecordedFrame& f) {
  f.seedBefore.reset();
  f.loadBefore.reset();
  for (std::size_t i = 0; i < t.size(); ++i) {
    const std::string_view tok = t[i];
    auto values = [&](std::size_t n) {
      if (i + n >= t.size()) throw Corrupt{"\"" + std::string(tok) + "\" takes " + std::to_string(n) + " values"};
    };
    if (tok == "t") {
      values(1);
      f.frameTime = real(t[++i]);
      // What the engine was given: its step is clamped to this, so a real frame time never
      // lies past it.
      if (!(f.frameTime >= 0.0f && f.frameTime <= kMaxRecordedFrameTime))
        throw Corrupt{"a frame time from 0 to " + number(kMaxRecordedFrameTime) + " seconds, not " + std::string(t[i])};
    } else if (tok == "s") {
      values(2);
      f.input.screenWidth = integer<int>(t[++i]);
      f.input.screenHeight = integer<int>(t[++i]);
      if (f.input.screenWidth < 1 || f.input.screenHeight < 1 || f.input.screenWidth > kMaxRecordedScreenSide ||
          f.input.screenHeight > kMaxRecordedScreenSide)
        throw Corrupt{"a screen side from 1 to " + std::to_string(kMaxRecordedScreenSide) + " pixels"};
    } else if (tok == "p") {
      values(2);
      f.input.pointerPosition.x = real(t[++i]);
      f.input.pointerPosition.y = real(t[++i]);
      if (!(std::fabs(f.input.pointerPosition.x) <= kMaxRecordedPointer && std::fabs(f.input.pointerPosition.y) <= kMaxRecordedPointer))
        throw Corrupt{"a pointer position within " + number(kMaxRecordedPointer) + " pixels of the screen's corner"};
    } else if (tok == "r") {
      values(1);
      f.seedBefore = integer<std::uint64_t>(t[++i]);
    } else if (tok == "l") {
      values(1);
      f.loadBefore = integer<int>(t[++i]);
    } else if (tok == "d" || tok == "u") {
      f.input.pointerHeld = tok == "d";
    } else if (tok.size() > 1 && (tok[0] == '+' || tok[0] == '-')) {
      const Key k = KeyFromName(tok.substr(1));
      if (k == Key::Count) throw Corrupt{"unknown key \"" + std::string(tok.substr(1)) + "\""};
      f.input.keysHeld[static_cast<int>(k)] = tok[0] == '+';
    } else {
      throw Corrupt{"unknown frame entry \"" + std::string(tok) + "\""};
    }
  }
}

// The length is checked first because integer alone would accept a shortened hash. Sixteen
// hexadecimal digits fill 64 bits exactly, so a full-length value cannot overflow.
std::uint64_t hashValue(std::string_view text) {
  if (text.size() != 16) throw Corrupt{"a state hash has 16 hexadecimal digits"};
  return integer<std::uint64_t>(text, 16);
}

}  // namespace

// Pads with zeros to 16 digits, so 255 becomes "00000000000000ff"; hashValue refuses a shorter
// text. The buffer has one more byte for the terminator.
std::string HashText(std::uint64_t hash) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

// ---------------------------------------------------------------- writing

std::string RecordingHeaderText(const RecordingHeader& h) {
  std::ostringstream head;
  head << kMagic << ' ' << kRecordingFormat << '\n'
       << "seed " << h.seed << '\n'
       << "screen " << h.screenWidth << ' ' << h.screenHeight << '\n'
       << "dt " << number(h.frameTime) << '\n'
       << "scene " << h.scene << '\n';
  for (const auto& [name, value] : h.options) head << "option " << escaped(name) << ' ' << escaped(value) << '\n';
  for (const auto& e : h.settings) {
    if (e.type == Settings::Type::Int)
      head << "setting int " << escaped(e.key) << ' ' << e.intValue << '\n';
    else
      head << "setting string " << escaped(e.key) << ' ' << escaped(e.stringValue) << '\n';
  }
  head << "frames\n";
  return head.str();
}

std::unique_ptr<RecordingWriter> RecordingWriter::Create(const std::string& path, const RecordingHeader& h,
                                                         std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<RecordingWriter> w(new RecordingWriter(file));
  w->start(h);
  if (!w->ok()) {
    error = "cannot write the recording " + path;
    return nullptr;
  }
  return w;
}

std::unique_ptr<RecordingWriter> RecordingWriter::CreateInMemory(const RecordingHeader& h) {
  auto memory = std::make_unique<Memory>();
  std::FILE* file = open_memstream(&memory->data, &memory->size);
  if (!file) return nullptr;
  std::unique_ptr<RecordingWriter> w(new RecordingWriter(file));
  w->memory_ = std::move(memory);
  w->start(h);
  return w->ok() ? std::move(w) : nullptr;
}

std::string RecordingWriter::text() const {
  if (!memory_ || std::fflush(file_) != 0 || !memory_->data) return {};
  return std::string(memory_->data, memory_->size);
}

RecordingWriter::Memory::~Memory() { std::free(data); }

void RecordingWriter::start(const RecordingHeader& h) {
  std::string head = RecordingHeaderText(h);
  head.pop_back();  // line() ends it
  line(head);
  last_.screenWidth = h.screenWidth;
  last_.screenHeight = h.screenHeight;
  lastFrameTime_ = h.frameTime;
}

// Closes the file without writing an end line. Unless End was called, the recording reads back
// with complete unset.
RecordingWriter::~RecordingWriter() { std::fclose(file_); }

void RecordingWriter::line(const std::string& text) {
  if (!ok_) return;
  // A recording in memory is flushed when read: a line costs no call to the system there.
  ok_ = std::fputs(text.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF && (memory_ || std::fflush(file_) == 0);
}

// Writes the changes as space-separated entries: a pointer that moves to (10, 20) and goes down
// gives "p 10 20 d". A frame without changes is an empty line, which still counts as a frame when
// read.
void RecordingWriter::Frame(const InputFrame& in, float frameTime) {
  std::string l;
  auto add = [&l](const std::string& token) {
    if (!l.empty()) l += ' ';
    l += token;
  };
  // exchange empties the pending seed as it is written, so it applies to this frame alone; the
  // load below works the same way.
  if (seed_) add("r " + std::to_string(*std::exchange(seed_, std::nullopt)));
  if (load_) add("l " + std::to_string(*std::exchange(load_, std::nullopt)));
  if (frameTime != lastFrameTime_) add("t " + number(frameTime));
  if (in.screenWidth != last_.screenWidth || in.screenHeight != last_.screenHeight)
    add("s " + std::to_string(in.screenWidth) + ' ' + std::to_string(in.screenHeight));
  if (in.pointerPosition.x != last_.pointerPosition.x || in.pointerPosition.y != last_.pointerPosition.y)
    add("p " + number(in.pointerPosition.x) + ' ' + number(in.pointerPosition.y));
  if (in.pointerHeld != last_.pointerHeld) add(in.pointerHeld ? "d" : "u");
  for (int k = 0; k < kKeyCount; ++k)
    if (in.keysHeld[k] != last_.keysHeld[k]) add((in.keysHeld[k] ? "+" : "-") + std::string(KeyName(static_cast<Key>(k))));
  line(l);
  // The next frame is compared with this one, so this must come after the comparisons above.
  last_ = in;
  lastFrameTime_ = frameTime;
  ++frames_;
}

// frames_ is the number of frames written so far, so a hash after the third frame starts with "h
// 3". The reader checks it against its own count.
void RecordingWriter::Hash(std::uint64_t hash) { line("h " + std::to_string(frames_) + ' ' + HashText(hash)); }

// Has the form of a hash line, but the reader accepts no complete line after it.
void RecordingWriter::End(std::uint64_t hash) { line("end " + std::to_string(frames_) + ' ' + HashText(hash)); }

// ---------------------------------------------------------------- reading

std::unique_ptr<RecordingReader> RecordingReader::Open(const std::string& path, std::string& error) {
  std::unique_ptr<RecordingReader> r(new RecordingReader(path));
  if (path == "-") {
    r->file_ = stdin;
  } else {
    std::string problem;
    r->owned_ = OpenDataFile(path, kMaxRecordingBytes, problem, Links::Followed);
    r->file_ = r->owned_.get();
    if (!r->file_) {
      error = "cannot read the recording " + path + ": " + (problem.empty() ? "no such file" : problem);
      return nullptr;
    }
  }
  if (!r->readHeader(error)) return nullptr;
  return r;
}

std::unique_ptr<RecordingReader> RecordingReader::FromStream(std::FILE* stream, const std::string& name, std::string& error) {
  std::unique_ptr<RecordingReader> r(new RecordingReader(name));
  r->file_ = stream;
  if (!r->readHeader(error)) return nullptr;
  return r;
}

RecordingReader::RecordingReader(std::string path) : path_(std::move(path)) {}
RecordingReader::~RecordingReader() = default;

// One line without its newline; false at the end (a last line without its newline, cut short
// by a crash, is left out) or when the line is longer than any this game writes.
bool RecordingReader::readLine(std::string& line) {
  line.clear();
  for (;;) {
    const int c = getc_unlocked(file_);  // one reader per file
    if (c == EOF) return false;
    if (c == '\n') break;
    if (line.size() >= kMaxRecordingLine) {
      ++lineNo_;
      fail("a line longer than " + std::to_string(kMaxRecordingLine) + " bytes");
      return false;
    }
    line += static_cast<char>(c);
  }
  ++lineNo_;
  read_ += line.size() + 1;
  if (read_ > kMaxRecordingBytes) {  // standard input has no size to check at the start
    fail("longer than the " + ByteSizeText(kMaxRecordingBytes) + " a recording can have");
    return false;
  }
  return true;
}

void RecordingReader::fail(const std::string& why) {
  if (error_.empty()) error_ = path_ + ":" + std::to_string(lineNo_) + ": damaged recording: " + why;
}

bool RecordingReader::readHeader(std::string& error) {
  std::string line;
  try {
    if (!readLine(line)) {
      error = error_.empty() ? path_ + " is not a skystep recording (it is empty)" : error_;
      return false;
    }
    auto t = tokens(line);
    if (t.size() != 2 || t[0] != kMagic) {
      error = path_ + " is not a skystep recording (it does not start with \"" + kMagic + "\")";
      return false;
    }
    const int version = integer<int>(t[1]);
    if (version != kRecordingFormat) {
      error = path_ + " is a recording of format " + std::to_string(version) + ", from another build; this build plays format " +
              std::to_string(kRecordingFormat) + " only";
      return false;
    }
    for (;;) {
      if (!readLine(line)) {
        error = error_.empty() ? path_ + ": damaged recording: it ends inside its header" : error_;
        return false;
      }
      t = tokens(line);
      if (t.empty()) throw Corrupt{"an empty header line"};
      if (t.size() == 1 && t[0] == "frames") break;
      readHeaderLine(t, header_);
      header_.lines[t[0] == "option" && t.size() > 1 ? "option " + std::string(t[1]) : std::string(t[0])] = lineNo_;
    }
  } catch (const Corrupt& c) {
    fail(c.why);
    error = error_;
    return false;
  }
  current_.input.screenWidth = header_.screenWidth;
  current_.input.screenHeight = header_.screenHeight;
  current_.frameTime = header_.frameTime;
  return true;
}

// Reads on to the next frame line, taking the hash and end lines before it.
void RecordingReader::readAhead() {
  if (pending_ || finished_) return;
  std::string line;
  try {
    while (readLine(line)) {
      if (complete_) throw Corrupt{"lines after the end line"};
      const auto t = tokens(line);
      if (!t.empty() && (t[0] == "h" || t[0] == "end")) {
        expectCount(t, 3);
        if (integer<std::uint64_t>(t[1]) != frames_) throw Corrupt{"the frame count does not match the frames before it"};
        hash_ = {frames_, hashValue(t[2])};
        complete_ = t[0] == "end";
        continue;
      }
      readFrameLine(t, current_);
      pending_ = true;
      return;
    }
  } catch (const Corrupt& c) {
    fail(c.why);
  }
  finished_ = true;
}

bool RecordingReader::Next(RecordedFrame& frame) {
  readAhead();
  if (!pending_ || !error_.empty()) return false;
  pending_ = false;
  ++frames_;
  frame = current_;
  return true;
}

std::optional<std::uint64_t> RecordingReader::HashAfter(std::uint64_t frames) {
  readAhead();
  if (hash_ && hash_->first == frames) return hash_->second;
  return std::nullopt;
}

bool RecordingReader::complete() {
  readAhead();
  return complete_;
}

std::optional<Recording> ReadRecording(const std::string& path, std::string& error) {
  auto reader = RecordingReader::Open(path, error);
  if (!reader) return std::nullopt;
  Recording r;
  r.header = reader->header();
  RecordedFrame f;
  if (auto h = reader->HashAfter(0)) r.hashes[0] = *h;
  while (reader->Next(f)) {
    if (r.frames.size() >= kMaxKeptFrames) {
      error = path + ": more than " + std::to_string(kMaxKeptFrames) + " frames, more than a recording read whole may keep";
      return std::nullopt;
    }
    r.frames.push_back(f);
    if (auto h = reader->HashAfter(r.frames.size())) r.hashes[r.frames.size()] = *h;
  }
  if (!reader->error().empty()) {
    error = reader->error();
    return std::nullopt;
  }
  r.complete = reader->complete();
  return r;
}

}  // namespace engine
