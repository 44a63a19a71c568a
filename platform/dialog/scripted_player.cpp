#include "platform/dialog/scripted_player.h"

#include <algorithm>
#include <utility>

#include "platform/base/fixed_text.h"
#include "platform/dialog/combo_list.h"
#include "platform/dialog/dialog_rules.h"
#include "platform/dialog/dialog_units.h"

namespace platform {

namespace {

// The classic dialog face that an unpainted frame shows.
constexpr Colour kFace{192, 192, 192};

std::string Cut(const std::string& text, std::size_t buffer_size) {
  if (buffer_size == 0) return {};
  return text.substr(0, Utf8CutLength(text, buffer_size - 1));
}

}  // namespace

class ScriptedDialog : public Dialog {
 public:
  struct Control {
    const ControlTemplate* source = nullptr;
    std::string text;
    bool visible = true;
    bool enabled = true;
    int check = 0;
    ComboList list;
    std::size_t limit = kDefaultEditLimit;
    Image canvas;
    bool painted = false;
    std::optional<Colour> text_colour;
    bool underline = false;
    int icon = 0;
  };

  ScriptedDialog(ScriptedPlayer& player, const DialogTemplate& source, DialogProc proc)
      : player_(player), template_(source), proc_(std::move(proc)), title_(source.title) {
    for (const ControlTemplate& control : source.controls) {
      Control state;
      state.source = &control;
      state.text = control.text;
      state.visible = (control.state & kHidden) == 0;
      state.enabled = (control.state & kDisabled) == 0;
      state.list = ComboList((control.style & kCbsSort) != 0);
      if (control.kind == ControlKind::ComboBox) {
        state.text.clear();
        if (*control.text != '\0') state.list.Add(control.text);
      }
      controls_.push_back(std::move(state));
    }
  }

  INT_PTR Send(const DialogMessage& message) { return proc_(*this, message); }

