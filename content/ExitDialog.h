#pragma once
// The quit dialog's look: a card in the middle of the screen asking whether
// to quit, with "Yes" and "No" buttons wired to the dialog. Its pieces live
// under the dialog's object, so they show and hide with it; while shown, the
// card catches taps, so nothing behind it is picked.
class TovUIExitMenu;

namespace content {
void BuildExitDialog(TovUIExitMenu& dialog);
}  // namespace content
