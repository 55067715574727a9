#pragma once

#include <gtkmm/widget.h>

#include <string>
#include <vector>

namespace hk {

// The order in which entries with these stacking numbers are brought to the front: a stable
// exchange sort, ascending, so that the highest number ends up in front and, among equal
// numbers, the one added last.
std::vector<size_t> StackingOrder(const std::vector<int32_t>& numbers);

// Brings a control to the front of its siblings; a top-level window to the front of the window
// stack.
void BringToFront(Gtk::Widget& control);

// The z-order list of a main window: (stacking number as decimal text, control) pairs,
// unsorted, duplicates allowed. Holds the controls by reference only.
class TZOrderer {
 public:
  void ClearList() { items_.clear(); }
  // Throws std::invalid_argument when number is not a decimal integer.
  void AddControl(Gtk::Widget& control, const std::string& number);
  void ApplyOrder();

  struct Item {
    std::string Number;
    Gtk::Widget* Control;
  };
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
};

}  // namespace hk
