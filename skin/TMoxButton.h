#pragma once

#include <string>

#include "TMoxFrame.h"

namespace hk {

// Picture states of a button.
enum : uint8_t {
  kStateNormal = 0,
  kStateOver = 1,
  kStatePressed = 2,
  kStateDisabled = 3,
};

// A skinned push button that shows one of four pictures (normal, mouse over, pressed,
// disabled), switches between them from its own mouse events and always takes the size of the
// picture it shows. The state it shows is the file name its skin picture holds.
class TMoxButton : public TMoxFrame {
 public:
  TMoxButton();

  // Picture file names; setting one changes nothing until the next state change.
  std::string ImageNormal;
  std::string ImageOver;
  std::string ImagePressed;
  std::string ImageDisabled;

  virtual void ShowState(uint8_t state);
  virtual void BEnter(TBitmapSurface& sender);
  virtual void BExit(TBitmapSurface& sender);
  virtual void BUp(TBitmapSurface& sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y,
                   TCustomLayer* layer);
  virtual void BDown(TBitmapSurface& sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y,
                     TCustomLayer* layer);

  bool Enabled() const { return get_sensitive(); }
  void SetEnabled(bool value);
};

}  // namespace hk
