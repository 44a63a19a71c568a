#include "platform/dialog/dialog_rules.h"

#include "platform/base/fixed_text.h"

namespace platform {

namespace {

bool Usable(const Dialog& page, int id) {
  return page.HasControl(id) && page.IsVisible(id) && page.IsEnabled(id);
}

// Bytes of the UTF-8 character at the start of `text`: its lead byte and the
// continuation bytes that follow it; a stray byte counts alone.
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t need = lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t length = 1;
  while (length < need && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

// The checked button of the radio group of `id` when it can take the focus, else 0.
int CheckedUsableRadio(const Dialog& page, int id) {
  for (int member : RadioGroup(page.Template(), id)) {
    if (page.GetCheck(member) == kChecked && Usable(page, member)) return member;
  }
  return 0;
}

bool IsTabStop(const Dialog& page, const ControlTemplate& control) {
  if (control.id == kNoId || !TakesFocus(control.kind) || !Usable(page, control.id)) return false;
  if (control.kind == ControlKind::AutoRadioButton) {
    // The system moves a group's tab stop to the button that is checked.
    const int checked = CheckedUsableRadio(page, control.id);
    if (checked != 0) return checked == control.id;
  }
  return (control.style & kWsTabStop) != 0;
}

}  // namespace

std::size_t EditLimit(std::size_t requested) { return requested == 0 ? kDefaultEditLimit : requested; }

bool IsPushButton(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton;
}

bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
    case ControlKind::Edit:
    case ControlKind::ComboBox:
      return true;
    case ControlKind::GroupBox:
    case ControlKind::Text:
    case ControlKind::Icon:
    case ControlKind::Frame:
      return false;
  }
  return false;
}

std::vector<int> RadioGroup(const DialogTemplate& dialog, int id) {
  if (id == kNoId) return {};
  std::vector<int> group;
  bool found = false;
  for (const ControlTemplate& control : dialog.controls) {
    if ((control.style & kWsGroup) != 0) {
      if (found) break;
      group.clear();
    }
    if (control.kind == ControlKind::AutoRadioButton && control.id != kNoId) group.push_back(control.id);
    if (control.id == id && control.kind == ControlKind::AutoRadioButton) found = true;
  }
  return found ? group : std::vector<int>{};
}

int EnterButton(const Dialog& page) {
  const DialogTemplate& source = page.Template();
  const ControlTemplate* focused = FindControl(source, page.FocusedControl());
  if (focused != nullptr && IsPushButton(focused->kind)) return focused->id;
  for (const ControlTemplate& control : source.controls) {
    if (control.kind == ControlKind::DefaultPushButton && control.id != kNoId) return control.id;
  }
  return 0;
}

std::optional<DialogMessage> EnterMessage(const Dialog& page) {
  const int button = EnterButton(page);
  if (button == 0) return DialogMessage{DialogEvent::Command, kIdOk, kBnClicked};
  if (!page.IsEnabled(button)) return std::nullopt;
  return DialogMessage{DialogEvent::Command, button, kBnClicked};
}

DialogMessage EscapeMessage() { return {DialogEvent::Command, kIdCancel, kBnClicked}; }

std::optional<DialogMessage> ApplyClick(Dialog& page, int id) {
  const ControlTemplate* control = FindControl(page.Template(), id);
  if (control == nullptr || !Usable(page, id)) return std::nullopt;
  switch (control->kind) {
    case ControlKind::AutoCheckBox:
      page.SetCheck(id, page.GetCheck(id) == kChecked ? kUnchecked : kChecked);
      return DialogMessage{DialogEvent::Command, id, kBnClicked};
    case ControlKind::AutoRadioButton:
      for (int member : RadioGroup(page.Template(), id)) {
        if (member != id) page.SetCheck(member, kUnchecked);
      }
      page.SetCheck(id, kChecked);
      return DialogMessage{DialogEvent::Command, id, kBnClicked};
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
      return DialogMessage{DialogEvent::Command, id, kBnClicked};
    case ControlKind::Text:
      if ((control->style & kSsNotify) == 0) return std::nullopt;  // a plain static ignores clicks
      return DialogMessage{DialogEvent::Command, id, kStnClicked};
    case ControlKind::GroupBox:
    case ControlKind::Icon:
    case ControlKind::Frame:
    case ControlKind::Edit:
    case ControlKind::ComboBox:
      return std::nullopt;
  }
  return std::nullopt;
}

int NextTabStop(const Dialog& page, int from, TabDirection direction) {
  const auto& controls = page.Template().controls;
  const std::size_t count = controls.size();
  std::optional<std::size_t> start;
  for (std::size_t i = 0; i < count && from != 0; ++i) {
    if (controls[i].id == from) start = i;
  }
  for (std::size_t step = 1; step <= count; ++step) {
    std::size_t index = 0;
    if (direction == TabDirection::Forward) {
      index = start ? (*start + step) % count : step - 1;
    } else {
      index = start ? (*start + count - step) % count : count - step;
    }
    if (IsTabStop(page, controls[index])) return controls[index].id;
  }
  return 0;
}

int DefaultFocus(const Dialog& page) { return NextTabStop(page, 0, TabDirection::Forward); }

std::optional<std::size_t> LabelOf(const DialogTemplate& dialog, std::size_t index) {
  const auto& controls = dialog.controls;
  if (index >= controls.size() || !TakesFocus(controls[index].kind)) return std::nullopt;
  for (std::size_t step = 1; step < controls.size(); ++step) {
    const std::size_t before = (index + controls.size() - step) % controls.size();
    const ControlKind kind = controls[before].kind;
    if (kind == ControlKind::Text || kind == ControlKind::GroupBox) return before;
    if (TakesFocus(kind)) return std::nullopt;
  }
  return std::nullopt;
}

std::string AccessibleText(std::string_view text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    name.push_back(text[i] == '\t' || text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  return name;
}

std::string EditInsertion(unsigned style, std::size_t limit, std::size_t kept, std::string_view inserted) {
  std::string taken;
  for (char c : inserted) {
    if ((style & kEsNumber) != 0 && (c < '0' || c > '9')) continue;
    taken.push_back(c);
  }
  if (kept >= limit) return {};
  taken.resize(Utf8CutLength(taken, limit - kept));
  return taken;
}

std::vector<std::string_view> TypedKeys(std::string_view text) {
  std::vector<std::string_view> keys;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text.substr(at));
    keys.push_back(text.substr(at, length));
    at += length;
  }
  return keys;
}

}  // namespace platform
