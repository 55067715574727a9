#pragma once

#include <string>
#include <string_view>

// The toolkit's widget, declared and never defined here: the model hands visual controls on
// without touching them, so this layer neither compiles nor links against the toolkit.
namespace Gtk {
class Widget;
}

namespace hk {

using VisualControl = Gtk::Widget;

// What the model of a main window asks of the window itself. The window layer implements it;
// tests implement it with a recorder.
class TMWindowHost {
 public:
  virtual ~TMWindowHost() = default;

  // The z-order list (TZOrderer): a state application begins with ClearList and ends with
  // ApplyOrder; elements add their controls with the number of their "ZOrder" key.
  virtual void ClearList() = 0;
  virtual void AddControl(VisualControl& control, std::string_view number) = 0;
  virtual void ApplyOrder() = 0;

  // Repaints the main window after a state application.
  virtual void Repaint() = 0;
  // Gives the main window this size, keeping its left and top.
  virtual void SetSize(int width, int height) = 0;
  // One line of a "Bitmaps" block: the bitmap cache loads the picture at once.
  virtual void PreloadBitmap(std::string_view name) = 0;

  // The controls behind the fixed names "Main Dialog" (the main window) and "Main Web" (its
  // embedded browser).
  virtual VisualControl* MainWindowControl() = 0;
  virtual VisualControl* MainBrowserControl() = 0;
};

}  // namespace hk
