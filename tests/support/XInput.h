#pragma once

namespace hk::test {

// Real input through the X server's XTest extension, as a user's hand gives it, at root window
// coordinates. Each call returns when the server has taken the input and the events it caused
// so far have been handled.
void MovePointerTo(int rootX, int rootY);
void PressButton(unsigned button);
void ReleaseButton(unsigned button);
// Moves there, presses and releases the button.
void ClickAt(int rootX, int rootY, unsigned button = 1);
// Presses and releases the key of a keysym (GDK_KEY_Return, GDK_KEY_a, ...).
void PressKey(unsigned keysym);

}  // namespace hk::test
