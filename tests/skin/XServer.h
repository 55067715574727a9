#pragma once

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <functional>
#include <optional>
#include <vector>

#include "TColor32.h"
#include "TRect.h"

namespace hk::test {

// Starts GTK on the X server once per test program.
void StartGtk();

// Runs the main loop until done() holds or timeoutMs passed; the last answer of done().
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);
// Runs the main loop for ms milliseconds.
void Pump(int ms);

// Shows a window and waits until the server has it on screen and it was drawn once.
// Pictures reach the process-wide picture cache by name: each test names its own files.
void ShowAndWait(Gtk::Window& window);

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

// Real input through the XTest extension, followed by a short run of the main loop.
void MovePointer(int x, int y);
void PressButton(unsigned button);
void ReleaseButton(unsigned button);
void Click(int x, int y, unsigned button = 1);

// The top-level X windows from the bottom of the stack to its top.
std::vector<unsigned long> StackBottomToTop();

// The window's position on the screen as the server reports it.
void ServerPosition(Gtk::Window& window, int& x, int& y);
void ServerSize(Gtk::Window& window, int& width, int& height);

}  // namespace hk::test

#include <gtest/gtest.h>

#include "KUtilities.h"
#include "TempFolder.h"

namespace hk::test {

// Tests that put windows on the X server.
class GuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartGtk(); }
  void TearDown() override {
    // Leave no button held and the pointer out of the way for the next test.
    MovePointer(1270, 1010);
    Pump(20);
  }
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
