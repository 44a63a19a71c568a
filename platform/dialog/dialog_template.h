// A dialog template as plain data: size, title, font and controls in dialog
// units, with the Win32 style bits each control was designed with. The
// backends build their windows from it; a resource module holds the program's.
#pragma once

#include <span>

namespace platform {

enum class ControlKind {
  PushButton,
  DefaultPushButton,
  AutoCheckBox,
  AutoRadioButton,
  GroupBox,
  Text,   // static text, left aligned, word wrapped
  Icon,   // static showing an icon resource
  Frame,  // static frame, no text (the side-bitmap panel)
  Edit,
  ComboBox,
};

// Win32 style bits, kept with their original values so that tests written
// against them (the side-bitmap panel's 0x0E mask) read the same here.
inline constexpr unsigned kWsGroup = 0x00020000;
inline constexpr unsigned kWsTabStop = 0x00010000;
inline constexpr unsigned kWsVScroll = 0x00200000;
inline constexpr unsigned kWsHScroll = 0x00100000;
inline constexpr unsigned kWsBorder = 0x00800000;
inline constexpr unsigned kSsIcon = 0x0003;
inline constexpr unsigned kSsBlackFrame = 0x0007;
inline constexpr unsigned kSsWhiteFrame = 0x0009;
inline constexpr unsigned kSsBitmap = 0x000E;
inline constexpr unsigned kSsNoPrefix = 0x0080;
inline constexpr unsigned kSsNotify = 0x0100;
inline constexpr unsigned kSsCenterImage = 0x0200;
inline constexpr unsigned kEsMultiLine = 0x0004;
inline constexpr unsigned kEsAutoVScroll = 0x0040;
inline constexpr unsigned kEsAutoHScroll = 0x0080;
inline constexpr unsigned kEsReadOnly = 0x0800;
inline constexpr unsigned kEsNumber = 0x2000;
inline constexpr unsigned kCbsDropDownList = 0x0003;
inline constexpr unsigned kCbsSort = 0x0100;
inline constexpr unsigned kBsMultiLine = 0x2000;

// Initial state bits of a control.
inline constexpr unsigned kHidden = 0x1;
inline constexpr unsigned kDisabled = 0x2;

// Id of controls that are never addressed (the resource compiler's IDC_STATIC).
inline constexpr int kNoId = -1;

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;  // a drop-down list's initial entry when not empty
  int x, y, width, height;  // dialog units
  unsigned style = 0;
  unsigned state = 0;
  int icon = 0;             // icon resource of an Icon control
};

struct DialogTemplate {
  int id;
  int width, height;  // dialog units
  const char* title;
  int font_points;
  const char* font_face;
  std::span<const ControlTemplate> controls;  // in tab order
  bool modeless = false;
};

// Null for kNoId and for an id the template lacks.
[[nodiscard]] const ControlTemplate* FindControl(const DialogTemplate& dialog, int control_id);

}  // namespace platform