  // Dialog ----------------------------------------------------------------
  const DialogTemplate& Template() const override { return template_; }
  bool HasControl(int id) const override { return Find(id) != nullptr; }
  unsigned Style(int id) const override {
    const Control* control = Find(id);
    return control != nullptr ? control->source->style : 0;
  }
  std::string GetText(int id, std::size_t buffer_size) const override {
    if (id == kDialogItself) return Cut(title_, buffer_size);
    const Control* control = Find(id);
    if (control == nullptr) return {};
    if (control->source->kind == ControlKind::ComboBox) {
      const int selection = control->list.Selection();
      return selection < 0 ? std::string() : Cut(control->list.Item(selection), buffer_size);
    }
    return Cut(control->text, buffer_size);
  }
  void SetText(int id, std::string_view text) override {
    if (id == kDialogItself) {
      title_ = text;
    } else if (Control* control = Find(id)) {
      control->text = text;
    }
  }
  void SetTextLimit(int id, std::size_t bytes) override {
    if (Control* control = Find(id)) control->limit = EditLimit(bytes);
  }
  void Show(int id, bool visible) override {
    if (id == kDialogItself) {
      visible_ = visible;
    } else if (Control* control = Find(id)) {
      control->visible = visible;
    }
  }
  bool IsVisible(int id) const override {
    if (id == kDialogItself) return visible_;
    const Control* control = Find(id);
    return control != nullptr && control->visible;
  }
  void Enable(int id, bool enabled) override {
    if (id == kDialogItself) {
      enabled_ = enabled;
    } else if (Control* control = Find(id)) {
      control->enabled = enabled;
    }
  }
  bool IsEnabled(int id) const override {
    if (id == kDialogItself) return enabled_;
    const Control* control = Find(id);
    return control != nullptr && control->enabled;
  }
  void SetCheck(int id, int state) override {
    if (Control* control = Find(id)) control->check = state;
  }
  int GetCheck(int id) const override {
    const Control* control = Find(id);
    return control != nullptr ? control->check : kUnchecked;
  }
  void Click(int id) override {
    const Control* control = Find(id);
    if (control == nullptr || !control->visible || !control->enabled) return;
    if (TakesFocus(*control->source)) MoveFocus(id);
    if (const auto notification = ApplyClick(*this, id)) Send(*notification);
  }
  void ComboReset(int id) override {
    if (Control* control = FindCombo(id)) control->list.Reset();
  }
  int ComboAdd(int id, std::string_view text) override {
    Control* control = FindCombo(id);
    return control != nullptr ? control->list.Add(text) : kComboError;
  }
  int ComboCount(int id) const override {
    const Control* control = FindCombo(id);
    return control != nullptr ? control->list.Count() : kComboError;
  }
  int ComboFindExact(int id, int start, std::string_view text) const override {
    const Control* control = FindCombo(id);
    return control != nullptr ? control->list.FindExact(start, text) : kComboError;
  }
  int ComboSelectString(int id, int start, std::string_view text) override {
    Control* control = FindCombo(id);
    if (control == nullptr) return kComboError;
    const int index = control->list.FindPrefix(start, text);
    if (index >= 0) control->list.Select(index);
    return index;
  }
  int ComboSetSelection(int id, int index) override {
    Control* control = FindCombo(id);
    return control != nullptr ? control->list.Select(index) : kComboError;
  }
  int ComboSelection(int id) const override {
    const Control* control = FindCombo(id);
    return control != nullptr ? control->list.Selection() : kComboError;
  }
  std::string ComboItemText(int id, int index, std::size_t buffer_size) const override {
    const Control* control = FindCombo(id);
    if (control == nullptr || index < 0 || index >= control->list.Count()) return {};
    return Cut(control->list.Item(index), buffer_size);
  }
  void ComboShowDropDown(int id, bool shown) override {
    if (FindCombo(id) != nullptr) dropped_ = shown ? id : 0;
  }
  void SelectAllText(int id) override { selected_all_ = id; }
  void SetFocus(int id) override {
    if (HasControl(id)) MoveFocus(id);
  }
  int FocusedControl() const override { return focus_; }
  void SetTimer(int timer_id, unsigned milliseconds) override { timers_[timer_id] = milliseconds; }
  void KillTimer(int timer_id) override { timers_.erase(timer_id); }
  void End(INT_PTR result) override {
    if (ended_) return;
    ended_ = true;
    result_ = result;
  }
  bool Ended() const override { return ended_; }
  Size ClientSize(int id) const override {
    const Control* control = Find(id);
    if (control == nullptr) return {};
    const ControlTemplate& source = *control->source;
    const Rect rect = DialogUnitsToPixels(source.x, source.y, source.width, source.height, kClassicBaseUnits);
    return {rect.Width(), rect.Height()};
  }
  void FillRect(int id, const Rect& rect, Colour colour) override {
    Image* canvas = Canvas(id);
    if (canvas == nullptr) return;
    for (int y = std::max(0, rect.top); y < std::min(canvas->height, rect.bottom); ++y) {
      for (int x = std::max(0, rect.left); x < std::min(canvas->width, rect.right); ++x) canvas->Set(x, y, colour);
    }
  }
  void DrawImage(int id, int left, int top, const Image& image) override {
    Image* canvas = Canvas(id);
    if (canvas == nullptr) return;
    for (int y = 0; y < image.height; ++y) {
      const int to_y = top + y;
      if (to_y < 0 || to_y >= canvas->height) continue;
      for (int x = 0; x < image.width; ++x) {
        const int to_x = left + x;
        if (to_x >= 0 && to_x < canvas->width) canvas->Set(to_x, to_y, image.At(x, y));
      }
    }
  }
  void Invalidate(int) override {}
  void SetTextColour(int id, Colour colour) override {
    if (Control* control = Find(id)) control->text_colour = colour;
  }
  void SetUnderline(int id, bool underline) override {
    if (Control* control = Find(id)) control->underline = underline;
  }
  void SetIcon(int id, int icon_id) override {
    if (Control* control = Find(id)) control->icon = icon_id;
  }

