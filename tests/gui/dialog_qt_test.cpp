// The Qt backend offscreen: controls where their dialog units put them, the
// shared dialog rules played with real keys and clicks, nested modal pages,
// and the same page procedure the scripted player runs. Every page here is
// one of the small test templates.
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <span>

#include "platform/dialog/dialog_units.h"
#include "platform/dialog/qt/qt_backend.h"
#include "platform/dialog/qt/qt_page.h"
#include "tests/gui/gui_support.h"
#include "tests/support/dialog_rule_cases.h"
#include "tests/support/resource_module_scope.h"
#include "tests/support/sample_page.h"
#include "tests/support/test_templates.h"

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;
using platform::QtPage;
using namespace testing_support;

namespace {

// Types any characters, also those no key of the test keyboard carries.
void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QWidget* KeyTarget(QtPage& page) { return page.focusWidget() != nullptr ? page.focusWidget() : &page; }

platform::INT_PTR Ignore(Dialog&, const DialogMessage&) { return platform::kTrue; }

// One action of the rule table, with the input a user gives.
void Perform(QtPage& page, const RuleAction& action, std::vector<std::string>& mismatches) {
  QWidget* widget = Control(page, action.id);
  switch (action.kind) {
    case RuleAction::Kind::Click:
      QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
      break;
    case RuleAction::Kind::ProgramClick:
      page.Click(action.id);
      break;
    case RuleAction::Kind::Type:
      widget->setFocus(Qt::MouseFocusReason);
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
      if (action.text.empty()) QTest::keyClick(widget, Qt::Key_Delete);
      TypeText(widget, QString::fromStdString(action.text));
      break;
    case RuleAction::Kind::Focus:
      widget->setFocus(Qt::MouseFocusReason);
      break;
    case RuleAction::Kind::Enter:
      QTest::keyClick(KeyTarget(page), Qt::Key_Return);
      break;
    case RuleAction::Kind::Escape:
      QTest::keyClick(KeyTarget(page), Qt::Key_Escape);
      break;
    case RuleAction::Kind::Tab:
      QTest::keyClick(KeyTarget(page), Qt::Key_Tab);
      break;
    case RuleAction::Kind::ShiftTab:
      QTest::keyClick(KeyTarget(page), Qt::Key_Backtab, Qt::ShiftModifier);
      break;
    case RuleAction::Kind::ExpectFocus:
      if (std::string problem = FocusMismatch(page, action.id); !problem.empty())
        mismatches.push_back(problem);
      break;
  }
}

// A group box with a text and a button in it, and a button row at the foot.
constexpr int kTextGroup = 51;
constexpr int kLongText = 52;
constexpr int kBelowButton = 53;
constexpr platform::ControlTemplate kLongTextControls[] = {
    {kTextGroup, platform::ControlKind::GroupBox, "Group", 6, 4, 188, 60},
    {kLongText, platform::ControlKind::Text, "Short.", 12, 18, 176, 16},
    {kBelowButton, platform::ControlKind::PushButton, "&Below", 12, 42, 60, 14, platform::kWsTabStop},
    {kOk, platform::ControlKind::DefaultPushButton, "OK", 140, 70, 50, 14, platform::kWsTabStop},
};
constexpr platform::DialogTemplate kLongTextPage{9005, 200, 91, "Long texts", kTestPoints, kTestFace,
                                                 kLongTextControls};

bool Overlap(const QWidget* a, const QWidget* b) { return a->geometry().intersects(b->geometry()); }

// How many of a picture's pixels have the colour.
int PixelsOf(const QImage& picture, QColor colour) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == colour ? 1 : 0;
  return count;
}

QByteArray PngOfColour(QColor colour) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

class DialogQtTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsSitWhereTheirDialogUnitsPutThem_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(kTestTemplates); ++i) {
      QTest::newRow(kTestTemplates[i].title) << static_cast<int>(i);
    }
  }
  void controlsSitWhereTheirDialogUnitsPutThem() {
    QFETCH(int, index);
    const platform::DialogTemplate& source = kTestTemplates[index];
    Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, source, Ignore, nullptr);
    QVERIFY(dialog != nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    const platform::BaseUnits units = page.Units();
    QVERIFY(units.x > 0 && units.y > 0);
    const platform::Rect client = platform::DialogUnitsToPixels(0, 0, source.width, source.height, units);
    QCOMPARE(page.size(), QSize(client.Width(), client.Height()));
    for (const auto& control : source.controls) {
      if (control.id == platform::kNoId) continue;
      const platform::Rect expected =
          platform::DialogUnitsToPixels(control.x, control.y, control.width, control.height, units);
      const QRect actual = Control(page, control.id)->geometry();
      QCOMPARE(actual.topLeft(), QPoint(expected.left, expected.top));
      if (control.kind == platform::ControlKind::Icon) continue;  // shown at the icon's own size
      QCOMPARE(actual.width(), expected.Width());
      if (control.kind != platform::ControlKind::ComboBox) QCOMPARE(actual.height(), expected.Height());
    }
    platform::DestroyDialog(dialog);
  }

  // The rows the scripted player plays in its unit test, here with real input.
  void dialogRulesPlayAsOnTheScriptedPlayer_data() {
    QTest::addColumn<int>("row");
    const auto& cases = DialogRuleCases();
    for (std::size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << static_cast<int>(i);
  }
  void dialogRulesPlayAsOnTheScriptedPlayer() {
    QFETCH(int, row);
    const RuleCase& rule_case = DialogRuleCases()[static_cast<std::size_t>(row)];
    RecordingPage recorder{&rule_case, {}};
    std::vector<std::string> mismatches;
    WhenShown(rule_case.page->id, [&](QtPage& page) {
      for (const RuleAction& action : rule_case.actions) Perform(page, action, mismatches);
      for (std::string& problem : RuleMismatches(rule_case, page, recorder.commands))
        mismatches.push_back(problem);
      page.End(platform::kIdOk);
    });
    QCOMPARE(platform::DialogBoxIndirectParam(nullptr, *rule_case.page, std::ref(recorder), nullptr),
             INT_PTR{platform::kIdOk});
    std::string all;
    for (const std::string& problem : mismatches) all += problem + "; ";
    QVERIFY2(mismatches.empty(), all.c_str());
  }

  void mouseClicksPlayTheSameProcedureAsTheScriptedPlayer() {
    SamplePage sample;
    WhenShown(kChoicePage.id, [](QtPage& page) {
      QVERIFY(!Control(page, kOk)->isEnabled());
      QTest::mouseClick(Control(page, kFirstRadio), Qt::LeftButton, {}, QPoint(4, 4));
      QTest::mouseClick(Control(page, kThirdRadio), Qt::LeftButton, {}, QPoint(4, 4));
      QCOMPARE(page.GetCheck(kFirstRadio), platform::kUnchecked);
      QTest::mouseClick(Control(page, kOk), Qt::LeftButton);
    });
    QCOMPARE(RunSample(sample), INT_PTR{kThirdRadio});
    QCOMPARE(sample.commands, 3);
  }

  void altAcceleratorsClickAndEnterPressesTheDefaultButton() {
    SamplePage sample;
    WhenShown(kChoicePage.id, [](QtPage& page) {
      QTest::keyClick(&page, Qt::Key_S, Qt::AltModifier);  // "&Second"
      QTRY_COMPARE(page.GetCheck(kSecondRadio), platform::kChecked);
      QTRY_VERIFY(Control(page, kOk)->isEnabled());
      page.SetFocus(kSecondRadio);
      QTest::keyClick(page.focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(RunSample(sample), INT_PTR{kSecondRadio});
  }

  void altAcceleratorOfAButtonSendsItsCommand() {
    SamplePage sample;
    WhenShown(kChoicePage.id, [](QtPage& page) {
      QTest::mouseClick(Control(page, kFirstRadio), Qt::LeftButton, {}, QPoint(4, 4));
      QTest::keyClick(&page, Qt::Key_O, Qt::AltModifier);  // "&OK"
    });
    QCOMPARE(RunSample(sample), INT_PTR{kFirstRadio});
  }

  void arrowKeysMoveAndCheckWithinARadioGroupOnly() {
    std::vector<int> clicks;
    Dialog* dialog = platform::CreateDialogIndirectParam(
        nullptr, kChoicePage,
        [&clicks](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::InitDialog) page.SetCheck(kThirdRadio, platform::kChecked);
          if (message.event == DialogEvent::Command) clicks.push_back(message.id);
          return platform::kTrue;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.SetFocus(kThirdRadio);
    QTest::keyClick(page.focusWidget(), Qt::Key_Up);
    QCOMPARE(page.FocusedControl(), kSecondRadio);
    QCOMPARE(page.GetCheck(kSecondRadio), platform::kChecked);
    QCOMPARE(page.GetCheck(kThirdRadio), platform::kUnchecked);
    QCOMPARE(clicks, std::vector<int>{kSecondRadio});
    page.SetFocus(kThirdRadio);
    QTest::keyClick(page.focusWidget(), Qt::Key_Right);
    QVERIFY2(page.GetCheck(kFourthRadio) == platform::kUnchecked, "the next group is not entered");
    platform::DestroyDialog(dialog);
  }

  void closeBoxSendsTheCloseMessage() {
    int closes = 0;
    WhenShown(kMessagePage.id, [](QtPage& page) { page.close(); });
    const INT_PTR result = platform::DialogBoxIndirectParam(
        nullptr, kMessagePage,
        [&closes](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Close) {
            ++closes;
            page.End(platform::kIdOk);
          }
          return platform::kTrue;
        },
        nullptr);
    QCOMPARE(result, INT_PTR{platform::kIdOk});
    QCOMPARE(closes, 1);
  }

  void nestedModalPageReturnsItsResultToThePageBelow() {
    INT_PTR nested = 0;
    WhenShown(kChoicePage.id, [](QtPage& page) {
      WhenShown(kMessagePage.id,
                [](QtPage& upper) { QTest::mouseClick(Control(upper, kPlainButton), Qt::LeftButton); });
      QTest::mouseClick(Control(page, kSecondRadio), Qt::LeftButton, {}, QPoint(4, 4));
    });
    const INT_PTR result = platform::DialogBoxIndirectParam(
        nullptr, kChoicePage,
        [&nested](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command && message.id == kSecondRadio) {
            page.Show(platform::kDialogItself, false);
            nested = OpenNested(page);
            page.Show(platform::kDialogItself, true);
            // The lower page's own loop is still running after the upper one ended.
            QTimer::singleShot(0, [&page] { page.End(100); });
          }
          return platform::kTrue;
        },
        nullptr);
    QCOMPARE(nested, INT_PTR{kPlainButton});
    QCOMPARE(result, INT_PTR{100});
  }

  void paintingReachesAFrame() {
    Dialog* dialog = platform::CreateDialogIndirectParam(
        nullptr, kFieldPage,
        [](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Paint) {
            const platform::Size size = page.ClientSize(kPanel);
            page.FillRect(kPanel, {0, 0, size.width, size.height}, {0, 0, 255});
            platform::Image image(2, 2);
            for (int y = 0; y < 2; ++y)
              for (int x = 0; x < 2; ++x) image.Set(x, y, {255, 0, 0});
            page.DrawImage(kPanel, -1, -1, image);
          }
          return platform::kFalse;
        },
        nullptr);
    QVERIFY(dialog != nullptr);
    QWidget* panel = Control(*platform::AsQtPage(dialog), kPanel);
    const QImage picture = panel->grab().toImage();
    QCOMPARE(picture.pixelColor(0, 0), QColor(255, 0, 0));
    // The 2 x 2 picture drawn from -1 is clipped to its one visible pixel.
    QCOMPARE(picture.pixelColor(1, 1), QColor(0, 0, 255));
    QCOMPARE(picture.pixelColor(panel->width() / 2, panel->height() / 2), QColor(0, 0, 255));
    platform::DestroyDialog(dialog);
  }

  void iconsComeFromTheInstalledModule() {
    const QByteArray green = PngOfColour(Qt::green);
    const platform::IconResource icons[] = {
        {kTestIcon, std::span(reinterpret_cast<const unsigned char*>(green.constData()), green.size())}};
    const platform::ResourceModule module{kTestTemplates, {}, icons};
    for (const bool installed : {false, true}) {
      UseResourceModule scope(installed ? &module : nullptr);
      Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, kFieldPage, Ignore, nullptr);
      QtPage& page = *platform::AsQtPage(dialog);
      page.SetIcon(kOk, kTestIcon);
      const QPixmap shown = qobject_cast<QLabel*>(Control(page, kPicture))->pixmap();
      QCOMPARE(shown.isNull(), !installed);
      QCOMPARE(qobject_cast<QPushButton*>(Control(page, kOk))->icon().isNull(), !installed);
      if (installed) {
        QCOMPARE(shown.toImage().pixelColor(4, 4), QColor(Qt::green));
      }
      platform::DestroyDialog(dialog);
    }
  }

  void comboBoxesNotifyFocusAndKeepTheTemplatesEntry() {
    std::vector<int> codes;
    Dialog* dialog = platform::CreateDialogIndirectParam(
        nullptr, kFieldPage,
        [&codes](Dialog&, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command && message.id == kList) codes.push_back(message.code);
          return platform::kFalse;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QCOMPARE(page.ComboCount(kList), 1);
    QCOMPARE(page.ComboSelection(kList), -1);
    page.ComboReset(kList);
    for (const char* name : {"France", "Canada"}) page.ComboAdd(kList, name);
    auto* combo = qobject_cast<QComboBox*>(Control(page, kList));
    QCOMPARE(combo->itemText(0), QStringLiteral("Canada"));
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.SetFocus(kList);
    QTRY_COMPARE(codes.size(), std::size_t{1});
    QCOMPARE(codes[0], platform::kCbnSetFocus);
    platform::DestroyDialog(dialog);
  }

  void aListDroppedOpenOnFocusClosesWhenAnEntryIsChosen() {
    int focus_notifications = 0;
    Dialog* dialog = platform::CreateDialogIndirectParam(
        nullptr, kFieldPage,
        [&focus_notifications](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command && message.code == platform::kCbnSetFocus) {
            ++focus_notifications;
            page.ComboShowDropDown(message.id, true);
          }
          return platform::kFalse;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    for (const char* name : {"Canada", "France"}) page.ComboAdd(kList, name);
    auto* combo = qobject_cast<QComboBox*>(Control(page, kList));
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.SetFocus(kList);
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    QTest::qWait(50);
    QVERIFY(!combo->view()->isVisible());
    QCOMPARE(focus_notifications, 1);
    QCOMPARE(page.FocusedControl(), kList);
    platform::DestroyDialog(dialog);
  }

  // Tab in a dropped list keeps the entry it highlights, as the system does,
  // and moves on; the list drops below its box, not over the page above it.
  void tabInADroppedListKeepsTheHighlightedEntryAndMovesOn() {
    std::vector<int> changes;
    Dialog* dialog = platform::CreateDialogIndirectParam(
        nullptr, kFieldPage,
        [&changes](Dialog&, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command && message.code == platform::kCbnSelChange) {
            changes.push_back(message.id);
          }
          return platform::kFalse;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    for (const char* name : {"Canada", "France", "Germany"}) page.ComboAdd(kList, name);
    page.ComboSetSelection(kList, 1);
    auto* combo = qobject_cast<QComboBox*>(Control(page, kList));
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.SetFocus(kList);
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    QVERIFY(combo->view()->window()->geometry().top() >= combo->mapToGlobal(QPoint(0, combo->height())).y() - 1);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    const int highlighted = combo->view()->currentIndex().row();
    QVERIFY(highlighted != 1);
    QTest::keyClick(combo->view(), Qt::Key_Tab);
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(page.ComboSelection(kList), highlighted);
    QCOMPARE(changes, std::vector<int>{kList});
    QCOMPARE(page.FocusedControl(), kNotes);
    platform::DestroyDialog(dialog);
  }

  // A window stands centred over the window it belongs to, as its transient.
  void aWindowStandsCentredOverItsOwner() {
    Dialog* owner = platform::CreateDialogIndirectParam(nullptr, kFieldPage, Ignore, nullptr);
    QtPage& owner_page = *platform::AsQtPage(owner);
    owner_page.move(40, 30);
    QVERIFY(QTest::qWaitForWindowExposed(&owner_page));
    Dialog* status = platform::CreateDialogIndirectParam(owner, kMessagePage, Ignore, nullptr);
    QtPage& status_page = *platform::AsQtPage(status);
    QCOMPARE(status_page.parentWidget(), &owner_page);
    const QPoint status_centre = status_page.geometry().center();
    const QPoint owner_centre = owner_page.geometry().center();
    // Within the frame's width and the halving's rounding.
    QVERIFY2(qAbs(status_centre.x() - owner_centre.x()) <= 3 && qAbs(status_centre.y() - owner_centre.y()) <= 3,
             qPrintable(QStringLiteral("%1,%2 over %3,%4").arg(status_centre.x()).arg(status_centre.y())
                            .arg(owner_centre.x()).arg(owner_centre.y())));
    platform::DestroyDialog(status);
    platform::DestroyDialog(owner);
  }

  // A list narrower than its longest entry drops a list wide enough to show it whole (the
  // page style sizes its popup to the entries; the classic style cut them).
  void theDroppedListShowsItsWidestEntryWhole() {
    Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, kFieldPage, Ignore, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    const QString longest = QStringLiteral("Saint Helena, Ascension and Tristan da Cunha (United Kingdom)");
    for (const QString& name : {QStringLiteral("Canada"), longest, QStringLiteral("France")}) {
      page.ComboAdd(kList, name.toStdString());
    }
    auto* combo = qobject_cast<QComboBox*>(Control(page, kList));
    QVERIFY(combo->width() < combo->fontMetrics().horizontalAdvance(longest));
    QVERIFY(QTest::qWaitForWindowActive(&page));
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    QVERIFY(combo->view()->viewport()->width() >= combo->view()->fontMetrics().horizontalAdvance(longest));
    combo->hidePopup();
    platform::DestroyDialog(dialog);
  }

  void textsThatAreNoUtf8AreShownAndReadBackUnchanged() {
    // A settings or data file written in another code page: "Réunion" in Latin-1.
    const std::string latin1 = "R\xE9union";
    Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, kFieldPage, Ignore, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    page.SetText(platform::kDialogItself, "Registration for " + latin1);
    page.SetText(kNameEdit, latin1);
    page.SetText(kReadOnlyEdit, latin1);
    page.ComboAdd(kList, latin1);
    page.ComboSetSelection(kList, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.GetText(platform::kDialogItself, 256), "Registration for " + latin1);
    QCOMPARE(page.GetText(kNameEdit, 256), latin1);
    QCOMPARE(page.GetText(kReadOnlyEdit, 256), latin1);
    QCOMPARE(page.GetText(kList, 256), latin1);
    QCOMPARE(page.ComboItemText(kList, 1, 256), latin1);
    auto* name = qobject_cast<QLineEdit*>(Control(page, kNameEdit));
    QCOMPARE(name->text(), QStringLiteral("R\uFFFDunion"));
    // What the user changes is read as typed.
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("s"));
    QCOMPARE(page.GetText(kNameEdit, 256), std::string("R\xEF\xBF\xBDunions"));
    platform::DestroyDialog(dialog);
  }

  void aReadOnlyTextBoxShowsParagraphsAndReadsBackItsBytes() {
    // A paragraph wrapped at 74 columns, then a line of 10,000 bytes without a space.
    const std::string paragraph =
        "When you register Vexa Demo Editor we receive the details you enter in the\r\n"
        "registration wizard.\r\n\r\n";
    const std::string text = paragraph + std::string(10000, 'x');
    Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, kFieldPage, Ignore, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    page.SetText(kNotes, text);
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* notes = qobject_cast<QPlainTextEdit*>(Control(page, kNotes));
    QVERIFY(notes != nullptr);
    QCOMPARE(
        notes->toPlainText(),
        QString::fromStdString("When you register Vexa Demo Editor we receive the details you enter in the "
                               "registration wizard.\n\n" +
                               std::string(4096, 'x') + "\n" + std::string(4096, 'x') + "\n" +
                               std::string(10000 - 2 * 4096, 'x')));
    QCOMPARE(page.GetText(kNotes, text.size() + 1), text);
    platform::DestroyDialog(dialog);
  }

  void aByteLimitCutsWhatIsInsertedAtWholeCharacters() {
    Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, kFieldPage, Ignore, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    auto* name = qobject_cast<QLineEdit*>(Control(page, kNameEdit));
    page.SetTextLimit(kNameEdit, 6);
    TypeText(name, QString::fromUtf8("a\xC3\xA9"));               // 3 bytes
    name->insert(QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC"));  // a paste of 6 bytes: one 3-byte sign fits
    QCOMPARE(page.GetText(kNameEdit, 256), std::string("a\xC3\xA9\xE2\x82\xAC"));
    QTest::keyClicks(name, QStringLiteral("x"));  // full: refused
    QCOMPARE(page.GetText(kNameEdit, 256), std::string("a\xC3\xA9\xE2\x82\xAC"));
    QTest::keyClick(name, Qt::Key_Backspace);
    TypeText(name, QString::fromUtf8("\xC3\xA9x"));  // 2 of the 3 bytes of room, then 1
    QCOMPARE(page.GetText(kNameEdit, 256), std::string("a\xC3\xA9\xC3\xA9x"));
    // A longer text the page sets stays whole and can still be shortened.
    page.SetText(kNameEdit, "Llanfairpwllgwyngyll");
    QCOMPARE(page.GetText(kNameEdit, 256), std::string("Llanfairpwllgwyngyll"));
    name->end(false);
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(page.GetText(kNameEdit, 256), std::string("Llanfairpwllgwyngyl"));
    QTest::keyClicks(name, QStringLiteral("l"));
    QCOMPARE(page.GetText(kNameEdit, 256), std::string("Llanfairpwllgwyngyl"));
    // A digits-only edit keeps the digits of a paste.
    auto* digits = qobject_cast<QLineEdit*>(Control(page, kDigitsEdit));
    digits->insert(QStringLiteral("+49 (30) 12"));
    QCOMPARE(page.GetText(kDigitsEdit, 256), std::string("493012"));
    platform::DestroyDialog(dialog);
  }

  void statusWindowKeepsWorkingWhileACallBlocks() {
    bool stop = false;
    Dialog* status = platform::CreateDialogIndirectParam(
        nullptr, kStatusPage,
        [&stop](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command && message.id == kStopButton) {
            stop = true;
            page.Enable(kStopButton, false);
          }
          return platform::kTrue;
        },
        nullptr);
    QVERIFY(status != nullptr);
    QtPage& page = *platform::AsQtPage(status);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // A click waits in the queue while the "library" keeps the thread, and is seen
    // at the next point where it lets pending events through.
    QWidget* button = Control(page, kStopButton);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::postEvent(button, press.clone());
    QCoreApplication::postEvent(button, release.clone());
    int status_calls = 0;
    for (; status_calls < 100 && !stop; ++status_calls) {
      status->SetText(kStatusText, "Dialing " + std::to_string(status_calls));
      platform::PumpEvents();
    }
    QVERIFY(stop);
    QCOMPARE(status_calls, 1);
    QVERIFY(!page.IsEnabled(kStopButton));
    platform::DestroyDialog(status);
  }

  void messageBoxShowsTextCaptionAndOk() {
    struct Seen {
      QString text, caption;
      Qt::TextFormat format = Qt::AutoText;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      qsizetype buttons = 0;
    } seen;
    QTimer::singleShot(0, [&seen] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        seen = {box->text(), box->windowTitle(),
                box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->textFormat(), box->icon(),
                box->buttons().size()};
        box->button(QMessageBox::Ok)->click();
        return;
      }
    });
    QCOMPARE(platform::MessageBoxA(nullptr, "<Pro> Unable to hang up modem.", "Registration for Sample",
                                   platform::kMbOk | platform::kMbIconExclamation),
             platform::kIdOk);
    QCOMPARE(seen.text, QStringLiteral("<Pro> Unable to hang up modem."));
    QCOMPARE(seen.format, Qt::PlainText);  // shown as written, never as markup
    QCOMPARE(seen.caption, QStringLiteral("Registration for Sample"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, qsizetype{1});
  }

  void aGroupBoxAcceleratorMovesToTheNextControl() {
    Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, kChoicePage, Ignore, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QTest::keyClick(&page, Qt::Key_P, Qt::AltModifier);  // "O&ptions"
    QCOMPARE(page.FocusedControl(), kCheckBox);
    QCOMPARE(page.GetCheck(kCheckBox), platform::kUnchecked);
    platform::DestroyDialog(dialog);
  }

  void onlyALeftClickOnANotifyingStaticIsAClick() {
    std::vector<int> clicks;
    Dialog* dialog = platform::CreateDialogIndirectParam(
        nullptr, kFieldPage,
        [&clicks](Dialog&, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command) clicks.push_back(message.id);
          return platform::kTrue;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(Control(page, kLink), Qt::RightButton);
    QVERIFY(clicks.empty());
    page.Enable(kLink, false);
    QTest::mouseClick(Control(page, kLink), Qt::LeftButton);
    QVERIFY(clicks.empty());
    page.Enable(kLink, true);
    QTest::mouseClick(Control(page, kLink), Qt::LeftButton);
    QCOMPARE(clicks, std::vector<int>{kLink});
    platform::DestroyDialog(dialog);
  }

  // A text longer than its static gets the room it needs, the controls below
  // move out of its way, and a short text again puts everything back.
  void aLongTextIsNeverCutAndPushesWhatIsBelowIt() {
    Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, kLongTextPage, Ignore, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QWidget* text = Control(page, kLongText);
    QWidget* group = Control(page, kTextGroup);
    QWidget* below = Control(page, kBelowButton);
    QWidget* ok = Control(page, kOk);
    const QRect text_place = text->geometry();
    const QSize page_size = page.size();
    const QString long_text = QStringLiteral(
        "LlanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogochLlanfairpwllgwyngyll then words "
        "that wrap at their boundaries, more of them than the static has room for, and then some more.");
    page.SetText(kLongText, long_text.toStdString());
    const int line = QFontMetrics(text->font()).height();
    QCOMPARE(text->geometry().topLeft(), text_place.topLeft());
    QCOMPARE(text->width(), text_place.width());
    QVERIFY2(LinesOf(long_text, text->font(), text->width()) > 3, "the text needs more than its room");
    QVERIFY(text->height() >= LinesOf(long_text, text->font(), text->width()) * line);
    QVERIFY(below->y() >= text->geometry().bottom());
    QVERIFY(group->geometry().contains(text->geometry()) && group->geometry().contains(below->geometry()));
    QVERIFY(ok->y() > group->geometry().bottom());
    QVERIFY(page.height() > page_size.height());
    QVERIFY(page.rect().contains(ok->geometry()));
    for (QWidget* other : {below, ok}) QVERIFY(!Overlap(text, other));
    // A title longer than its box wraps, and the box's content moves below it.
    const QString long_title =
        QStringLiteral("A group's title that the product's files made longer than the box is wide");
    const int text_top = text->y();
    page.SetText(kTextGroup, long_title.toStdString());
    QVERIFY(LinesOf(long_title, group->font(), group->width()) >= 2);
    QVERIFY(text->y() >= text_top + (LinesOf(long_title, group->font(), group->width()) - 1) * line);
    page.SetText(kTextGroup, "Group");
    page.SetText(kLongText, "Short again.");
    QCOMPARE(text->geometry(), text_place);
    QCOMPARE(page.size(), page_size);
    platform::DestroyDialog(dialog);
  }

  // Enter presses the focused push button, else the default one: that button is the one marked.
  void theMarkedButtonIsTheOneEnterPresses() {
    Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, kFieldPage, Ignore, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto* ok = qobject_cast<QPushButton*>(Control(page, kOk));
    auto* back = qobject_cast<QPushButton*>(Control(page, kPlainButton));
    page.SetFocus(kNameEdit);
    QVERIFY(ok->isDefault() && !back->isDefault());
    const QColor highlight = page.palette().color(QPalette::Highlight);
    QVERIFY2(PixelsOf(ok->grab().toImage(), highlight) > ok->width(), "the default button is framed");
    QCOMPARE(PixelsOf(back->grab().toImage(), highlight), 0);
    page.SetFocus(kNotes);
    QTest::keyClick(page.focusWidget(), Qt::Key_Tab);  // the link
    QVERIFY(!back->isDefault() && !ok->isDefault());
    QTest::keyClick(page.focusWidget(), Qt::Key_Tab);
    QTest::keyClick(page.focusWidget(), Qt::Key_Tab);
    QCOMPARE(page.FocusedControl(), kPlainButton);
    QVERIFY(back->isDefault() && !ok->isDefault());
    page.SetFocus(kList);
    QVERIFY(ok->isDefault() && !back->isDefault());
    platform::DestroyDialog(dialog);
  }

  void aReadOnlyFieldHasThePagesBackground() {
    Dialog* dialog = platform::CreateDialogIndirectParam(nullptr, kFieldPage, Ignore, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    page.SetText(kReadOnlyEdit, "");
    const QImage read_only = Control(page, kReadOnlyEdit)->grab().toImage();
    const QImage editable = Control(page, kNameEdit)->grab().toImage();
    const QPoint inside(read_only.width() / 2, read_only.height() / 2);
    QCOMPARE(read_only.pixelColor(inside), page.palette().color(QPalette::Window));
    QCOMPARE(editable.pixelColor(inside), page.palette().color(QPalette::Base));
    QVERIFY(page.palette().color(QPalette::Window) != page.palette().color(QPalette::Base));
    platform::DestroyDialog(dialog);
  }

  void waitCursorNests() {
    platform::BeginWaitCursor();
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform::EndWaitCursor();
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::QtDialogBackend backend(argc, argv);
  DialogQtTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialog_qt_test.moc"
