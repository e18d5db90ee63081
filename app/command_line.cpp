#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace app::command_line {
namespace {

constexpr const char* kHelpName = "--help";
constexpr std::size_t kNameColumn = 30;  // where each option's help line starts

enum class Word { Long, Short, PositionalMark, Other };

// A name starts with anything but '-', '!', a space or a line break.
bool StartsName(char c) { return c != '-' && c != '!' && c != ' ' && c != '\n'; }

Word Classify(const std::string& w) {
  if (w == "--") return Word::PositionalMark;
  if (w.size() > 2 && w.compare(0, 2, "--") == 0 && StartsName(w[2])) return Word::Long;
  if (w.size() > 1 && w[0] == '-' && StartsName(w[1])) return Word::Short;
  return Word::Other;
}

// A flag's value as on or off: true/false, on/off, yes/no, enable/disable, one of the
// letters t y + or f n - 0, or a whole number (on above 0; digits past a 64-bit number count
// by their sign). Anything else is no value.
std::optional<bool> FlagValue(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  std::string v = text;
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v.size() == 1) {
    if (v[0] >= '1' && v[0] <= '9') return true;
    if (std::string_view("0fn-").find(v[0]) != std::string_view::npos) return false;
    if (std::string_view("ty+").find(v[0]) != std::string_view::npos) return true;
    return std::nullopt;
  }
  if (v == "true" || v == "on" || v == "yes" || v == "enable") return true;
  if (v == "false" || v == "off" || v == "no" || v == "disable") return false;
  // a number's leading part, as strtoll reads it (leading spaces, a sign, then digits)
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(v.c_str(), &end, 10);
  if (end == v.c_str()) return std::nullopt;
  if (errno == ERANGE) return text[0] != '-';
  return n > 0;
}

std::string Joined(const std::vector<std::string>& words, const char* between) {
  std::string all;
  for (std::size_t i = 0; i < words.size(); ++i) all += (i == 0 ? "" : between) + words[i];
  return all;
}

bool Names(const std::vector<const char*>& names, const Option& o) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return o.name == std::string_view(n); });
}

// Exclusion goes both ways, whichever of the two rows names the other.
bool Exclude(const Option& a, const Option& b) { return Names(a.excludes, b) || Names(b.excludes, a); }

struct Reader {
  const CommandLine& line;
  std::vector<std::vector<std::string>> results{};  // per option, every value given, in order
  std::vector<std::string> extras{};              // the words no option took
  std::string failure{};
  int code = 0;

  std::size_t Find(std::string_view name) const {
    const auto it = std::find_if(line.options.begin(), line.options.end(), [&](const Option& o) { return o.name == name; });
    return static_cast<std::size_t>(it - line.options.begin());
  }
  bool Given(const char* name) const {
    const std::size_t i = Find(name);
    return i < results.size() && !results[i].empty();
  }
  bool Fail(int c, std::string what) {
    code = c;
    failure = std::move(what);
    return false;
  }

  // One option named by a long word; args holds the words still to read, the next last.
  bool TakeLong(const Option& o, std::vector<std::string>& values, const std::string& inline_value,
                std::vector<std::string>& args) {
    if (o.takes == Takes::Nothing) {
      values.push_back(inline_value.empty() || inline_value == "{}" ? "true" : inline_value);
      return true;
    }
    bool taken = !inline_value.empty();
    if (taken) values.push_back(inline_value);
    if (o.takes == Takes::Value && !taken) {
      if (args.empty()) return Fail(kMismatch, std::string(o.name) + ": 1 required " + o.typeName + " missing");
      values.push_back(args.back());
      args.pop_back();
      return true;
    }
    if (o.takes == Takes::OptionalValue) {
      if (!taken && !args.empty() && Classify(args.back()) == Word::Other) {
        values.push_back(args.back());
        args.pop_back();
        taken = true;
      }
      if (!args.empty() && args.back() == "--") args.pop_back();  // ends the optional value
      if (!taken) values.push_back("");
    }
    return true;
  }

