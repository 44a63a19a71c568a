// Pages as Windows dialogs: a template run with a page procedure. The
// procedure receives the page's messages and acts on the page only through
// `Dialog`, so the same code runs on the Qt backend and under the scripted
// player of the tests. Which backend runs is chosen once at start; templates
// named by id come from the installed resource module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/fixed_text.h"
#include "platform/base/win_types.h"
#include "platform/dialog/combo_list.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/image.h"
#include "platform/dialog/message_box.h"

namespace platform {

using INT_PTR = std::intptr_t;

enum class DialogEvent {
  InitDialog,       // param: the creation parameter; return TRUE for the default focus
  Command,          // id: control, code: notification
  Close,            // the window's close box
  Timer,            // id: timer
  Paint,            // the page is being painted; draw into frame controls now
  Destroy,          // the page is going away; its controls still answer
  QueryNewPalette,  // accepted for the common page behaviour; true colour needs none
  PaletteChanged,
};

struct DialogMessage {
  DialogEvent event;
  int id = 0;
  int code = 0;
  void* param = nullptr;
};

// Notification codes of WM_COMMAND.
inline constexpr int kBnClicked = 0;
inline constexpr int kStnClicked = 0;
inline constexpr int kCbnSelChange = 1;
inline constexpr int kCbnSetFocus = 3;
inline constexpr int kEnChange = 0x300;

// Check states (BM_GETCHECK / BM_SETCHECK).
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;

// What DialogBoxParam gives when it cannot show the page.
inline constexpr INT_PTR kDialogFailed = -1;

// The id that addresses the page's own window: its title, visibility, enabling.
inline constexpr int kDialogItself = 0;

class Dialog;
// Returns what a dialog procedure returns: TRUE when it handled the message
// (InitDialog: TRUE lets the dialog give the default focus).
using DialogProc = std::function<INT_PTR(Dialog&, const DialogMessage&)>;

class Dialog {
 public:
  virtual ~Dialog() = default;

  [[nodiscard]] virtual const DialogTemplate& Template() const = 0;
  [[nodiscard]] virtual bool HasControl(int id) const = 0;
  // The control's template style bits, 0 for an unknown id.
  [[nodiscard]] virtual unsigned Style(int id) const = 0;

  // The text cut to `buffer_size` - 1 bytes, as GetDlgItemTextA fills a buffer.
  [[nodiscard]] virtual std::string GetText(int id, std::size_t buffer_size) const = 0;
  virtual void SetText(int id, std::string_view text) = 0;
  // The most bytes the user can type into an edit (EM_LIMITTEXT).
  virtual void SetTextLimit(int id, std::size_t bytes) = 0;

