#pragma once

#include <functional>

namespace hk::test {

// Starts GTK (and gtkmm) once per test program, on the X11 backend.
void InitGtk();

// Runs the GTK main loop until done() holds or timeoutMs pass; true when done() held.
// Tests wait on events with this instead of sleeping.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 20000);

}  // namespace hk::test
