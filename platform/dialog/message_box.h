// The message box the logic shows, as MessageBoxA shows one: modal over its
// owner, with a text, a caption and the buttons and icon `type` names. The
// window layer shows it in Qt; the scripted test player records it.
#pragma once

namespace platform {

inline constexpr unsigned kMbOk = 0x00000000u;
inline constexpr unsigned kMbIconError = 0x00000010u;
inline constexpr unsigned kMbIconExclamation = 0x00000030u;
inline constexpr unsigned kMbIconInformation = 0x00000040u;
// The standard buttons' ids, which are also the results of the boxes and
// pages they end.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Returns the id of the button that closed the box, or 0 when none could be
// shown. A null caption shows the system's default caption, "Error". The
// owner is the `Dialog` the box is modal over, or null.
int MessageBoxA(void* owner, const char* text, const char* caption, unsigned type);

}  // namespace platform
