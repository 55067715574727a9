/*
 * Wraps an editable combo box in an event box that turns Enter and list picks into url-selected
 * and keeps the drop-down filled from the typed-address list. Key presses in the entry go to the
 * owner's handlers first; an unconsumed Enter adds the address to the typed list, saves it when
 * RegistryUpdate is on and refills the list. The filling_ flag marks refills, so the changed
 * signals they cause are not taken for picks. The border and drop-down button are cut by a clip in
 * on_draw and an input shape set in ApplyShape.
 */
#include "AddressComboBox.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/entry.h>

namespace hk {
namespace {

// A style provider added to a widget reaches that widget only: give it to every part of the
// combo box, its internal children included.
void AddProviderToAll(GtkWidget* widget, GtkStyleProvider* provider) {
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // gtk_container_forall, unlike foreach, also visits internal children such as the entry and the
  // toggle button, so the zero padding reaches the edit part itself.
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) { AddProviderToAll(child, static_cast<GtkStyleProvider*>(data)); },
        provider);
}

}  // namespace

AddressComboBox::AddressComboBox() : css_(Gtk::CssProvider::create()) {
  set_visible_window(true);
  add(combo_);
  combo_.show();
  // Let ItemHeight, not the theme, decide the height of the edit part.
  css_->load_from_data("* { min-height: 0; padding-top: 0; padding-bottom: 0; }");
  AddProviderToAll(GTK_WIDGET(combo_.gobj()), GTK_STYLE_PROVIDER(css_->gobj()));
  if (Gtk::Entry* entry = combo_.get_entry()) {
    // Connected before the default handler (false), so the owner's handlers and Enter see the key
    // before the entry acts on it.
    entry->signal_key_press_event().connect(sigc::mem_fun(*this, &AddressComboBox::OnKeyPress), false);
  }
  combo_.signal_changed().connect(sigc::mem_fun(*this, &AddressComboBox::OnChanged));
  // The drop-down stays empty until the widget is realised, unless LoadTypedUrls is called sooner.
  signal_realize().connect([this] { LoadTypedUrls(); });
  // The input shape depends on the allocated size, so it is recomputed after every allocation.
  signal_size_allocate().connect([this](Gtk::Allocation&) { ApplyShape(); });
}

void AddressComboBox::SetHasBorder(bool on) {
  hasBorder_ = on;
  ApplyShape();
}

void AddressComboBox::SetHasDropDown(bool on) {
  hasDropDown_ = on;
  ApplyShape();
}

void AddressComboBox::SetItemHeight(int height) {
  itemHeight_ = height;
  // Example: height 20 requests 26 pixels, 3 of border above and below; 0 or less drops the height
  // request.
  set_size_request(-1, height > 0 ? height + 2 * kBorder : -1);
}

std::string AddressComboBox::Text() const { return combo_.get_entry_text(); }

void AddressComboBox::SetText(const std::string& text) {
  if (Gtk::Entry* entry = combo_.get_entry()) entry->set_text(text);
}

void AddressComboBox::LoadTypedUrls() {
  typed_.Load();
  FillDropDown();
}

void AddressComboBox::FillDropDown() {
  const std::string text = Text();
  // The entry text is saved and restored around the refill; filling_ makes OnChanged ignore the
  // changed signals that remove_all and append raise.
  filling_ = true;
  combo_.remove_all();
  for (const std::string& address : typed_.Entries()) combo_.append(address);
  SetText(text);
  filling_ = false;
}

bool AddressComboBox::OnKeyPress(GdkEventKey* event) {
  const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
  // The text is captured before the handlers run, so it is the current address even when a handler
  // consumes Enter.
  if (enter) currentAddress_ = Text();
  if (keyPress_.emit(event)) return true;
  if (!enter) return false;
  OnEnter();
  return true;
}

void AddressComboBox::OnEnter() {
  // Add ignores an empty address and moves a repeated one to the top instead of listing it twice.
  typed_.Add(currentAddress_);
  if (registryUpdate_) typed_.Save();
  FillDropDown();
  urlSelected_.emit(currentAddress_);
}

void AddressComboBox::OnChanged() {
  // Typing changes the text too; only a picked list entry selects an address.
  if (filling_ || combo_.get_active_row_number() < 0) return;
  currentAddress_ = combo_.get_active_text();
  urlSelected_.emit(currentAddress_);
}

Gdk::Rectangle AddressComboBox::VisibleRect(int width, int height, bool hasBorder, bool hasDropDown) {
  const int border = hasBorder ? 0 : kBorder;
  const int button = hasDropDown ? 0 : kDropDownWidth;
  // Example: 200×26 with no border and no drop-down gives (3, 3, 178, 20); a control smaller than
  // the cut parts clamps to 0.
  return Gdk::Rectangle(border, border, std::max(0, width - 2 * border - button), std::max(0, height - 2 * border));
}

void AddressComboBox::ApplyShape() {
  // Drawing is clipped in on_draw; clicks on the cut parts go to what lies below.
  if (Glib::RefPtr<Gdk::Window> window = get_window()) {
    if (hasBorder_ && hasDropDown_) {
      // With nothing cut, a null region removes the input shape, so the whole window takes clicks.
      window->input_shape_combine_region(Cairo::RefPtr<Cairo::Region>(), 0, 0);
    } else {
      const Gdk::Rectangle visible = VisibleRect(get_allocated_width(), get_allocated_height(), hasBorder_, hasDropDown_);
      window->input_shape_combine_region(
          Cairo::Region::create(Cairo::RectangleInt{visible.get_x(), visible.get_y(), visible.get_width(), visible.get_height()}),
          0, 0);
    }
  }
  queue_draw();
}

bool AddressComboBox::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Gdk::Rectangle visible = VisibleRect(get_allocated_width(), get_allocated_height(), hasBorder_, hasDropDown_);
  cr->rectangle(visible.get_x(), visible.get_y(), visible.get_width(), visible.get_height());
  // The clip is set before the default drawing, so the children it draws are cut as well.
  cr->clip();
  return Gtk::EventBox::on_draw(cr);
}

}  // namespace hk
