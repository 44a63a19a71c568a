// The rules of a page's keyboard, mouse and controls, without a display: Enter
// and Escape, what a click does, radio groups, tab stops and the default
// focus, and what an edit takes of what is typed or pasted. Both backends call
// these and keep no rule of their own, so a page behaves the same under the
// scripted player as on the screen. The rules read and change the page only
// through `Dialog`; a control without an id never takes the focus.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/dialog.h"

namespace platform {

// An edit takes this many bytes until the page sets another limit.
inline constexpr std::size_t kDefaultEditLimit = 30000;
// The limit EM_LIMITTEXT sets: 0 gives back the default.
[[nodiscard]] std::size_t EditLimit(std::size_t requested);

[[nodiscard]] bool IsPushButton(ControlKind kind);
// Buttons, edits and lists hold the focus; statics, frames and group boxes never.
[[nodiscard]] bool TakesFocus(ControlKind kind);

// The auto radio buttons in the group of control `id`, in template order. A
// group runs from a control with WS_GROUP (or the template's first control)
// up to the next control with WS_GROUP. Empty when `id` is no auto radio button.
[[nodiscard]] std::vector<int> RadioGroup(const DialogTemplate& dialog, int id);

// The push button Enter presses now, which the page marks as its default: the
// focused push button, else the template's default push button; 0 for none.
[[nodiscard]] int EnterButton(const Dialog& page);
// The command Enter gives: EnterButton's, else IDOK; none when the button it
// names is disabled.
[[nodiscard]] std::optional<DialogMessage> EnterMessage(const Dialog& page);
// Escape is IDCANCEL to the procedure whether or not a button 2 exists.
[[nodiscard]] DialogMessage EscapeMessage();

// What a click on control `id` changes, and the notification the page gets for
// it: BN_CLICKED from any button, STN_CLICKED from a static with SS_NOTIFY,
// none from other controls or from one that is absent, hidden or disabled.
// The backend sends the notification and moves the focus itself.
[[nodiscard]] std::optional<DialogMessage> ApplyClick(Dialog& page, int id);

enum class TabDirection { Forward, Backward };

// Where Tab (Forward) or Shift+Tab (Backward) moves the focus from control
// `from` (0: from nowhere): the next visible, enabled control in template
// order, wrapping, that is a tab stop. A control with WS_TABSTOP is one, but a
// radio group whose checked button can take the focus has that button as its
// only stop. 0 when the page has none.
[[nodiscard]] int NextTabStop(const Dialog& page, int from, TabDirection direction);
// Where the focus goes when the page's InitDialog asks for the default focus.
[[nodiscard]] int DefaultFocus(const Dialog& page);

// The static text or group box that labels control `index` of a template, as
// an index: the nearest one before it in template order, going round, with no
// control that takes the focus in between (the same control a static's "&"
// moves the focus to). None for a control that takes no focus or has no label.
[[nodiscard]] std::optional<std::size_t> LabelOf(const DialogTemplate& dialog, std::size_t index);
// What a screen reader calls a control by its label or its own text: without
// the "&" marks ("&&" is one "&"), blanks and a colon at the end.
[[nodiscard]] std::string AccessibleText(std::string_view text);

// What an edit takes of `inserted` while `kept` bytes of its text stay around
// it: a digits-only edit drops every other character, as it refuses their
// keys, and the rest is cut to the room left below `limit`, at a whole
// character. Empty when nothing fits.
[[nodiscard]] std::string EditInsertion(unsigned style, std::size_t limit, std::size_t kept,
                                        std::string_view inserted);
// The keys that type `text`: one per UTF-8 character, a stray byte alone.
[[nodiscard]] std::vector<std::string_view> TypedKeys(std::string_view text);

}  // namespace platform
