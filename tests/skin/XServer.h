#pragma once

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <vector>

#include "GtkTest.h"
#include "KUtilities.h"
#include "TColor32.h"
#include "TRect.h"
#include "TempFolder.h"
#include "XInput.h"

// What the X server holds of the skin's windows: their shapes, their pixels on the screen and
// their stacking, read back from the server itself.
namespace hk::test {

// The X window of a top-level GTK window.
unsigned long XWindowOf(Gtk::Window& window);

// The window's shape as the server reports it: its bounding or input rectangles, in window
// pixels (an unshaped window reports its full rectangle).
enum class ShapeKind { Bounding, Input };
std::vector<TRect> ServerShape(Gtk::Window& window, ShapeKind kind);

// The pixels covered by rects within width x height, row by row.
std::vector<bool> CoveredPixels(const std::vector<TRect>& rects, int32_t width, int32_t height);

// The screen's colour at a root position (0x00RRGGBB), read back from the server.
TColor32 ScreenPixel(int x, int y);
// Waits until the screen shows rgb at (x, y).
bool WaitForPixel(int x, int y, TColor32 rgb, int timeoutMs = 3000);

// The top-level X windows from the bottom of the stack to its top.
std::vector<unsigned long> StackBottomToTop();

// The window's position on the screen as the server reports it.
void ServerPosition(Gtk::Window& window, int& x, int& y);
void ServerSize(Gtk::Window& window, int& width, int& height);

// Tests that put windows on the X server.
class GuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitGtk(); }
  // Leave no button held and the pointer out of the way for the next test.
  void TearDown() override { MovePointerTo(1270, 1010); }
};

// Display tests whose pictures lie in a fresh folder that is the BaseFolder.
class PictureFolderGuiTest : public GuiTest {
 protected:
  void SetUp() override { SetBaseFolder(folder.path() + "/"); }
  void TearDown() override {
    SetBaseFolder("");
    GuiTest::TearDown();
  }
  TempFolder folder;
};

}  // namespace hk::test
