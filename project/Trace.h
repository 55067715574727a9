#pragma once

#include <string>
#include <string_view>

namespace hk {

// The trace for project authors. Projects fail silently by design (an unknown target, a misspelt
// state, a placeholder that resolves to nothing); when the environment variable
// HARBOR_KITE_TRACE names a file, every such event appends one line to it. Callers build a line
// only after Trace::On() said yes, so an unset variable costs one test per event.
class Trace {
 public:
  static bool On() { return !File().empty(); }
  // Appends the line and a line break to the trace file; nothing when the trace is off.
  static void Line(std::string_view text);
  // Reads HARBOR_KITE_TRACE again; the first use reads it on its own.
  static void ReadEnvironment();
  // A text in double quotes, as trace lines show names and values.
  static std::string Quote(std::string_view text);

 private:
  static std::string& File();
};

}  // namespace hk
