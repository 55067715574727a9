#pragma once

namespace hk::test {

// Real input through the X server's XTest extension, as a user's hand gives it.
void MovePointerTo(int rootX, int rootY);
void ClickAt(int rootX, int rootY);
// Presses and releases the key of a keysym (GDK_KEY_Return, GDK_KEY_a, ...).
void PressKey(unsigned keysym);

}  // namespace hk::test
