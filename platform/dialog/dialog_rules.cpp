#include "platform/dialog/dialog_rules.h"

#include <algorithm>
#include <cstdlib>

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

// The usable button of the radio group of `id` that the page shows first: the
// topmost, then the leftmost; 0 when none can take the focus.
int FirstShownRadio(const Dialog& page, int id) {
  const ControlTemplate* first = nullptr;
  for (int member : RadioGroup(page.Template(), id)) {
    const ControlTemplate* button = FindControl(page.Template(), member);
    if (button == nullptr || !Usable(page, member)) continue;
    if (first == nullptr || button->y < first->y || (button->y == first->y && button->x < first->x)) first = button;
  }
  return first != nullptr ? first->id : 0;
}

bool IsTabStop(const Dialog& page, const ControlTemplate& control) {
  if (control.id == kNoId || !TakesFocus(control) || !Usable(page, control.id)) return false;
  if (control.kind == ControlKind::AutoRadioButton && !RadioGroup(page.Template(), control.id).empty()) {
    // The system moves a group's tab stop to the button that is checked.
    const int checked = CheckedUsableRadio(page, control.id);
    return (checked != 0 ? checked : FirstShownRadio(page, control.id)) == control.id;
  }
  return IsLink(control) || (control.style & kWsTabStop) != 0;
}

// A control's box in dialog units; a drop-down list's template height counts
// its dropped list, the closed box is one line high.
struct Box {
  int left, top, right, bottom;
};
constexpr int kClosedListHeight = 12;
// How far apart, in dialog units, two edges may lie and still line up.
constexpr int kAlignment = 2;

Box BoxOf(const ControlTemplate& control) {
  const int height = control.kind == ControlKind::ComboBox ? std::min(control.height, kClosedListHeight)
                                                           : control.height;
  return {control.x, control.y, control.x + control.width, control.y + height};
}

bool IsLabelText(const ControlTemplate& control, const std::string& text) {
  return control.kind == ControlKind::Text && !IsLink(control) && !AccessibleText(text).empty();
}

// The nearest static to the left of `box` whose lines hold the box's middle.
std::optional<std::size_t> RowLabel(const DialogTemplate& dialog, const Box& box,
                                    const std::vector<std::string>& texts) {
  const int middle = (box.top + box.bottom) / 2;
  std::optional<std::size_t> found;
  int nearest = 0;
  for (std::size_t i = 0; i < dialog.controls.size() && i < texts.size(); ++i) {
    if (!IsLabelText(dialog.controls[i], texts[i])) continue;
    const Box label = BoxOf(dialog.controls[i]);
    if (label.top > middle || label.bottom < middle || label.right > box.left + kAlignment) continue;
    if (!found || label.right > nearest) {
      found = i;
      nearest = label.right;
    }
  }
  return found;
}

// The nearest static above `box` that starts where it starts.
std::optional<std::size_t> ColumnHeading(const DialogTemplate& dialog, const Box& box,
                                         const std::vector<std::string>& texts) {
  std::optional<std::size_t> found;
  int nearest = 0;
  for (std::size_t i = 0; i < dialog.controls.size() && i < texts.size(); ++i) {
    if (!IsLabelText(dialog.controls[i], texts[i])) continue;
    const Box label = BoxOf(dialog.controls[i]);
    if (std::abs(label.left - box.left) > kAlignment || label.bottom > box.top + kAlignment) continue;
    if (!found || label.bottom > nearest) {
      found = i;
      nearest = label.bottom;
    }
  }
  return found;
}

// Another control that takes the focus reads as `name` too (two "Email" boxes).
bool SharesItsText(const DialogTemplate& dialog, std::size_t index, const std::string& name,
                   const std::vector<std::string>& texts) {
  for (std::size_t i = 0; i < dialog.controls.size() && i < texts.size(); ++i) {
    if (i != index && TakesFocus(dialog.controls[i]) && AccessibleText(texts[i]) == name) return true;
  }
  return false;
}

// The innermost group box that holds `box`, with a title.
std::optional<std::size_t> GroupAround(const DialogTemplate& dialog, const Box& box,
                                       const std::vector<std::string>& texts) {
  std::optional<std::size_t> found;
  long smallest = 0;
  for (std::size_t i = 0; i < dialog.controls.size() && i < texts.size(); ++i) {
    const ControlTemplate& group = dialog.controls[i];
    if (group.kind != ControlKind::GroupBox || AccessibleText(texts[i]).empty()) continue;
    const Box frame = BoxOf(group);
    if (box.left < frame.left || box.top < frame.top || box.right > frame.right || box.bottom > frame.bottom) continue;
    const long area = static_cast<long>(group.width) * group.height;
    if (!found || area < smallest) {
      found = i;
      smallest = area;
    }
  }
  return found;
}

const char* KindWord(ControlKind kind) {
  switch (kind) {
    case ControlKind::ComboBox:
      return "list";
    case ControlKind::Edit:
      return "field";
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
      return "button";
    case ControlKind::AutoCheckBox:
      return "check box";
    case ControlKind::AutoRadioButton:
      return "choice";
    case ControlKind::GroupBox:
    case ControlKind::Text:
    case ControlKind::Icon:
    case ControlKind::Frame:
      return "control";
  }
  return "control";
}

}  // namespace

