#include "GtkTest.h"

#include <gdkmm/display.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <memory>

namespace hk::test {

void InitGtk() {
  static std::unique_ptr<Gtk::Main> kit;
  if (kit) return;
  gdk_set_allowed_backends("x11");
  // No session bus runs under the test X server: keep settings in memory.
  g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
  kit = std::make_unique<Gtk::Main>();
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  GMainContext* context = g_main_context_default();
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A short timer wakes the loop so that the deadline is checked even when nothing happens.
    bool fired = false;
    const guint timer = g_timeout_add(
        10, [](gpointer data) -> gboolean { *static_cast<bool*>(data) = true; return G_SOURCE_REMOVE; }, &fired);
    g_main_context_iteration(context, TRUE);
    if (!fired) g_source_remove(timer);
  }
  return true;
}

void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

void RunPending() {
  // Bounded, so that a source that is always ready (an endless idle handler) cannot hold it.
  for (int i = 0; i < 1000 && g_main_context_iteration(g_main_context_default(), FALSE); ++i) {
  }
}

void ShowAndWait(Gtk::Window& window) {
  bool drawn = false;
  auto connection = window.signal_draw().connect(
      [&drawn](const Cairo::RefPtr<Cairo::Context>&) {
        drawn = true;
        return false;
      },
      true);
  window.show();
  RunUntil([&] { return window.get_mapped(); });
  RunUntil([&] { return drawn; }, 500);
  connection.disconnect();
  // What the window sent for its first paint has reached the screen.
  window.get_display()->sync();
  RunPending();
}

}  // namespace hk::test
