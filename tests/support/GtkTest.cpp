#include "GtkTest.h"

#include <gtkmm/main.h>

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

}  // namespace hk::test
