#pragma once

#include <functional>

namespace Gtk {
class Window;
}

namespace hk::test {

// Starts GTK (and gtkmm) once per test program, on the X11 backend.
void InitGtk();

// Runs the GTK main loop until done() holds or timeoutMs pass; true when done() held.
// Tests wait on events with this instead of sleeping.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 20000);
// Runs the main loop for ms milliseconds: for checks that something does not happen.
void RunFor(int ms);
// Handles the events that have arrived, without waiting for more.
void RunPending();

// Shows a window and waits until the window system has it on the screen and it was drawn once
// (a window shaped to nothing is never drawn: that wait ends after half a second).
void ShowAndWait(Gtk::Window& window);

}  // namespace hk::test
