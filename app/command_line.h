// A small table-driven command-line reader: each option is a row (its name, what it takes,
// its help line, what it needs and excludes, and what its value sets); one pass reads the
// words, then the values are checked and set in the table's order, then --help, then what
// each option needs and excludes, then the words nobody took. The first failure is the one
// reported, as one line and the hint to run --help, with its own exit status.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app::command_line {

// Exit statuses, one per kind of failure.
enum ExitCode {
  kConversion = 104,   // a flag's value is neither true/false nor a number
  kValidation = 105,   // a value out of its range
  kRequires = 107,     // an option given without one it needs
  kExcludes = 108,     // two options that cannot go together
  kExtras = 109,       // words no option takes
  kMismatch = 114,     // a value missing, or an option given twice
};

enum class Takes {
  Nothing,        // a flag: --name, or --name=VALUE with a true/false word or a number
  Value,          // --name VALUE (whatever the next word is) or --name=VALUE
  OptionalValue,  // --name, --name VALUE (unless VALUE looks like an option) or --name=VALUE
};

struct Option {
  const char* name = "";  // "--frames"
  Takes takes = Takes::Nothing;
  const char* typeName = "TEXT";  // the value's name in the help text
  std::string help;
  // A value option: sets its value, or returns what it expected ("a whole number from 1 to 9").
  std::function<std::optional<std::string>(const std::string&)> take;
  std::function<void(bool)> set;  // a flag: sets it on or off
  std::vector<const char*> needs;
  std::vector<const char*> excludes;  // each also excludes this one
};

struct CommandLine {
  std::string description;  // the help text's first line
  std::string program;      // its usage line's name
  std::vector<Option> options;  // in the help text's order
};

struct Outcome {
  bool run = false;  // every value was taken: the program is to run
  int exitCode = 0;
  std::string output;  // the help text
  std::string error;   // the failure's line and the hint
  std::vector<bool> given;  // per option: named on the command line
};

// Reads argv[1..argc) against the table; never throws.
Outcome Parse(const CommandLine& line, int argc, const char* const* argv);

// The help text --help prints.
std::string Help(const CommandLine& line);

}  // namespace app::command_line
