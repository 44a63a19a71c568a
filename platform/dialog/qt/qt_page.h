// A page as a Qt top-level window built from its template. Internal to the Qt
// backend and its tests.
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog/combo_list.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_units.h"

class QButtonGroup;
class QPainter;
class QTimer;

namespace platform {

class QtPage : public QWidget, public Dialog {
 public:
  QtPage(const DialogTemplate& source, DialogProc proc, QWidget* owner);  // named "dialog_<id>"
  ~QtPage() override;

  // Sends InitDialog; false when the procedure ended the page during it.
  bool Initialise(void* param);
  // Shows the page and runs its own event loop until End; returns the result.
  INT_PTR RunLoop();
  void SendDestroy();
  INT_PTR Send(const DialogMessage& message);
  [[nodiscard]] BaseUnits Units() const { return units_; }
  [[nodiscard]] QWidget* ControlWidget(int id) const;
  // The widget of the template's control `index`, also of one without an id; null past the end.
  [[nodiscard]] QWidget* WidgetAt(std::size_t index) const;
  [[nodiscard]] INT_PTR Result() const { return result_; }

  // Called by a frame control while it paints.
  void PaintFrame(int id, QPainter& painter);

  // Dialog
  const DialogTemplate& Template() const override { return template_; }
  bool HasControl(int id) const override;
  unsigned Style(int id) const override;
  std::string GetText(int id, std::size_t buffer_size) const override;
  void SetText(int id, std::string_view text) override;
  void SetTextLimit(int id, std::size_t bytes) override;
  void Show(int id, bool visible) override;
  bool IsVisible(int id) const override;
  void Enable(int id, bool enabled) override;
  bool IsEnabled(int id) const override;
  void SetCheck(int id, int state) override;
  int GetCheck(int id) const override;
  void Click(int id) override;
  void ComboReset(int id) override;
  int ComboAdd(int id, std::string_view text) override;
  int ComboCount(int id) const override;
  int ComboFindExact(int id, int start, std::string_view text) const override;
  int ComboSelectString(int id, int start, std::string_view text) override;
  int ComboSetSelection(int id, int index) override;
  int ComboSelection(int id) const override;
  std::string ComboItemText(int id, int index, std::size_t buffer_size) const override;
  void ComboShowDropDown(int id, bool shown) override;
  void SelectAllText(int id) override;
  void SetFocus(int id) override;
  int FocusedControl() const override;
  void SetTimer(int timer_id, unsigned milliseconds) override;
  void KillTimer(int timer_id) override;
  void End(INT_PTR result) override;
  bool Ended() const override { return ended_; }
  Size ClientSize(int id) const override;
  void FillRect(int id, const Rect& rect, Colour colour) override;
  void DrawImage(int id, int x, int y, const Image& image) override;
  void Invalidate(int id) override;
  void SetTextColour(int id, Colour colour) override;
  void SetUnderline(int id, bool underline) override;
  void SetIcon(int id, int icon_id) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  struct Control {
    const ControlTemplate* source;
    QWidget* widget;
    ComboList list;
    std::string text;  // the bytes last set; a multi-line edit shows them with plain line ends
    QString shown;     // what a single-line edit held after they were set
    Rect place;        // where the template puts it, in pixels
  };
  void Build();
  // Lays the texts out and names the controls after the procedure changed them.
  void Refresh();
  void RefreshSoon();
  // Gives texts longer than their controls the room they need.
  void LayOutTexts();
  // The accessible names: a field's from its label, a button's or static's from its own text.
  void NameControls();
  // Marks the button Enter presses.
  void MarkDefaultButton();
  QWidget* MakeWidget(const ControlTemplate& control);
  // A button, or a notifying static, was clicked: the shared rule's marks and command.
  void Clicked(int id);
  void SetControlText(Control& control, std::string_view text);
  void ApplyLimit(Control& control, std::size_t bytes);
  const Control* Find(int id) const;
  Control* Find(int id);
  Control* FindCombo(int id);
  const Control* FindCombo(int id) const;
  // Remembers the focused control when the page goes away (hidden or
  // disabled), and gives it back when the page returns.
  void KeepFocusWhileAway(bool away);
  // The next control after `index` in template order that takes the focus.
  QWidget* NextFocusable(std::size_t index) const;

  const DialogTemplate& template_;
  DialogProc proc_;
  std::string title_;  // the bytes of the title, which may be no UTF-8
  BaseUnits units_;
  Size size_;  // the template's, in pixels
  std::vector<Control> controls_;
  std::map<int, QButtonGroup*> radio_groups_;  // by the group's first button
  std::map<int, QTimer*> timers_;
  QPointer<QEventLoop> loop_;
  QMetaObject::Connection focus_watch_;
  QPainter* painter_ = nullptr;
  int painting_ = 0;
  int sending_ = 0;
  int focus_while_away_ = 0;
  bool refresh_pending_ = false;
  bool ended_ = false;
  INT_PTR result_ = 0;
};

// The page behind a Dialog of the Qt backend, or null.
[[nodiscard]] QtPage* AsQtPage(Dialog* dialog);
// The window of any Dialog of the Qt backends (a page or the main window) that
// a window it owns stands over as its transient; null for none, and for an
// owner that is minimised.
[[nodiscard]] QWidget* OwnerWidget(Dialog* owner);
// Centres a window over its owner (its parent widget), inside the owner's
// screen; over the screen when it has none or the owner is minimised.
// Where the window system places windows itself (Wayland) the owner, set as
// the window's transient parent, tells it where.
void PlaceOverOwner(QWidget& window);
// A window of an owner kept on top is kept on top too, as owned windows are;
// before the window is shown.
void KeepAboveWhereOwnerIs(QWidget& window, Dialog* owner);

}  // namespace platform