  // What the user does ----------------------------------------------------
  bool Usable(int id, const std::string& step) {
    const Control* control = Find(id);
    if (control == nullptr || !control->visible || !control->enabled || !visible_ || !enabled_) {
      player_.Problem(step + " on dialog " + std::to_string(template_.id) + ": control " +
                      std::to_string(id) + (control == nullptr ? " does not exist" : " cannot be used"));
      return false;
    }
    return true;
  }

  // The focus moves, as the user or the page moves it; a drop-down list that
  // gets it tells the page.
  void MoveFocus(int id) {
    if (id == 0 || id == focus_) return;
    focus_ = id;
    const Control* control = Find(id);
    if (control != nullptr && control->source->kind == ControlKind::ComboBox) {
      Send({DialogEvent::Command, id, kCbnSetFocus});
    }
  }

  // The user selects the edit's whole text and types `text` in its place, or
  // deletes it when `text` is empty.
  void Type(int id, const std::string& text) {
    if (!Usable(id, "typing")) return;
    Control& control = *Find(id);
    if (control.source->kind != ControlKind::Edit || (control.source->style & kEsReadOnly) != 0) {
      player_.Problem("typing on dialog " + std::to_string(template_.id) + ": control " +
                      std::to_string(id) + " takes no typing");
      return;
    }
    MoveFocus(id);
    if (text.empty() && !control.text.empty()) {
      control.text.clear();
      Send({DialogEvent::Command, id, kEnChange});
    }
    bool selected = true;
    for (std::string_view key : TypedKeys(text)) {
      const std::size_t kept = selected ? 0 : control.text.size();
      const std::string taken = EditInsertion(control.source->style, control.limit, kept, key);
      if (taken.empty()) continue;  // a refused key leaves the text and its selection
      control.text = selected ? taken : control.text + taken;
      selected = false;
      Send({DialogEvent::Command, id, kEnChange});
    }
  }

  void PressTab(TabDirection direction) {
    // An open list closes on Tab, keeping its entry, and the focus moves on.
    if (dropped_ != 0 && dropped_ == focus_) dropped_ = 0;
    MoveFocus(NextTabStop(*this, focus_, direction));
  }

  void Choose(int id, const std::string& text) {
    if (!Usable(id, "choosing \"" + text + "\"")) return;
    Control& control = *Find(id);
    MoveFocus(id);
    const int index = control.list.FindExact(kFromTheTop, text);
    if (index < 0) {
      player_.Problem("dialog " + std::to_string(template_.id) + ": list " + std::to_string(id) +
                      " has no entry \"" + text + "\"");
      return;
    }
    control.list.Select(index);
    Send({DialogEvent::Command, id, kCbnSelChange});
  }

  void PressEnter() {
    if (const auto command = EnterMessage(*this)) Send(*command);
  }

  void PaintNow() {
    for (Control& control : controls_) {
      if (control.source->kind != ControlKind::Frame) continue;
      const Size size = ClientSize(control.source->id);
      control.canvas = Image(size.width, size.height);
      for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) control.canvas.Set(x, y, kFace);
      control.painted = true;
    }
    Send({DialogEvent::Paint});
  }

  void FireTimer(int timer_id) {
    if (timers_.count(timer_id) == 0) {
      player_.Problem("dialog " + std::to_string(template_.id) + ": timer " + std::to_string(timer_id) + " is not set");
      return;
    }
    Send({DialogEvent::Timer, timer_id});
  }

  PageSnapshot Snapshot() const {
    PageSnapshot snapshot{title_, visible_, enabled_, focus_, selected_all_, dropped_, timers_, {}};
    for (const Control& control : controls_) {
      if (control.source->id == kNoId) continue;
      snapshot.controls[control.source->id] = {GetText(control.source->id, std::string::npos),
                                               control.visible,
                                               control.enabled,
                                               control.check,
                                               control.list.Items(),
                                               control.list.Selection(),
                                               control.text_colour,
                                               control.underline,
                                               control.icon};
    }
    return snapshot;
  }

  std::map<int, Image> Canvases() const {
    std::map<int, Image> canvases;
    for (const Control& control : controls_) {
      if (control.painted) canvases[control.source->id] = control.canvas;
    }
    return canvases;
  }

