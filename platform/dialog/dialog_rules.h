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
// The same for one control: a static that answers clicks (SS_NOTIFY) is a
// link, which the keyboard reaches and Enter or Space follows.
[[nodiscard]] bool TakesFocus(const ControlTemplate& control);
[[nodiscard]] bool IsLink(const ControlTemplate& control);

// The auto radio buttons in the group of control `id`, in template order. A
// group runs from a control with WS_GROUP (or the template's first control)
// up to the next control with WS_GROUP. Empty when `id` is no auto radio button.
[[nodiscard]] std::vector<int> RadioGroup(const DialogTemplate& dialog, int id);

// The push button Enter presses now, which the page marks as its default: the
// focused push button, else the template's default push button; 0 for none,
// also while a link has the focus (Enter follows the link).
[[nodiscard]] int EnterButton(const Dialog& page);
// The command Enter gives: a focused link's click, else EnterButton's, else
// IDOK; none when the button it names is disabled.
[[nodiscard]] std::optional<DialogMessage> EnterMessage(const Dialog& page);
// The command Space gives on the focused control when that is a link; buttons
// take Space themselves.
[[nodiscard]] std::optional<DialogMessage> SpaceMessage(const Dialog& page);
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
// order, wrapping, that is a tab stop. A control with WS_TABSTOP is one, and
// so is a link. A radio group has one stop: its checked button when that can
// take the focus, else its first button as the page shows them (top to
// bottom, then left to right), so that nothing unlikely is one Space away
// before anything is chosen. 0 when the page has none.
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
// The name a screen reader gives control `index`, from the texts the page
// shows now (by template index). A button, check box, radio button or static
// is named by its own text; where two of them read the same, each is named
// with the group box around it too ("Other Valuable Products, Email"). A field or list is named by where its labels
// stand: the static to its left on its row and the static that heads its
// column (above it, starting where it starts), both when both exist ("Child 2,
// Gender"); else by the label before it in template order (a group box
// included); else by its kind and id ("list 9111"), so that no control goes
// unnamed. A list is named so too, never by the entry it shows.
[[nodiscard]] std::string AccessibleName(const DialogTemplate& dialog, std::size_t index,
                                         const std::vector<std::string>& texts);
// The letter Alt and a text's "&x" reach, lower-cased; none without one.
[[nodiscard]] std::optional<char32_t> MnemonicOf(std::string_view text);

// The control that Alt and `letter` reach: the first visible, enabled one
// whose own text marks that letter (a label hands it on to the control after
// it); 0 for none.
[[nodiscard]] int MnemonicControl(const Dialog& page, char32_t letter);

// Tab or Shift+Tab while drop-down list `id` is open: the entry the list
// highlights becomes the selection, as the system keeps it when the list
// closes; the page hears of a change. The backend closes the list and moves
// the focus on as Tab does.
[[nodiscard]] std::optional<DialogMessage> TakeHighlightedEntry(Dialog& page, int id, int highlighted);

// Where a window of `size` stands centred over its owner's frame `owner`,
// moved inside `screen` where it would stand out of it (the top left corner
// kept in view when the window is larger than the screen).
[[nodiscard]] Rect CentredPlace(const Rect& owner, Size size, const Rect& screen);

// What an edit takes of `inserted` while `kept` bytes of its text stay around
// it: a digits-only edit drops every other character, as it refuses their
// keys, and the rest is cut to the room left below `limit`, at a whole
// character. Empty when nothing fits.
[[nodiscard]] std::string EditInsertion(unsigned style, std::size_t limit, std::size_t kept,
                                        std::string_view inserted);
// The keys that type `text`: one per UTF-8 character, a stray byte alone.
[[nodiscard]] std::vector<std::string_view> TypedKeys(std::string_view text);

}  // namespace platform
