/*
 * Restacks controls by decimal stacking numbers. AddControl only checks a number and stores it
 * with its control. ApplyOrder parses every number again, reorders the list by StackingOrder and
 * raises each control in turn, so the highest number ends on top, and among equal numbers the last
 * one added.
 */
#include "TZOrderer.h"

#include <gtkmm/fixed.h>

#include <charconv>
#include <stdexcept>

namespace hk {
namespace {

// An optional '+' is skipped before parsing; empty text, a lone '+', trailing characters or a
// value outside int32_t throw.
int32_t ToInteger(const std::string& text) {
  int32_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto [rest, error] = std::from_chars(begin, end, value);
  if (begin == end || error != std::errc() || rest != end) {
    throw std::invalid_argument("'" + text + "' is not a valid integer value");
  }
  return value;
}

}  // namespace

std::vector<size_t> StackingOrder(const std::vector<int32_t>& numbers) {
  std::vector<size_t> order(numbers.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (size_t pass = 0; pass < order.size(); ++pass) {
    for (size_t i = 0; i + 1 < order.size(); ++i) {
      // Swapping only on strictly less keeps equal numbers in insertion order: numbers {3,1,3}
      // give the order {1,0,2}.
      if (numbers[order[i + 1]] < numbers[order[i]]) std::swap(order[i], order[i + 1]);
    }
  }
  return order;
}

void BringToFront(Gtk::Widget& control) {
  if (control.get_is_toplevel()) {
    if (const auto window = control.get_window()) window->raise();
    return;
  }
  // Children are drawn in the order of their container's list, whatever their windows' order:
  // putting the control in again makes it the last one drawn and, realized anew, the topmost.
  if (auto* fixed = dynamic_cast<Gtk::Fixed*>(control.get_parent())) {
    int x = 0;
    int y = 0;
    gtk_container_child_get(GTK_CONTAINER(fixed->gobj()), control.gobj(), "x", &x, "y", &y, nullptr);
    // The extra reference keeps the control alive between remove, which drops the container's hold
    // on it, and put.
    control.reference();
    fixed->remove(control);
    fixed->put(control, x, y);
    control.unreference();
  } else if (const auto window = control.get_has_window() ? control.get_window() : Glib::RefPtr<Gdk::Window>()) {
    window->raise();
  }
}

void TZOrderer::AddControl(Gtk::Widget& control, const std::string& number) {
  // The parsed value is dropped, so a bad number throws before anything is stored.
  ToInteger(number);
  items_.push_back({number, &control});
}

void TZOrderer::ApplyOrder() {
  std::vector<int32_t> numbers;
  numbers.reserve(items_.size());
  for (const Item& item : items_) numbers.push_back(ToInteger(item.Number));
  const std::vector<size_t> order = StackingOrder(numbers);
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (size_t index : order) sorted.push_back(items_[index]);
  items_ = std::move(sorted);
  for (const Item& item : items_) BringToFront(*item.Control);
}

}  // namespace hk
