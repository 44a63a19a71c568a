// The Qt backend offscreen: controls where their dialog units put them, the
// keyboard as on the system's dialogs, nested modal pages, and the same page
// procedure the scripted player runs.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "platform/dialog/dialog_units.h"
#include "platform/dialog/qt/qt_backend.h"
#include "platform/dialog/qt/qt_page.h"
#include "resources/control_ids.h"
#include "resources/dialog_template.h"
#include "tests/support/sample_page.h"

using platform::Dialog;
using platform::DialogEvent;
using platform::DialogMessage;
using platform::INT_PTR;
using platform::QtPage;

namespace {

// The top-level page of a template that is open now.
QtPage* OpenPage(int template_id) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->objectName() == QStringLiteral("dialog_%1").arg(template_id)) {
      return dynamic_cast<QtPage*>(widget);
    }
  }
  return nullptr;
}

// Runs `act` on the page once it is shown and active, while the page's own loop runs.
void WhenShown(int template_id, std::function<void(QtPage&)> act) {
  QTimer::singleShot(0, [template_id, act = std::move(act)] {
    QtPage* page = OpenPage(template_id);
    if (page == nullptr) {
      QFAIL("page not open");
      return;
    }
    // A failed check must not leave the page's loop running for ever.
    QTimer::singleShot(10000, page, [page] { page->End(-99); });
    QVERIFY(QTest::qWaitForWindowActive(page));
    act(*page);
  });
}

// Types any characters, also those no key of the test keyboard carries.
void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QWidget* Control(QtPage& page, int id) { return page.findChild<QWidget*>(QStringLiteral("control_%1").arg(id)); }

INT_PTR RunSample(testing_support::SamplePage& sample) {
  return platform::DialogBoxParam(nullptr, resources::kDialogWelcome, std::ref(sample), nullptr);
}

}  // namespace

class DialogQtTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsSitWhereTheirDialogUnitsPutThem_data() {
    QTest::addColumn<int>("template_id");
    for (int id : {resources::kDialogWelcome, resources::kDialogLocation, resources::kDialogFormUsa,
                   resources::kDialogMethod, resources::kDialogAllFieldsRequired}) {
      QTest::newRow(std::to_string(id).c_str()) << id;
    }
  }
  void controlsSitWhereTheirDialogUnitsPutThem() {
    QFETCH(int, template_id);
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, template_id, [](Dialog&, const DialogMessage&) { return INT_PTR{1}; }, nullptr);
    QVERIFY(dialog != nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    const platform::BaseUnits units = page.Units();
    QVERIFY(units.x > 0 && units.y > 0);
    const auto& source = page.Template();
    const platform::Rect client = platform::DialogUnitsToPixels(0, 0, source.width, source.height, units);
    QCOMPARE(page.size(), QSize(client.Width(), client.Height()));
    for (const auto& control : source.controls) {
      if (control.id == resources::kNoId) continue;
      const platform::Rect expected =
          platform::DialogUnitsToPixels(control.x, control.y, control.width, control.height, units);
      const QRect actual = Control(page, control.id)->geometry();
      QCOMPARE(actual.topLeft(), QPoint(expected.left, expected.top));
      if (control.kind == resources::ControlKind::Icon) continue;  // shown at the icon's own size
      QCOMPARE(actual.width(), expected.Width());
      if (control.kind != resources::ControlKind::ComboBox) QCOMPARE(actual.height(), expected.Height());
    }
    platform::DestroyDialog(dialog);
  }

  void mouseClicksPlayTheSameProcedureAsTheScriptedPlayer() {
    testing_support::SamplePage sample;
    WhenShown(resources::kDialogWelcome, [](QtPage& page) {
      QVERIFY(!Control(page, resources::kIdOk)->isEnabled());
      QTest::mouseClick(Control(page, resources::kAge12OrYounger), Qt::LeftButton);
      QTest::mouseClick(Control(page, resources::kAgeAdultForChild), Qt::LeftButton);
      QCOMPARE(page.GetCheck(resources::kAge12OrYounger), platform::kUnchecked);
      QTest::mouseClick(Control(page, resources::kIdOk), Qt::LeftButton);
    });
    QCOMPARE(RunSample(sample), INT_PTR{resources::kAgeAdultForChild});
    QCOMPARE(sample.commands, 3);
  }

  void altAcceleratorsClickAndEnterPressesTheDefaultButton() {
    testing_support::SamplePage sample;
    WhenShown(resources::kDialogWelcome, [](QtPage& page) {
      QTest::keyClick(&page, Qt::Key_3, Qt::AltModifier);  // "1&3 years of age or older"
      QTRY_COMPARE(page.GetCheck(resources::kAge13OrOlder), platform::kChecked);
      QTRY_VERIFY(Control(page, resources::kIdOk)->isEnabled());
      page.SetFocus(resources::kAge13OrOlder);
      QTest::keyClick(page.focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(RunSample(sample), INT_PTR{resources::kAge13OrOlder});
  }

  void altAcceleratorOfAButtonSendsItsCommand() {
    testing_support::SamplePage sample;
    WhenShown(resources::kDialogWelcome, [](QtPage& page) {
      QTest::mouseClick(Control(page, resources::kAge12OrYounger), Qt::LeftButton);
      QTest::keyClick(&page, Qt::Key_N, Qt::AltModifier);  // "&Next >"
    });
    QCOMPARE(RunSample(sample), INT_PTR{resources::kAge12OrYounger});
  }

  void enterOnADisabledDefaultButtonDoesNothing() {
    testing_support::SamplePage sample;
    WhenShown(resources::kDialogWelcome, [&sample](QtPage& page) {
      QTest::keyClick(&page, Qt::Key_Return);
      QCOMPARE(sample.commands, 0);
      QVERIFY(!page.Ended());
      page.close();
    });
    QCOMPARE(RunSample(sample), INT_PTR{2});
  }

  void escapeGivesIdCancelThoughThePageHasNoButtonTwo() {
    testing_support::SamplePage sample;
    WhenShown(resources::kDialogWelcome, [](QtPage& page) {
      QVERIFY(!page.HasControl(resources::kIdCancel));
      QTest::keyClick(page.focusWidget() != nullptr ? page.focusWidget() : &page, Qt::Key_Escape);
    });
    QCOMPARE(RunSample(sample), INT_PTR{2});
  }

  void closeBoxSendsTheCloseMessage() {
    int closes = 0;
    WhenShown(resources::kDialogThankYou, [](QtPage& page) { page.close(); });
    const INT_PTR result = platform::DialogBoxParam(
        nullptr, resources::kDialogThankYou,
        [&closes](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Close) {
            ++closes;
            page.End(1);  // the thank-you page closes with 1
          }
          return 1;
        },
        nullptr);
    QCOMPARE(result, INT_PTR{1});
    QCOMPARE(closes, 1);
  }

  void nestedModalPageReturnsItsResultToThePageBelow() {
    INT_PTR nested = 0;
    WhenShown(resources::kDialogWelcome, [](QtPage& page) {
      WhenShown(resources::kDialogEnterName, [](QtPage& upper) {
        QTest::mouseClick(Control(upper, resources::kEnterNameOk), Qt::LeftButton);
      });
      QTest::mouseClick(Control(page, resources::kAge13OrOlder), Qt::LeftButton);
    });
    const INT_PTR result = platform::DialogBoxParam(
        nullptr, resources::kDialogWelcome,
        [&nested](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command && message.id == resources::kAge13OrOlder) {
            page.Show(platform::kDialogItself, false);
            nested = testing_support::OpenNested(page);
            page.Show(platform::kDialogItself, true);
            // The lower page's own loop is still running after the upper one ended.
            QTimer::singleShot(0, [&page] { page.End(100); });
          }
          return 1;
        },
        nullptr);
    QCOMPARE(nested, INT_PTR{resources::kEnterNameOk});
    QCOMPARE(result, INT_PTR{100});
  }

  void paintingReachesTheSidePanel() {
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogLater,
        [](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Paint) {
            const platform::Size size = page.ClientSize(resources::kIdcSideBitmap);
            page.FillRect(resources::kIdcSideBitmap, {0, 0, size.width, size.height}, {0, 0, 255});
            platform::Image image(2, 2);
            for (int y = 0; y < 2; ++y)
              for (int x = 0; x < 2; ++x) image.Set(x, y, {255, 0, 0});
            page.DrawImage(resources::kIdcSideBitmap, -1, -1, image);
          }
          return 0;
        },
        nullptr);
    QVERIFY(dialog != nullptr);
    QWidget* panel = Control(*platform::AsQtPage(dialog), resources::kIdcSideBitmap);
    const QImage picture = panel->grab().toImage();
    QCOMPARE(picture.pixelColor(0, 0), QColor(255, 0, 0));
    // The 2 x 2 picture drawn from -1 is clipped to its one visible pixel.
    QCOMPARE(picture.pixelColor(1, 1), QColor(0, 0, 255));
    QCOMPARE(picture.pixelColor(panel->width() / 2, panel->height() / 2), QColor(0, 0, 255));
    platform::DestroyDialog(dialog);
  }

  void comboBoxesNotifyFocusAndKeepTheTemplatesEntry() {
    std::vector<int> codes;
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogLocation,
        [&codes](Dialog&, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command && message.id == resources::kLocationCountryList) {
            codes.push_back(message.code);
          }
          return 0;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QCOMPARE(page.ComboCount(resources::kLocationCountryList), 1);
    QCOMPARE(page.ComboSelection(resources::kLocationCountryList), -1);
    page.ComboReset(resources::kLocationCountryList);
    for (const char* name : {"France", "Canada"}) page.ComboAdd(resources::kLocationCountryList, name);
    auto* combo = qobject_cast<QComboBox*>(Control(page, resources::kLocationCountryList));
    QCOMPARE(combo->itemText(0), QStringLiteral("Canada"));
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.SetFocus(resources::kLocationCountryList);
    QTRY_COMPARE(codes.size(), std::size_t{1});
    QCOMPARE(codes[0], platform::kCbnSetFocus);
    platform::DestroyDialog(dialog);
  }

  void aListDroppedOpenOnFocusClosesWhenAnEntryIsChosen() {
    int focus_notifications = 0;
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogLocation,
        [&focus_notifications](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command && message.code == platform::kCbnSetFocus) {
            ++focus_notifications;
            page.ComboShowDropDown(message.id, true);
          }
          return 0;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    for (const char* name : {"Canada", "France"}) page.ComboAdd(resources::kLocationCountryList, name);
    auto* combo = qobject_cast<QComboBox*>(Control(page, resources::kLocationCountryList));
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.SetFocus(resources::kLocationCountryList);
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    QTest::qWait(50);
    QVERIFY(!combo->view()->isVisible());
    QCOMPARE(focus_notifications, 1);
    QCOMPARE(page.FocusedControl(), resources::kLocationCountryList);
    platform::DestroyDialog(dialog);
  }

  void textsThatAreNoUtf8AreShownAndReadBackUnchanged() {
    // A settings or data file written in another code page: "Réunion" in Latin-1.
    const std::string latin1 = "R\xE9union";
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogFormOther, [](Dialog&, const DialogMessage&) { return INT_PTR{1}; }, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    page.SetText(platform::kDialogItself, "Registration for " + latin1);
    page.SetText(resources::kFormCity, latin1);
    page.SetText(resources::kFormLocation, latin1);
    page.ComboAdd(resources::kFormGender, latin1);
    page.ComboSetSelection(resources::kFormGender, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.GetText(platform::kDialogItself, 256), "Registration for " + latin1);
    QCOMPARE(page.GetText(resources::kFormCity, 256), latin1);
    QCOMPARE(page.GetText(resources::kFormLocation, 256), latin1);
    QCOMPARE(page.GetText(resources::kFormGender, 256), latin1);
    QCOMPARE(page.ComboItemText(resources::kFormGender, 0, 256), latin1);
    auto* city = qobject_cast<QLineEdit*>(Control(page, resources::kFormCity));
    QCOMPARE(city->text(), QStringLiteral("R\uFFFDunion"));
    // What the user changes is read as typed.
    city->setFocus();
    city->end(false);
    QTest::keyClicks(city, QStringLiteral("s"));
    QCOMPARE(page.GetText(resources::kFormCity, 256), std::string("R\xEF\xBF\xBDunions"));
    platform::DestroyDialog(dialog);
  }

  void editsTakeDigitsOnlyUpToTheirByteLimit() {
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogDialOutPrefix,
        [](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::InitDialog) {
            page.Enable(resources::kDialOutPrefix, true);
            page.SetTextLimit(resources::kDialOutPrefix, 7);
          }
          return 1;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QTest::keyClicks(Control(page, resources::kDialOutPrefix), QStringLiteral("9a-8 1234567"));
    QCOMPARE(page.GetText(resources::kDialOutPrefix, 256), std::string("9812345"));
    QCOMPARE(page.GetText(resources::kDialOutPrefix, 4), std::string("981"));
    platform::DestroyDialog(dialog);
  }

  void aByteLimitCutsWhatIsInsertedAtWholeCharacters() {
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogFormOther, [](Dialog&, const DialogMessage&) { return INT_PTR{1}; }, nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    auto* city = qobject_cast<QLineEdit*>(Control(page, resources::kFormCity));
    page.SetTextLimit(resources::kFormCity, 6);
    TypeText(city, QString::fromUtf8("a\xC3\xA9"));  // 3 bytes
    city->insert(QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC"));  // a paste of 6 bytes: one 3-byte sign fits
    QCOMPARE(page.GetText(resources::kFormCity, 256), std::string("a\xC3\xA9\xE2\x82\xAC"));
    QTest::keyClicks(city, QStringLiteral("x"));  // full: refused
    QCOMPARE(page.GetText(resources::kFormCity, 256), std::string("a\xC3\xA9\xE2\x82\xAC"));
    QTest::keyClick(city, Qt::Key_Backspace);
    TypeText(city, QString::fromUtf8("\xC3\xA9x"));  // 2 of the 3 bytes of room, then 1
    QCOMPARE(page.GetText(resources::kFormCity, 256), std::string("a\xC3\xA9\xC3\xA9x"));
    // A longer text the page sets stays whole and can still be shortened.
    page.SetText(resources::kFormCity, "Llanfairpwllgwyngyll");
    QCOMPARE(page.GetText(resources::kFormCity, 256), std::string("Llanfairpwllgwyngyll"));
    city->end(false);
    QTest::keyClick(city, Qt::Key_Backspace);
    QCOMPARE(page.GetText(resources::kFormCity, 256), std::string("Llanfairpwllgwyngyl"));
    QTest::keyClicks(city, QStringLiteral("l"));
    QCOMPARE(page.GetText(resources::kFormCity, 256), std::string("Llanfairpwllgwyngyl"));
    platform::DestroyDialog(dialog);
  }

  void statusWindowKeepsWorkingWhileACallBlocks() {
    bool stop = false;
    Dialog* status = platform::CreateDialogParam(
        nullptr, resources::kDialogModemStatus,
        [&stop](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::Command && message.id == resources::kStopButton) {
            stop = true;
            page.Enable(resources::kStopButton, false);
          }
          return 1;
        },
        nullptr);
    QVERIFY(status != nullptr);
    QtPage& page = *platform::AsQtPage(status);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // A click waits in the queue while the "library" keeps the thread, and is seen
    // at the next point where it lets pending events through.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Control(page, resources::kStopButton)->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Control(page, resources::kStopButton)->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::postEvent(Control(page, resources::kStopButton), press.clone());
    QCoreApplication::postEvent(Control(page, resources::kStopButton), release.clone());
    int status_calls = 0;
    for (; status_calls < 100 && !stop; ++status_calls) {
      status->SetText(resources::kStatusText, "Dialing " + std::to_string(status_calls));
      platform::PumpEvents();
    }
    QVERIFY(stop);
    QCOMPARE(status_calls, 1);
    QVERIFY(!page.IsEnabled(resources::kStopButton));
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

  void tabFollowsTheTemplatesOrder() {
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogDialOutPrefix,
        [](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::InitDialog) page.Enable(resources::kDialOutPrefix, true);
          return 1;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QCOMPARE(page.FocusedControl(), resources::kDialOutBox);  // the first tab stop has the default focus
    std::vector<int> order;
    for (int step = 0; step < 5; ++step) {
      QTest::keyClick(page.focusWidget(), Qt::Key_Tab);
      order.push_back(page.FocusedControl());
    }
    QCOMPARE(order, (std::vector<int>{resources::kDialOutPrefix, resources::kIdOk, resources::kIdcBack,
                                      resources::kIdCancel, resources::kDialOutBox}));
    platform::DestroyDialog(dialog);
  }

  void aGroupBoxAcceleratorMovesToTheNextControl() {
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogContactPreferences, [](Dialog&, const DialogMessage&) { return INT_PTR{1}; },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QTest::keyClick(&page, Qt::Key_O, Qt::AltModifier);  // "&Other Valuable Products"
    QCOMPARE(page.FocusedControl(), resources::kRentalEmail);
    QCOMPARE(page.GetCheck(resources::kRentalEmail), platform::kUnchecked);
    platform::DestroyDialog(dialog);
  }

  void onlyALeftClickOnANotifyingStaticIsAClick() {
    std::vector<int> clicks;
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogThankYou,
        [&clicks](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::InitDialog) {
            page.Show(resources::kRewardLink, true);
            page.Enable(resources::kRewardLink, true);
          }
          if (message.event == DialogEvent::Command) clicks.push_back(message.id);
          return 1;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(Control(page, resources::kRewardLink), Qt::RightButton);
    QTest::mouseClick(Control(page, resources::kRewardText1), Qt::LeftButton);  // no SS_NOTIFY
    QVERIFY(clicks.empty());
    QTest::mouseClick(Control(page, resources::kRewardLink), Qt::LeftButton);
    QCOMPARE(clicks, std::vector<int>{resources::kRewardLink});
    platform::DestroyDialog(dialog);
  }

  void enterAndEscapeReachThePageFromEditsAndLists() {
    struct Case {
      int dialog;
      int focus;
    };
    for (const Case& c : {Case{resources::kDialogPrivacy, resources::kPrivacyText},
                          Case{resources::kDialogFormUsa, resources::kFormFirstName},
                          Case{resources::kDialogFormUsa, resources::kFormGender},
                          Case{resources::kDialogContactPreferences, resources::kContactMail}}) {
      std::vector<int> commands;
      Dialog* dialog = platform::CreateDialogParam(
          nullptr, c.dialog,
          [&commands](Dialog&, const DialogMessage& message) -> INT_PTR {
            if (message.event == DialogEvent::Command && message.code == platform::kBnClicked) {
              commands.push_back(message.id);
            }
            return 0;
          },
          nullptr);
      QtPage& page = *platform::AsQtPage(dialog);
      QVERIFY(QTest::qWaitForWindowActive(&page));
      page.SetFocus(c.focus);
      QTest::keyClick(Control(page, c.focus), Qt::Key_Return);
      QTest::keyClick(Control(page, c.focus), Qt::Key_Escape);
      QCOMPARE(commands, (std::vector<int>{1, 2}));
      platform::DestroyDialog(dialog);
    }
  }

  void tabIntoARadioGroupLandsOnTheCheckedButton() {
    Dialog* dialog = platform::CreateDialogParam(
        nullptr, resources::kDialogWelcome,
        [](Dialog& page, const DialogMessage& message) -> INT_PTR {
          if (message.event == DialogEvent::InitDialog) {
            page.Enable(resources::kIdOk, true);
            page.SetCheck(resources::kAge13OrOlder, platform::kChecked);
          }
          return 1;
        },
        nullptr);
    QtPage& page = *platform::AsQtPage(dialog);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QCOMPARE(page.FocusedControl(), resources::kIdOk);
    QTest::keyClick(page.focusWidget(), Qt::Key_Tab);
    QCOMPARE(page.FocusedControl(), resources::kAge13OrOlder);
    QTest::keyClick(page.focusWidget(), Qt::Key_Tab);
    QCOMPARE(page.FocusedControl(), resources::kIdOk);
    QTest::keyClick(page.focusWidget(), Qt::Key_Backtab);
    QCOMPARE(page.FocusedControl(), resources::kAge13OrOlder);
    QCOMPARE(page.GetCheck(resources::kAge13OrOlder), platform::kChecked);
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