  virtual void Show(int id, bool visible) = 0;
  [[nodiscard]] virtual bool IsVisible(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  [[nodiscard]] virtual bool IsEnabled(int id) const = 0;

  virtual void SetCheck(int id, int state) = 0;
  [[nodiscard]] virtual int GetCheck(int id) const = 0;
  // As BM_CLICK: what a click of the user does. An auto check box toggles, an
  // auto radio button checks itself and clears its group, and the page gets
  // the command; a hidden or disabled control takes no click.
  virtual void Click(int id) = 0;

  // Drop-down lists, with the CB_* messages' results (kComboError when absent).
  virtual void ComboReset(int id) = 0;
  virtual int ComboAdd(int id, std::string_view text) = 0;
  [[nodiscard]] virtual int ComboCount(int id) const = 0;
  // Whole text, letter case ignored, searching after `start` and wrapping (or kFromTheTop).
  [[nodiscard]] virtual int ComboFindExact(int id, int start, std::string_view text) const = 0;
  // Selects the first entry beginning with `text` (letter case ignored).
  virtual int ComboSelectString(int id, int start, std::string_view text) = 0;
  virtual int ComboSetSelection(int id, int index) = 0;
  [[nodiscard]] virtual int ComboSelection(int id) const = 0;
  [[nodiscard]] virtual std::string ComboItemText(int id, int index, std::size_t buffer_size) const = 0;
  virtual void ComboShowDropDown(int id, bool shown) = 0;

  virtual void SelectAllText(int id) = 0;
  virtual void SetFocus(int id) = 0;
  [[nodiscard]] virtual int FocusedControl() const = 0;

  virtual void SetTimer(int timer_id, unsigned milliseconds) = 0;
  virtual void KillTimer(int timer_id) = 0;

  // Ends a modal page with `result` once the procedure returns.
  virtual void End(INT_PTR result) = 0;
  [[nodiscard]] virtual bool Ended() const = 0;

  // Drawing into a frame control during the Paint message, in its own pixels.
  [[nodiscard]] virtual Size ClientSize(int id) const = 0;
  virtual void FillRect(int id, const Rect& rect, Colour colour) = 0;
  virtual void DrawImage(int id, int x, int y, const Image& image) = 0;
  virtual void Invalidate(int id) = 0;

  // The link look of a static: text colour and underlined font.
  virtual void SetTextColour(int id, Colour colour) = 0;
  virtual void SetUnderline(int id, bool underline) = 0;
  virtual void SetIcon(int id, int icon_id) = 0;
};

// Reads a text into a record member, cut to the member's limit.
template <std::size_t N>
std::size_t GetDlgItemText(const Dialog& dialog, int id, FixedText<N>& member) {
  member = dialog.GetText(id, N);
  return member.size();
}

// A backend shows the template it is given; the template outlives the window.
class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  virtual INT_PTR RunModal(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param) = 0;
  virtual Dialog* CreateModeless(Dialog* owner, const DialogTemplate& source, DialogProc proc,
                                 void* param) = 0;
  virtual void DestroyModeless(Dialog* dialog) = 0;
  virtual void PumpEvents() = 0;
  virtual int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                             unsigned type) = 0;
  virtual void SetWaitCursor(bool shown) = 0;
};

// Installs the backend every call below goes to; returns the one it replaces.
DialogBackend* SetDialogBackend(DialogBackend* backend);
[[nodiscard]] DialogBackend* CurrentDialogBackend();

// Runs a page modally over `owner` (may be null) and returns the result given
// to End, or kDialogFailed when the installed resource module has no such
// template (or none is installed), or there is no backend or procedure.
INT_PTR DialogBoxParam(Dialog* owner, int template_id, DialogProc proc, void* param);
// The same with a template of the caller's own, as a plug-in library shows its pages.
INT_PTR DialogBoxIndirectParam(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param);
// A modeless window (the transmission status windows); null on failure.
Dialog* CreateDialogParam(Dialog* owner, int template_id, DialogProc proc, void* param);
// The same with a template of the caller's own, which must outlive the window.
Dialog* CreateDialogIndirectParam(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param);
void DestroyDialog(Dialog* dialog);
// Lets pending window events through while a long call keeps the thread.
void PumpEvents();
// The wait cursor for the time of a long step; nests.
void BeginWaitCursor();
void EndWaitCursor();

// A page that ends the program posts the quit request, as PostQuitMessage
// does. From then on no modal window is shown: DialogBoxParam and MessageBoxA
// return 0 at once, as a modal loop does when it meets the quit message, and
// the program's main loop ends with the code.
void PostQuitMessage(int exit_code);
[[nodiscard]] bool QuitPosted();
[[nodiscard]] int PostedExitCode();
// Forgets a posted quit (a test, or a new run in the same process).
void ClearPostedQuit();

// The simple message-dialog procedure of the small message dialogs: a button
// ends the dialog with its id, closing it ends it with IDCANCEL.
INT_PTR SimpleMessageDialogProc(Dialog& dialog, const DialogMessage& message);

// True when the control exists, is enabled and reports checked.
[[nodiscard]] bool IsChecked(const Dialog* dialog, int id);

}  // namespace platform
