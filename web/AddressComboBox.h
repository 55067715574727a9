#pragma once

#include "TypedUrlList.h"

#include <gtkmm/comboboxtext.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventbox.h>
#include <sigc++/signal.h>

#include <string>

namespace hk {

// The address combo box: an edit part with a drop-down list of the typed addresses.
//
// Enter in the edit part makes its text the current address, puts it at the top of the typed
// list (written back to the settings store when RegistryUpdate is on) and raises url-selected;
// picking a list entry raises url-selected too. Every key press in the edit part is offered to
// the key-press handlers first; one that returns true consumes the key. The border (3 pixels
// on every side) and the drop-down button (16 pixels on the right, inside the border) can be
// cut away with a window shape; the edit part is ItemHeight high and the control 6 pixels
// higher. (GTK draws child windows into their top-level window, so the cut is a clip of the
// control's drawing plus an input shape, which together act as the window region did.)
class AddressComboBox : public Gtk::EventBox {
 public:
  static constexpr int kBorder = 3;
  static constexpr int kDropDownWidth = 16;

  AddressComboBox();

  void SetHasBorder(bool on);
  void SetHasDropDown(bool on);
  bool HasBorder() const { return hasBorder_; }
  bool HasDropDown() const { return hasDropDown_; }
  void SetRegistryUpdate(bool on) { registryUpdate_ = on; }
  bool RegistryUpdate() const { return registryUpdate_; }
  void SetItemHeight(int height);
  int ItemHeight() const { return itemHeight_; }

  std::string Text() const;
  void SetText(const std::string& text);
  const std::string& CurrentAddress() const { return currentAddress_; }
  void SetCurrentAddress(const std::string& address) { currentAddress_ = address; }

  // Reads the typed list again and fills the drop-down (done when the control is realised).
  void LoadTypedUrls();
  const TypedUrlList& TypedUrls() const { return typed_; }

  sigc::signal<void(const std::string& address)>& signal_url_selected() { return urlSelected_; }
  sigc::signal<bool(GdkEventKey* key)>& signal_address_key_press() { return keyPress_; }

  // The part of a width × height control that stays visible.
  static Gdk::Rectangle VisibleRect(int width, int height, bool hasBorder, bool hasDropDown);
  Gtk::ComboBoxText& Combo() { return combo_; }

 private:
  bool OnKeyPress(GdkEventKey* event);
  void OnEnter();
  void OnChanged();
  void FillDropDown();
  void ApplyShape();
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

  Gtk::ComboBoxText combo_{true};
  Glib::RefPtr<Gtk::CssProvider> css_;
  TypedUrlList typed_;
  std::string currentAddress_;
  bool hasBorder_ = true;
  bool hasDropDown_ = true;
  bool registryUpdate_ = true;
  bool filling_ = false;
  int itemHeight_ = 0;
  sigc::signal<void(const std::string&)> urlSelected_;
  sigc::signal<bool(GdkEventKey*)> keyPress_;
};

}  // namespace hk
