#include "tests/gui/gui_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

namespace testing_support {

using platform::ControlKind;
using platform::QtPage;

namespace {

QString WithoutMarks(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown.append(text[i]);
  }
  return shown;
}

bool AcceleratorKeyOf(const platform::ControlTemplate& control) {
  const std::string_view text = control.text;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&') {
      if (text[i + 1] != '&') return true;
      ++i;
    }
  }
  return false;
}

std::string Describe(const platform::ControlTemplate& control) {
  return std::to_string(control.id) + " \"" + std::string(control.text).substr(0, 30) + "\"";
}

std::string Place(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) +
         "x" + std::to_string(rect.height());
}

}  // namespace

QtPage* OpenPage(int template_id) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->objectName() == QStringLiteral("dialog_%1").arg(template_id)) {
      return dynamic_cast<QtPage*>(widget);
    }
  }
  return nullptr;
}

void WhenShown(int template_id, std::function<void(QtPage&)> act) {
  QTimer::singleShot(0, [template_id, act = std::move(act)] {
    QtPage* page = nullptr;
    QTRY_VERIFY((page = OpenPage(template_id)) != nullptr);
    // A failed check must not leave the page's loop running for ever.
    QTimer::singleShot(10000, page, [page] { page->End(-99); });
    QVERIFY(QTest::qWaitForWindowActive(page));
    act(*page);
  });
}

QWidget* Control(QtPage& page, int id) {
  return page.findChild<QWidget*>(QStringLiteral("control_%1").arg(id));
}

int LinesOf(const QString& text, const QFont& font, int width) {
  QTextDocument document;
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  QTextOption option = document.defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document.setDefaultTextOption(option);
  document.setPlainText(text);
  document.setTextWidth(width);
  (void)document.size();
  int lines = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    lines += block.layout()->lineCount();
  return lines;
}

std::vector<std::string> LayoutProblems(QtPage& page) {
  struct Shown {
    const platform::ControlTemplate* source;
    QWidget* widget;
  };
  std::vector<Shown> shown;
  const auto& controls = page.Template().controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QWidget* widget = page.WidgetAt(i);
    if (widget != nullptr && widget->isVisibleTo(&page)) shown.push_back({&controls[i], widget});
  }
  std::vector<std::string> problems;
  for (const Shown& item : shown) {
    const QRect place = item.widget->geometry();
    const std::string name = Describe(*item.source) + " at " + Place(place);
    if (!page.rect().contains(place)) problems.push_back(name + " is outside the page");
    const QFontMetrics metrics(item.widget->font());
    switch (item.source->kind) {
      case ControlKind::Text: {
        const auto* label = qobject_cast<QLabel*>(item.widget);
        // A label that shows its accelerator holds the "&"; the others hold what they show.
        const QString text = AcceleratorKeyOf(*item.source) ? WithoutMarks(label->text()) : label->text();
        if (text.isEmpty()) break;
        const int lines = LinesOf(text, label->font(), label->width());
        if (lines * metrics.height() > label->height()) {
          problems.push_back(name + " needs " + std::to_string(lines) + " lines");
        }
        break;
      }
      case ControlKind::GroupBox: {
        const auto* group = qobject_cast<QGroupBox*>(item.widget);
        const QString title = WithoutMarks(group->title());
        if (title.isEmpty()) break;
        const int title_bottom =
            place.top() + LinesOf(title, group->font(), group->width()) * metrics.height();
        for (const Shown& inside : shown) {
          if (inside.widget != item.widget && place.contains(inside.widget->geometry()) &&
              inside.widget->y() < title_bottom) {
            problems.push_back(name + ": its title covers " + Describe(*inside.source));
          }
        }
        break;
      }
      case ControlKind::AutoCheckBox:
      case ControlKind::AutoRadioButton: {
        // The room beside the box or circle.
        QStyleOptionButton option;
        option.initFrom(item.widget);
        option.text = qobject_cast<QAbstractButton*>(item.widget)->text();
        const bool box = item.source->kind == ControlKind::AutoCheckBox;
        const QRect room = item.widget->style()->subElementRect(
            box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, item.widget);
        if (metrics.horizontalAdvance(WithoutMarks(option.text)) > room.width()) {
          problems.push_back(name + ": its text runs past it");
        }
        break;
      }
      case ControlKind::PushButton:
      case ControlKind::DefaultPushButton: {
        const QString text = WithoutMarks(qobject_cast<QAbstractButton*>(item.widget)->text());
        const int margin = item.widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, item.widget);
        if (metrics.horizontalAdvance(text) + 2 * margin > place.width()) {
          problems.push_back(name + ": its text runs past it");
        }
        break;
      }
      default:
        break;
    }
  }
  for (std::size_t a = 0; a < shown.size(); ++a) {
    for (std::size_t b = a + 1; b < shown.size(); ++b) {
      const QRect first = shown[a].widget->geometry();
      const QRect second = shown[b].widget->geometry();
      if (!first.intersects(second)) continue;
      const bool holds = (shown[a].source->kind == ControlKind::GroupBox && first.contains(second)) ||
                         (shown[b].source->kind == ControlKind::GroupBox && second.contains(first));
      if (!holds) {
        problems.push_back(Describe(*shown[a].source) + " at " + Place(first) + " covers " +
                           Describe(*shown[b].source) + " at " + Place(second));
      }
    }
  }
  return problems;
}

}  // namespace testing_support