  INT_PTR Result() const { return result_; }

 private:
  const Control* Find(int id) const {
    if (id == kNoId || id == kDialogItself) return nullptr;
    for (const Control& control : controls_) {
      if (control.source->id == id) return &control;
    }
    return nullptr;
  }
  Control* Find(int id) { return const_cast<Control*>(std::as_const(*this).Find(id)); }
  const Control* FindCombo(int id) const {
    const Control* control = Find(id);
    return control != nullptr && control->source->kind == ControlKind::ComboBox ? control : nullptr;
  }
  Control* FindCombo(int id) { return const_cast<Control*>(std::as_const(*this).FindCombo(id)); }
  Image* Canvas(int id) {
    Control* control = Find(id);
    return control != nullptr && control->painted ? &control->canvas : nullptr;
  }

  ScriptedPlayer& player_;
  const DialogTemplate& template_;
  DialogProc proc_;
  std::string title_;
  std::vector<Control> controls_;
  bool visible_ = true;
  bool enabled_ = true;
  int focus_ = 0;
  int dropped_ = 0;
  int selected_all_ = 0;
  std::map<int, unsigned> timers_;
  bool ended_ = false;
  INT_PTR result_ = 0;
};

// PageScript -------------------------------------------------------------------
PageScript& PageScript::Type(int id, std::string text) {
  steps_.push_back({"type", [id, text](ScriptedDialog& d) { d.Type(id, text); }});
  return *this;
}
PageScript& PageScript::Click(int id) {
  steps_.push_back({"click " + std::to_string(id), [id](ScriptedDialog& d) {
                      if (d.Usable(id, "click")) d.Click(id);
                    }});
  return *this;
}
PageScript& PageScript::Choose(int id, std::string text) {
  steps_.push_back({"choose", [id, text](ScriptedDialog& d) { d.Choose(id, text); }});
  return *this;
}
PageScript& PageScript::Focus(int id) {
  steps_.push_back({"focus", [id](ScriptedDialog& d) {
                      if (d.Usable(id, "focus")) d.MoveFocus(id);
                    }});
  return *this;
}
PageScript& PageScript::PressEnter() {
  steps_.push_back({"enter", [](ScriptedDialog& d) { d.PressEnter(); }});
  return *this;
}
PageScript& PageScript::PressEscape() {
  steps_.push_back({"escape", [](ScriptedDialog& d) { d.Send(EscapeMessage()); }});
  return *this;
}
PageScript& PageScript::PressTab() {
  steps_.push_back({"tab", [](ScriptedDialog& d) { d.PressTab(TabDirection::Forward); }});
  return *this;
}
PageScript& PageScript::PressShiftTab() {
  steps_.push_back({"shift tab", [](ScriptedDialog& d) { d.PressTab(TabDirection::Backward); }});
  return *this;
}
PageScript& PageScript::CloseWindow() {
  steps_.push_back({"close", [](ScriptedDialog& d) { d.Send({DialogEvent::Close}); }});
  return *this;
}
PageScript& PageScript::FireTimer(int timer_id) {
  steps_.push_back({"timer", [timer_id](ScriptedDialog& d) { d.FireTimer(timer_id); }});
  return *this;
}
PageScript& PageScript::Paint() {
  steps_.push_back({"paint", [](ScriptedDialog& d) { d.PaintNow(); }});
  return *this;
}
PageScript& PageScript::Inspect(std::function<void(Dialog&)> check) {
  steps_.push_back({"inspect", [check = std::move(check)](ScriptedDialog& d) { check(d); }});
  return *this;
}

// ScriptedPlayer ---------------------------------------------------------------
const ControlSnapshot& PageSnapshot::operator[](int id) const {
  static const ControlSnapshot kAbsent;
  const auto found = controls.find(id);
  return found == controls.end() ? kAbsent : found->second;
}

ScriptedPlayer::ScriptedPlayer() : previous_(SetDialogBackend(this)) {}

ScriptedPlayer::~ScriptedPlayer() {
  while (!modeless_.empty()) DestroyModeless(modeless_.back().dialog.get());
  SetDialogBackend(previous_);
}