  bool Read(int argc, const char* const* argv) {
    std::vector<std::string> args;  // reversed: the next word last
    for (int i = argc - 1; i >= 1; --i) args.emplace_back(argv[i]);
    bool positionalOnly = false;
    while (!args.empty()) {
      const std::string word = args.back();
      args.pop_back();
      const Word kind = positionalOnly ? Word::Other : Classify(word);
      if (kind == Word::PositionalMark) {
        positionalOnly = true;
        extras.push_back(word);
      } else if (kind == Word::Long) {
        const std::size_t eq = word.find('=');
        const std::size_t i = Find(std::string_view(word).substr(0, eq));
        if (i == line.options.size()) {
          extras.push_back(word);
        } else if (!TakeLong(line.options[i], results[i], eq == std::string::npos ? "" : word.substr(eq + 1), args)) {
          return false;
        }
      } else if (kind == Word::Short && word[1] == 'h') {  // -h, the one short name; letters after it are read again
        results[Find(kHelpName)].push_back("true");
        if (word.size() > 2) args.push_back("-" + word.substr(2));
      } else {
        extras.push_back(word);
      }
    }
    return true;
  }

  // Every given value checked and set, in the table's order.
  bool Apply() {
    for (std::size_t i = 0; i < line.options.size(); ++i) {
      const Option& o = line.options[i];
      const std::vector<std::string>& values = results[i];
      if (values.empty()) continue;
      if (o.takes == Takes::Nothing) {
        const std::optional<bool> on = FlagValue(values.back());  // the last one given holds
        if (!on) return Fail(kConversion, std::string("Could not convert: ") + o.name + " = " + Joined(values, ","));
        if (o.set) o.set(*on);
        continue;
      }
      if (values.size() > 1)
        return Fail(kMismatch, std::string(o.name) + ": At Most 1 required but received " + std::to_string(values.size()));
      if (const auto expected = o.take(values.front()))
        return Fail(kValidation, std::string(o.name) + ": '" + values.front() + "' is not " + *expected);
    }
    return true;
  }

  bool Related() {
    for (const Option& o : line.options) {
      if (!Given(o.name)) continue;
      for (const char* need : o.needs)
        if (!Given(need)) return Fail(kRequires, std::string(o.name) + " requires " + need);
      for (const Option& other : line.options)
        if (Given(other.name) && Exclude(o, other)) return Fail(kExcludes, std::string(o.name) + " excludes " + other.name);
    }
    return true;
  }
};

// The help line's left side: the name, the value's name, what it needs and excludes.
std::string Signature(const CommandLine& line, const Option& o) {
  std::string s = o.name == std::string_view(kHelpName) ? "-h,--help" : o.name;
  if (o.takes != Takes::Nothing) s += std::string(" ") + o.typeName;
  if (!o.needs.empty()) s += " Needs:";
  for (const char* n : o.needs) s += std::string(" ") + n;
  std::string excluded;
  for (const Option& other : line.options)
    if (&other != &o && Exclude(o, other)) excluded += std::string(" ") + other.name;
  if (!excluded.empty()) s += " Excludes:" + excluded;
  return s;
}

CommandLine WithHelp(const CommandLine& line) {
  CommandLine all = line;
  Option help;
  help.name = kHelpName;
  help.help = "Print this help message and exit";
  all.options.insert(all.options.begin(), std::move(help));
  return all;
}

std::string HelpOf(const CommandLine& all) {
  std::string text = all.description + "\nUsage: " + all.program + " [OPTIONS]\n\nOptions:\n";
  for (const Option& o : all.options) {
    std::string left = "  " + Signature(all, o);
    if (left.size() >= kNameColumn) left += "\n" + std::string(kNameColumn, ' ');
    else left.resize(kNameColumn, ' ');
    text += left + o.help + "\n";
  }
  return text + "\n";
}

}  // namespace

std::string Help(const CommandLine& line) { return HelpOf(WithHelp(line)); }

Outcome Parse(const CommandLine& line, int argc, const char* const* argv) {
  const CommandLine all = WithHelp(line);
  Reader reader{all};
  reader.results.resize(all.options.size());
  Outcome outcome;
  const bool read = reader.Read(argc, argv) && reader.Apply();
  if (read && reader.Given(kHelpName)) {
    outcome.output = HelpOf(all);
    return outcome;
  }
  if (read && reader.Related() && !reader.extras.empty()) {
    std::vector<std::string> latestFirst(reader.extras.rbegin(), reader.extras.rend());
    reader.Fail(kExtras, std::string(reader.extras.size() > 1 ? "The following arguments were not expected: "
                                                               : "The following argument was not expected: ") +
                             Joined(latestFirst, " "));
  }
  if (reader.code != 0) {
    outcome.exitCode = reader.code;
    outcome.error = reader.failure + "\nRun with " + kHelpName + " for more information.\n";
    return outcome;
  }
  outcome.run = true;
  for (std::size_t i = 1; i < all.options.size(); ++i) outcome.given.push_back(!reader.results[i].empty());
  return outcome;
}

}  // namespace app::command_line
