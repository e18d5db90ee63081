// The stored settings' printout (--print-settings). Apart from the SQLite store so that every
// build that can print them has it, the game under Node with its in-memory store too.
#include "store/stored_settings.h"

namespace platform::store {
namespace {

void appendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
}

}  // namespace

std::string FormatSettings(const engine::Settings& settings) {
  std::string out;
  for (const engine::Settings::Entry& e : settings.Entries()) {
    appendEscaped(out, e.key);
    if (e.type == engine::Settings::Type::Int) {
      out += "\tint\t" + std::to_string(e.intValue);
    } else {
      out += "\tstring\t";
      appendEscaped(out, e.stringValue);
    }
    out += '\n';
  }
  return out;
}

}  // namespace platform::store
