/*
 * Tests the typed-address list and the address combo box. TypedUrlsTest points XDG_CONFIG_HOME at
 * a temp folder, so the TypedURLs settings key is read and written there. AddressComboBoxTest adds
 * a real window on the X server with the box inside a Gtk::Fixed. It types with XTest keys and
 * checks what was selected and what was stored. It also reads screen pixels to check how the box
 * is cut.
 */
#include "AddressComboBox.h"

#include "GtkTest.h"
#include "ScopedEnvironment.h"
#include "SettingsKey.h"
#include "TempFolder.h"
#include "XInput.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

namespace hk {
namespace {

class TypedUrlsTest : public ::testing::Test {
 protected:
  test::TempFolder config_;
  // Declared after config_, so the variable is set only once the folder exists and is restored
  // before the folder is removed.
  test::ScopedEnvironment home_{"XDG_CONFIG_HOME", config_.path()};
};

TEST_F(TypedUrlsTest, LoadsInOrderSkippingGapsAndKeepsTheNewestFirst) {
  auto key = SettingsKey::Open("TypedURLs", true);
  ASSERT_TRUE(key);
  // Url2 is empty and Url3 is missing, so both are skipped. Url26 lies past the 25 entries kept
  // and is not loaded.
  key->ReplaceAll({{"Url1", "http://one/"}, {"Url2", ""}, {"Url4", "http://four/"}, {"Url26", "http://too-far/"}});
  TypedUrlList list;
  list.Load();
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"http://one/", "http://four/"}));
  list.Add("http://four/");
  list.Add("http://new/");
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"http://new/", "http://four/", "http://one/"}));
  // Save renumbers from Url1 without gaps, so the old Url4 is gone.
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(key->ReadText("Url1"), "http://new/");
  EXPECT_EQ(key->ReadText("Url3"), "http://one/");
  EXPECT_FALSE(key->ReadText("Url4"));
}

TEST_F(TypedUrlsTest, KeepsAtMostTwentyFive) {
  TypedUrlList list;
  for (int i = 1; i <= 30; ++i) list.Add("http://site" + std::to_string(i) + "/");
  ASSERT_EQ(list.Entries().size(), TypedUrlList::kMaxEntries);
  EXPECT_EQ(list.Entries().front(), "http://site30/");
  // Of 30 addresses the oldest five fall off, so site6 is the oldest one kept.
  EXPECT_EQ(list.Entries().back(), "http://site6/");
  ASSERT_TRUE(list.Save());
  TypedUrlList again;
  again.Load();
  EXPECT_EQ(again.Entries(), list.Entries());
}

TEST(AddressComboBox, CutsAwayBorderAndDropDownButton) {
  using R = Gdk::Rectangle;
  auto same = [](const R& a, const R& b) {
    return a.get_x() == b.get_x() && a.get_y() == b.get_y() && a.get_width() == b.get_width() &&
           a.get_height() == b.get_height();
  };
  // Placed at (x - 3, y - 3) with size (w + 22, h + 6), the visible part is exactly (x, y, w, h).
  EXPECT_TRUE(same(AddressComboBox::VisibleRect(222, 26, false, false), R(3, 3, 200, 20)));
  // As the cases show, the arguments are width, height, and whether the border and the drop-down
  // button are kept. With both false, 3 px go on each side and 16 more on the right: 222 - 6 - 16
  // = 200 wide, 26 - 6 = 20 high.
  EXPECT_TRUE(same(AddressComboBox::VisibleRect(222, 26, true, true), R(0, 0, 222, 26)));
  EXPECT_TRUE(same(AddressComboBox::VisibleRect(222, 26, false, true), R(3, 3, 216, 20)));
  EXPECT_TRUE(same(AddressComboBox::VisibleRect(222, 26, true, false), R(0, 0, 206, 26)));
  // A box smaller than the cuts gives an empty rectangle at (3, 3), not a negative size.
  EXPECT_TRUE(same(AddressComboBox::VisibleRect(10, 4, false, false), R(3, 3, 0, 0)));
}

// The colour of one pixel of the screen as the X server shows it.
guint32 ScreenPixel(int rootX, int rootY) {
  GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rootX, rootY, 1, 1);
  // The first three bytes are packed as 0xRRGGBB; 0 also stands for a failed capture.
  if (!pixel) return 0;
  const guchar* p = gdk_pixbuf_get_pixels(pixel);
  const guint32 rgb = (guint32(p[0]) << 16) | (guint32(p[1]) << 8) | p[2];
  g_object_unref(pixel);
  return rgb;
}