PageScript& ScriptedPlayer::OnPage(int template_id) {
  scripts_[template_id].emplace_back();
  return scripts_[template_id].back();
}

PageScript ScriptedPlayer::TakeScript(int template_id) {
  auto& queue = scripts_[template_id];
  if (queue.empty()) {
    Problem("dialog " + std::to_string(template_id) + " shown without a script");
    return {};
  }
  PageScript script = std::move(queue.front());
  queue.pop_front();
  return script;
}

std::size_t ScriptedPlayer::Start(ScriptedDialog& dialog, void* param) {
  PageRecord started;
  started.template_id = dialog.Template().id;
  pages_.push_back(std::move(started));
  const std::size_t record = pages_.size() - 1;
  const INT_PTR default_focus = dialog.Send({DialogEvent::InitDialog, 0, 0, param});
  if (default_focus != kFalse && !dialog.Ended()) dialog.MoveFocus(DefaultFocus(dialog));
  pages_[record].set_up = !dialog.Ended();
  pages_[record].at_start = dialog.Snapshot();
  return record;
}

void ScriptedPlayer::Finish(ScriptedDialog& dialog, std::size_t record, PageScript& script) {
  for (const auto& step : script.steps_) {
    Problem("dialog " + std::to_string(dialog.Template().id) + ": step \"" + step.name + "\" left over");
  }
  pages_[record].at_end = dialog.Snapshot();
  pages_[record].canvases = dialog.Canvases();
  dialog.Send({DialogEvent::Destroy});
  pages_[record].result = dialog.Result();
}

INT_PTR ScriptedPlayer::RunModal(Dialog*, const DialogTemplate& source, DialogProc proc, void* param) {
  const int template_id = source.id;
  ScriptedDialog dialog(*this, source, std::move(proc));
  PageScript script = TakeScript(template_id);
  const std::size_t record = Start(dialog, param);
  while (!dialog.Ended() && !script.steps_.empty()) {
    auto step = std::move(script.steps_.front());
    script.steps_.pop_front();
    step.run(dialog);
  }
  if (!dialog.Ended()) {
    // The user walks away: the page gets its close box, and if that does not end it, fails.
    Problem("dialog " + std::to_string(template_id) + " still open when its script ran out");
    dialog.Send({DialogEvent::Close});
    if (!dialog.Ended()) dialog.End(kDialogFailed);
  }
  Finish(dialog, record, script);
  return dialog.Result();
}

Dialog* ScriptedPlayer::CreateModeless(Dialog*, const DialogTemplate& source, DialogProc proc, void* param) {
  auto dialog = std::make_unique<ScriptedDialog>(*this, source, std::move(proc));
  PageScript script = TakeScript(source.id);
  const std::size_t record = Start(*dialog, param);
  modeless_.push_back({std::move(dialog), std::move(script), record});
  return modeless_.back().dialog.get();
}

void ScriptedPlayer::DestroyModeless(Dialog* dialog) {
  const auto found = std::find_if(modeless_.begin(), modeless_.end(),
                                  [&](const Open& open) { return open.dialog.get() == dialog; });
  if (found == modeless_.end()) return;
  Open open = std::move(*found);
  modeless_.erase(found);
  Finish(*open.dialog, open.record, open.script);
}

void ScriptedPlayer::PumpEvents() {
  // Each pump lets one pending user action through on every modeless window.
  for (std::size_t i = 0; i < modeless_.size(); ++i) {
    auto& steps = modeless_[i].script.steps_;
    if (steps.empty()) continue;
    auto step = std::move(steps.front());
    steps.pop_front();
    step.run(*modeless_[i].dialog);
  }
}

int ScriptedPlayer::ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                                   unsigned type) {
  message_boxes_.push_back({owner != nullptr ? owner->Template().id : 0, std::string(text),
                            std::string(caption), type});
  return kIdOk;
}

void ScriptedPlayer::SetWaitCursor(bool shown) { wait_cursor_ += shown ? 1 : -1; }

}  // namespace platform
