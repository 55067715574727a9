#include "Trace.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace hk {
namespace {

std::string TraceVariable() {
  const char* value = std::getenv("HARBOR_KITE_TRACE");
  return value ? value : "";
}

}  // namespace

std::string& Trace::File() {
  static std::string file = TraceVariable();
  return file;
}

void Trace::ReadEnvironment() { File() = TraceVariable(); }

void Trace::Line(std::string_view text) {
  if (!On()) return;
  // Opened and closed per line, so that the trace is complete even when the program dies.
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(File().c_str(), "a"),
                                                          &std::fclose);
  if (!file) return;
  std::fwrite(text.data(), 1, text.size(), file.get());
  std::fputc('\n', file.get());
}

std::string Trace::Quote(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace hk