class AddressComboBoxTest : public TypedUrlsTest {
 protected:
  void SetUp() override {
    test::InitGtk();
    box_ = std::make_unique<AddressComboBox>();
    box_->signal_url_selected().connect([this](const std::string& a) { selected_.push_back(a); });
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(300, 40);
    // Placed like the elements place it: at its own size, not stretched by the window.
    fixed_ = std::make_unique<Gtk::Fixed>();
    window_->add(*fixed_);
    fixed_->put(*box_, 10, 5);
    window_->show_all();
    // Tests begin only once both the window and the box are on the screen.
    ASSERT_TRUE(test::RunUntil([this] { return window_->get_mapped() && box_->get_mapped(); }));
  }

  // Types into the edit part with real keys and presses Enter.
  void TypeAndEnter(const std::string& text) {
    Gtk::Entry* entry = box_->Combo().get_entry();
    entry->grab_focus();
    // Real key events go to the focused X window, so the toplevel needs focus as well as the
    // entry. The text itself is set directly, and only Enter is typed.
    gdk_window_focus(window_->get_window()->gobj(), GDK_CURRENT_TIME);
    entry->set_text(text);
    int x = 0, y = 0;
    entry->get_window()->get_origin(x, y);
    test::MovePointerTo(x + 5, y + 5);
    test::PressKey(GDK_KEY_Return);
  }

  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<Gtk::Fixed> fixed_;
  std::unique_ptr<AddressComboBox> box_;
  std::vector<std::string> selected_;
};

TEST_F(AddressComboBoxTest, EnterSelectsTheTypedAddressAndRemembersIt) {
  TypeAndEnter("http://harbor.example/");
  ASSERT_TRUE(test::RunUntil([this] { return !selected_.empty(); }));
  EXPECT_EQ(selected_, std::vector<std::string>{"http://harbor.example/"});
  EXPECT_EQ(box_->CurrentAddress(), "http://harbor.example/");
  auto key = SettingsKey::Open("TypedURLs", false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadText("Url1"), "http://harbor.example/");
  // Picking the entry from the drop-down selects it again.
  box_->Combo().set_active(0);
  // set_active emits the selection at once, so no wait is needed.
  EXPECT_EQ(selected_.size(), 2u);
}

TEST_F(AddressComboBoxTest, AKeyPressHandlerCanConsumeEnter) {
  std::string seenAddress;
  box_->signal_address_key_press().connect([&](GdkEventKey* key) {
    if (key->keyval != GDK_KEY_Return) return false;
    seenAddress = box_->CurrentAddress();
    return true;
  });
  box_->SetRegistryUpdate(false);
  TypeAndEnter("http://consumed.example/");
  ASSERT_TRUE(test::RunUntil([&] { return !seenAddress.empty(); }));
  EXPECT_EQ(seenAddress, "http://consumed.example/");
  EXPECT_TRUE(selected_.empty());
  // With the stored list turned off nothing was saved, so the TypedURLs key was never created.
  EXPECT_FALSE(SettingsKey::Open("TypedURLs", false));
}

TEST_F(AddressComboBoxTest, ItemHeightSetsTheEditPartAndTheShapeFollowsTheCuts) {
  box_->SetItemHeight(20);
  box_->SetHasBorder(false);
  box_->SetHasDropDown(false);
  // An item height of 20 gives a box 26 high: 20 for the edit part plus 3 for each border side, as
  // in VisibleRect.
  ASSERT_TRUE(test::RunUntil([this] { return box_->get_allocated_height() == 26; })) << box_->get_allocated_height();
  EXPECT_EQ(box_->ItemHeight(), 20);
  // On the screen, the border and the button are gone: there the window's background shows,
  // while the edit part keeps its own colour.
  int x = 0, y = 0;
  box_->get_window()->get_origin(x, y);
  const int width = box_->get_allocated_width();
  const guint32 background = ScreenPixel(x - 5, y + 10);
  // (x + 1, y + 1) lies in the 3-pixel border, and (x + width - 8, y + 13) lies half way down in
  // the cut right-hand part where the button was. Both must show the background sampled 5 pixels
  // left of the box.
  auto cut = [&] { return ScreenPixel(x + 1, y + 1) == background && ScreenPixel(x + width - 8, y + 13) == background; };
  EXPECT_TRUE(test::RunUntil(cut, 5000));
  EXPECT_NE(ScreenPixel(x + 10, y + 13), background);
}

}  // namespace
}  // namespace hk