std::size_t EditLimit(std::size_t requested) { return requested == 0 ? kDefaultEditLimit : requested; }

bool IsPushButton(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton;
}

bool IsLink(const ControlTemplate& control) {
  return control.kind == ControlKind::Text && (control.style & kSsNotify) != 0;
}

bool TakesFocus(const ControlTemplate& control) { return TakesFocus(control.kind) || IsLink(control); }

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
  if (focused != nullptr && IsLink(*focused)) return 0;
  for (const ControlTemplate& control : source.controls) {
    if (control.kind == ControlKind::DefaultPushButton && control.id != kNoId) return control.id;
  }
  return 0;
}

std::optional<DialogMessage> EnterMessage(const Dialog& page) {
  if (auto link = SpaceMessage(page)) return link;
  const int button = EnterButton(page);
  if (button == 0) return DialogMessage{DialogEvent::Command, kIdOk, kBnClicked};
  if (!page.IsEnabled(button)) return std::nullopt;
  return DialogMessage{DialogEvent::Command, button, kBnClicked};
}

std::optional<DialogMessage> SpaceMessage(const Dialog& page) {
  const int focused = page.FocusedControl();
  const ControlTemplate* control = FindControl(page.Template(), focused);
  if (control == nullptr || !IsLink(*control) || !Usable(page, focused)) return std::nullopt;
  return DialogMessage{DialogEvent::Command, focused, kStnClicked};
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

std::string AccessibleName(const DialogTemplate& dialog, std::size_t index, const std::vector<std::string>& texts) {
  if (index >= dialog.controls.size() || index >= texts.size()) return {};
  const ControlTemplate& control = dialog.controls[index];
  if (control.kind != ControlKind::Edit && control.kind != ControlKind::ComboBox) {
    std::string name = AccessibleText(texts[index]);
    if (!TakesFocus(control) || !SharesItsText(dialog, index, name, texts)) return name;
    const auto group = GroupAround(dialog, BoxOf(control), texts);
    return group ? AccessibleText(texts[*group]) + ", " + name : name;
  }
  const Box box = BoxOf(control);
  std::vector<std::string> parts;
  for (const auto label : {RowLabel(dialog, box, texts), ColumnHeading(dialog, box, texts)}) {
    if (!label) continue;
    std::string part = AccessibleText(texts[*label]);
    if (parts.empty() || parts.front() != part) parts.push_back(std::move(part));
  }
  if (parts.empty()) {
    if (const auto label = LabelOf(dialog, index)) {
      std::string name = AccessibleText(texts[*label]);
      if (!name.empty()) return name;
    }
    return std::string(KindWord(control.kind)) + " " + std::to_string(control.id);
  }
  return parts.size() == 1 ? parts.front() : parts.front() + ", " + parts.back();
}

std::optional<char32_t> MnemonicOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i + 1);
    const std::size_t length = CharacterLength(rest);
    char32_t letter = static_cast<unsigned char>(rest[0]);
    if (length > 1) {
      letter &= 0xFFu >> (length + 1);
      for (std::size_t k = 1; k < length; ++k) letter = (letter << 6) | (static_cast<unsigned char>(rest[k]) & 0x3F);
    }
    if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    return letter;
  }
  return std::nullopt;
}

int MnemonicControl(const Dialog& page, char32_t letter) {
  const auto& controls = page.Template().controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlTemplate& control = controls[i];
    if (control.kind == ControlKind::Text && (control.style & kSsNoPrefix) != 0) continue;
    const std::string text = control.id != kNoId ? page.GetText(control.id, 4096) : std::string(control.text);
    if (MnemonicOf(text) != letter) continue;
    if (control.id != kNoId && !Usable(page, control.id)) continue;
    if (TakesFocus(control)) return control.id;
    // A label or group box: the next control that takes the focus.
    for (std::size_t step = 1; step < controls.size(); ++step) {
      const ControlTemplate& next = controls[(i + step) % controls.size()];
      if (TakesFocus(next)) return next.id != kNoId && Usable(page, next.id) ? next.id : 0;
    }
  }
  return 0;
}

std::optional<DialogMessage> TakeHighlightedEntry(Dialog& page, int id, int highlighted) {
  if (highlighted < 0 || highlighted >= page.ComboCount(id) || highlighted == page.ComboSelection(id)) {
    return std::nullopt;
  }
  page.ComboSetSelection(id, highlighted);
  return DialogMessage{DialogEvent::Command, id, kCbnSelChange};
}

Rect CentredPlace(const Rect& owner, Size size, const Rect& screen) {
  int left = owner.left + (owner.Width() - size.width) / 2;
  int top = owner.top + (owner.Height() - size.height) / 2;
  left = std::max(std::min(left, screen.right - size.width), screen.left);
  top = std::max(std::min(top, screen.bottom - size.height), screen.top);
  return {left, top, left + size.width, top + size.height};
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
