#include "platform/dialog/qt/qt_style.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace platform {

namespace {

// Fusion marks the default button with a faint outline only; Enter presses
// it, so it carries a frame in the highlight colour, as the desktops do.
class PageStyle : public QProxyStyle {
 public:
  PageStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameFocusRect) {
      // Fusion's mark is faint and shows only after Tab; a keyboard user looks
      // for it on every control that has the focus, also after Alt and a letter.
      DrawFocusMark(option->rect.adjusted(0, 0, -1, -1), *option, *painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_PanelButtonCommand) return;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button == nullptr || (option->state & State_Enabled) == 0) return;
    if ((button->features & QStyleOptionButton::DefaultButton) != 0) {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
      painter->setBrush(Qt::NoBrush);
      painter->drawRoundedRect(QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
      painter->restore();
    }
    // The button with the focus carries the mark inside its face, apart from
    // the default button's frame.
    if ((option->state & State_HasFocus) != 0) DrawFocusMark(option->rect.adjusted(4, 4, -5, -5), *option, *painter);
  }

 private:
  static void DrawFocusMark(const QRect& rect, const QStyleOption& option, QPainter& painter) {
    painter.save();
    QPen pen(option.palette.color(QPalette::Highlight), 1, Qt::DashLine);
    pen.setDashPattern({2, 2});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
  }

 public:

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    // A list drops below its box (above it only where the screen has no room
    // below), not laid over the box with the chosen entry where the box is.
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

void InstallPageStyle() {
  auto* style = new PageStyle;
  QApplication::setStyle(style);
  // The pages' colours (the dark blue link, the white side panel) are made for a light palette.
  const QPalette palette = style->standardPalette();
  QApplication::setPalette(palette);
  // A desktop's platform theme gives some kinds of widget palettes of their
  // own (a message box's text white, say); every window here has the one above.
  for (const char* kind : {"QMessageBox", "QMessageBoxLabel", "QLabel", "QAbstractButton", "QCheckBox",
                           "QRadioButton", "QGroupBox", "QLineEdit", "QTextEdit", "QTextControl", "QComboBox",
                           "QAbstractItemView", "QHeaderView"}) {
    QApplication::setPalette(palette, kind);
  }
}

QFont DialogFont(int points) {
  QFont font(QStringLiteral("Sans Serif"), points);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace platform
