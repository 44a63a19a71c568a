// The scripted backend: pages run without a display. A test says, per dialog
// template, what the user does on each showing (type, tick, choose, press),
// and reads back every control's state when the page was set up and when it
// ended, the message boxes shown and what was painted into frame controls.
// Keys, clicks and typing follow the rules of dialog_rules.h, as on the screen.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"

namespace platform {

struct ControlSnapshot {
  std::string text;
  bool visible = false;
  bool enabled = false;
  int check = 0;
  std::vector<std::string> items;
  int selection = kComboError;
  std::optional<Colour> text_colour;  // set by the page; none: the default colour
  bool underline = false;
  int icon = 0;  // an image the page gave the control
};

struct PageSnapshot {
  std::string title;
  bool visible = false;
  bool enabled = false;
  int focus = 0;
  int selected_all = 0;  // the control whose whole text was selected last
  int dropped = 0;       // the drop-down list shown open
  std::map<int, unsigned> timers;  // timer id -> milliseconds
  std::map<int, ControlSnapshot> controls;
  // The state of control `id`; an empty state for an id the page lacks.
  [[nodiscard]] const ControlSnapshot& operator[](int id) const;
};

struct PageRecord {
  int template_id = 0;
  bool set_up = false;         // InitDialog returned without ending the page
  PageSnapshot at_start;       // after InitDialog
  PageSnapshot at_end;         // before Destroy
  INT_PTR result = 0;
  std::map<int, Image> canvases;  // frame controls painted at least once
};

struct MessageBoxRecord {
  int owner_template = 0;  // 0: no owner
  std::string text;
  std::string caption;
  unsigned type = 0;
};

class ScriptedDialog;

// What the user does on one showing of a page, in order. A step on a control
// that is absent, hidden or disabled is not done and counts as a problem.
class PageScript {
 public:
  // Selects the edit's text and types `text` over it, key by key; an empty
  // `text` deletes what the edit holds.
  PageScript& Type(int id, std::string text);
  PageScript& Click(int id);
  PageScript& Choose(int id, std::string text);
  PageScript& Focus(int id);
  PageScript& PressEnter();
  PageScript& PressEscape();
  PageScript& PressTab();
  PageScript& PressShiftTab();
  PageScript& CloseWindow();
  PageScript& FireTimer(int timer_id);
  PageScript& Paint();
  // Runs test code against the live page (to read state mid-way).
  PageScript& Inspect(std::function<void(Dialog&)> check);

 private:
  friend class ScriptedPlayer;
  struct Step {
    std::string name;
    std::function<void(ScriptedDialog&)> run;
  };
  std::deque<Step> steps_;
};

class ScriptedPlayer : public DialogBackend {
 public:
  ScriptedPlayer();  // installs itself as the dialog backend
  ~ScriptedPlayer() override;
  ScriptedPlayer(const ScriptedPlayer&) = delete;
  ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

  // The script of the next showing of `template_id` that has none yet.
  PageScript& OnPage(int template_id);

  [[nodiscard]] const std::vector<PageRecord>& Pages() const { return pages_; }
  [[nodiscard]] const std::vector<MessageBoxRecord>& MessageBoxes() const { return message_boxes_; }
  // Steps that could not be done (a hidden button pressed, a page without a
  // script, steps left over); a passing test expects none.
  [[nodiscard]] const std::vector<std::string>& Problems() const { return problems_; }
  [[nodiscard]] int WaitCursorDepth() const { return wait_cursor_; }

  INT_PTR RunModal(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param) override;
  Dialog* CreateModeless(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param) override;
  void DestroyModeless(Dialog* dialog) override;
  void PumpEvents() override;
  int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                     unsigned type) override;
  void SetWaitCursor(bool shown) override;

  void Problem(std::string text) { problems_.push_back(std::move(text)); }

 private:
  struct Open {
    std::unique_ptr<ScriptedDialog> dialog;
    PageScript script;
    std::size_t record;
  };
  PageScript TakeScript(int template_id);
  std::size_t Start(ScriptedDialog& dialog, void* param);
  void Finish(ScriptedDialog& dialog, std::size_t record, PageScript& script);

  DialogBackend* previous_;
  std::map<int, std::deque<PageScript>> scripts_;
  std::vector<PageRecord> pages_;
  std::vector<MessageBoxRecord> message_boxes_;
  std::vector<std::string> problems_;
  std::vector<Open> modeless_;
  int wait_cursor_ = 0;
};

}  // namespace platform
