// The program's own pages on the Qt backend, offscreen, as a customer meets
// them: every field named by its label for a screen reader, every page done
// with the keyboard alone, the focus on the field at fault after a failed
// check, the bullets level with their texts, a whole dial-out prefix and a
// whole long product name.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <set>

#include "platform/dialog/dialog_rules.h"
#include "platform/dialog/qt/qt_backend.h"
#include "platform/dialog/resource_module.h"
#include "resources/control_ids.h"
#include "resources/program_resources.h"
#include "tests/gui/filled_template.h"
#include "tests/gui/gui_support.h"

using platform::ControlKind;
using platform::QtPage;
using namespace resources;
using namespace testing_support;

namespace {

const ProductNames kDemo{"Vexa Demo Editor", "Quintarbel Demo Software", "Quintarbel"};

QtPage& PageOf(const FilledTemplate& filled) { return *platform::AsQtPage(filled.Page()); }

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible != nullptr ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

QString FillingName(Filling filling) { return filling == Filling::AsStarted ? "as started" : "all shown"; }

// The key of a text's accelerator ("&x"), 0 for none.
int AcceleratorKey(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    const char key = text[i + 1];
    if (key == '&') {
      ++i;
      continue;
    }
    if (key >= 'a' && key <= 'z') return Qt::Key_A + (key - 'a');
    if (key >= 'A' && key <= 'Z') return Qt::Key_A + (key - 'A');
    if (key >= '0' && key <= '9') return Qt::Key_0 + (key - '0');
  }
  return 0;
}

bool Usable(QtPage& page, int id) { return page.IsVisible(id) && page.IsEnabled(id); }

}  // namespace

class PageLookTest : public QObject {
  Q_OBJECT

 private slots:
  // A screen reader says what the label beside a field says.
  void fieldsAreNamedByTheirLabels_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    struct Row {
      int dialog, control;
      const char* name;
      QAccessible::Role role;
    };
    std::vector<Row> rows = {
        {kDialogLocation, kLocationCountryList, "Please indicate your location", QAccessible::ComboBox},
        {kDialogPrivacy, kPrivacyText, "Quintarbel Demo Software's Data Privacy Policy",
         QAccessible::EditableText},
        {kDialogDialOutPrefix, kDialOutBox, "Check here if you use a dial-out prefix.",
         QAccessible::CheckBox},
        {kDialogDialOutPrefix, kDialOutPrefix, "Enter your dial-out prefix", QAccessible::EditableText},
        {kDialogContactPreferences, kContactEmail, "Your Contact Preferences, Email", QAccessible::CheckBox},
        {kDialogContactPreferences, kContactMail, "Your Contact Preferences, Mail", QAccessible::CheckBox},
        {kDialogContactPreferences, kContactPhone, "Your Contact Preferences, Phone", QAccessible::CheckBox},
        {kDialogContactPreferences, kRentalEmail, "Other Valuable Products, Email", QAccessible::CheckBox},
        {kDialogContactPreferences, kRentalMail, "Other Valuable Products, Mail", QAccessible::CheckBox},
        {kDialogContactPreferences, kRentalPhone, "Other Valuable Products, Phone", QAccessible::CheckBox},
        {kDialogEmailAddress, kEmailDeclinedBox, "I don't have an email address.", QAccessible::CheckBox},
        {kDialogMethod, kIdcByInternet, "Send Via Internet >", QAccessible::Button},
        {kDialogMethod, kIdcByModem, "Send Via Modem >", QAccessible::Button},
        {kDialogMethod, kIdcByPrint, "Print Form >", QAccessible::Button},
        {kDialogPrintProblem, kIdcBack, "<< Back", QAccessible::Button},
        {kDialogInternetProblem, kIdcRetry, "Retry", QAccessible::Button},
    };
    for (int dialog : {kDialogLater, kDialogLaterOffers}) {
      rows.push_back({dialog, kLaterNoReminderBox,
                      "Please do not remind me about completing installation of my product.",
                      QAccessible::CheckBox});
    }
    for (int dialog : {kDialogWelcome, kDialogWelcomeOffers}) {
      rows.push_back({dialog, kAge12OrYounger, "12 years of age or younger", QAccessible::RadioButton});
      rows.push_back({dialog, kAge13OrOlder, "13 years of age or older", QAccessible::RadioButton});
      rows.push_back({dialog, kAgeAdultForChild, "Adult installing for a child", QAccessible::RadioButton});
    }
    // The fields every form variant has, then each variant's own.
    for (int dialog :
         {kDialogFormUsa, kDialogFormCanada, kDialogFormOther, kDialogFormGermany, kDialogFormFrance}) {
      const Row common[] = {
          {dialog, kFormCompany, "Company, Organization, or School", QAccessible::EditableText},
          {dialog, kFormFirstName, "First Name (required)", QAccessible::EditableText},
          {dialog, kFormLastName, "Last Name (required)", QAccessible::EditableText},
          {dialog, kFormAddress2, "Address", QAccessible::EditableText},
          {dialog, kFormCity, "City (required)", QAccessible::EditableText},
          {dialog, kFormLocation, "Location", QAccessible::EditableText},
          {dialog, kFormPhone, "Phone Number", QAccessible::EditableText},
          {dialog, kFormPhoneExtension, "Ext", QAccessible::EditableText},
          {dialog, kFormGender, "My gender is", QAccessible::ComboBox},
          {dialog, kIdOk, "Next >", QAccessible::Button},
          {dialog, kIdcBack, "< Back", QAccessible::Button},
          {dialog, kIdCancel, "Register Later", QAccessible::Button},
      };
      rows.insert(rows.end(), std::begin(common), std::end(common));
      const bool other = dialog == kDialogFormOther;
      rows.push_back({dialog, kFormEmail, other ? "Email Address (required)" : "Email Address",
                      QAccessible::EditableText});
      rows.push_back({dialog, kFormAddress, other ? "Street Address (required)" : "Address (required)",
                      QAccessible::EditableText});
    }
    const Row own[] = {
        {kDialogFormUsa, kFormState, "State (required)", QAccessible::ComboBox},
        {kDialogFormUsa, kFormZipCode, "Zip Code (required)", QAccessible::EditableText},
        {kDialogFormCanada, kFormState, "Province (required)", QAccessible::ComboBox},
        {kDialogFormCanada, kFormZipCode, "Postal Code (required)", QAccessible::EditableText},
        {kDialogFormOther, kFormAddress3, "Neighborhood", QAccessible::EditableText},
        {kDialogFormOther, kFormState, "State or Province", QAccessible::EditableText},
        {kDialogFormOther, kFormZipCode, "Postal Code", QAccessible::EditableText},
        {kDialogFormGermany, kFormZipCode, "Postal Code (required)", QAccessible::EditableText},
        {kDialogFormFrance, kFormZipCode, "Postal Code (required)", QAccessible::EditableText},
    };
    rows.insert(rows.end(), std::begin(own), std::end(own));
    for (const Row& row : rows) {
      QTest::addRow("%d/%d %s", row.dialog, row.control, row.name)
          << row.dialog << row.control << QString::fromUtf8(row.name) << static_cast<int>(row.role);
    }
  }
  void fieldsAreNamedByTheirLabels() {
    QFETCH(int, dialog);
    QFETCH(int, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    const FilledTemplate filled(dialog, kDemo, "", "", Filling::AsStarted);
    QWidget* widget = Control(PageOf(filled), control);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(static_cast<int>(accessible->role()), role);
    // A list too is named by its label, not by the entry it shows (Qt's own
    // interface gives a list on Linux its entry as its name).
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // A field's label is also its "labelled by" relation.
    const auto labels = accessible->relations(QAccessible::Label);
    const bool labelled =
        role == QAccessible::ComboBox || (role == QAccessible::EditableText && dialog != kDialogPrivacy);
    QCOMPARE(labels.isEmpty(), !labelled);
    if (labelled) {
      QCOMPARE(labels.first().first->text(QAccessible::Name), name);
    }
  }

  // No control that takes the focus is left without a name, on any page.
  void everyControlThatTakesTheFocusHasAName_data() {
    QTest::addColumn<int>("dialog");
    for (const auto& source : ProgramResources().templates) QTest::addRow("%d", source.id) << source.id;
  }
  void everyControlThatTakesTheFocusHasAName() {
    QFETCH(int, dialog);
    const FilledTemplate filled(dialog, kDemo, "", "", Filling::AsStarted);
    QtPage& page = PageOf(filled);
    const auto& controls = page.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (!platform::TakesFocus(controls[i].kind)) continue;
      const QString name = AccessibleName(page.WidgetAt(i));
      QVERIFY2(!name.isEmpty() && !name.contains(u'&'),
               qPrintable(QStringLiteral("control %1: \"%2\"").arg(controls[i].id).arg(name)));
    }
  }

  // Tab reaches every control that can take the focus (a radio group through
  // its checked or first button, the arrow keys doing the rest), every
  // accelerator is the page's only one of its letter and lands where it
  // should, Enter presses the marked button and Escape cancels.
  void everyPageIsDoneWithTheKeyboard_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("filling");
    for (const auto& source : ProgramResources().templates) {
      for (Filling filling : {Filling::AsStarted, Filling::AllShown}) {
        QTest::addRow("%d %s", source.id, qPrintable(FillingName(filling)))
            << source.id << static_cast<int>(filling);
      }
    }
  }
  void everyPageIsDoneWithTheKeyboard() {
    QFETCH(int, dialog);
    QFETCH(int, filling);
    const FilledTemplate filled(dialog, kDemo, "", "", static_cast<Filling>(filling));
    QtPage& page = PageOf(filled);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    const auto& source = page.Template();
    const auto key_target = [&page] { return page.focusWidget() != nullptr ? page.focusWidget() : &page; };

    std::set<int> usable;
    for (const auto& control : source.controls) {
      if (control.id != platform::kNoId && platform::TakesFocus(control) && Usable(page, control.id)) {
        usable.insert(control.id);
      }
    }
    std::set<int> visited{page.FocusedControl()};
    for (std::size_t step = 0; step < 2 * usable.size() + 2; ++step) {
      QTest::keyClick(key_target(), Qt::Key_Tab);
      visited.insert(page.FocusedControl());
    }
    if (usable.empty()) visited.erase(0);
    for (int id : visited)
      QVERIFY2(usable.count(id) == 1, qPrintable(QStringLiteral("Tab reached %1").arg(id)));
    for (int id : usable) {
      bool reached = visited.count(id) == 1;
      for (int member : platform::RadioGroup(source, id)) reached |= visited.count(member) == 1;
      QVERIFY2(reached, qPrintable(QStringLiteral("Tab never reaches %1").arg(id)));
    }

    std::map<int, int> accelerators;  // key -> control index
    for (std::size_t i = 0; i < source.controls.size(); ++i) {
      const auto& control = source.controls[i];
      const int key = AcceleratorKey(control.text);
      if (key == 0 || control.kind == ControlKind::Edit || control.kind == ControlKind::ComboBox) continue;
      QWidget* widget = page.WidgetAt(i);
      if (!widget->isVisibleTo(&page) || !widget->isEnabledTo(&page)) continue;
      QVERIFY2(accelerators.emplace(key, static_cast<int>(i)).second,
               qPrintable(QStringLiteral("two accelerators on key %1").arg(QKeySequence(key).toString())));
    }
    std::vector<int> clicked;
    const std::size_t commands_before = filled.Commands().size();
    for (const auto& [key, index] : accelerators) {
      const auto& control = source.controls[static_cast<std::size_t>(index)];
      QTest::keyClick(&page, static_cast<Qt::Key>(key), Qt::AltModifier);
      if (platform::TakesFocus(control.kind)) {
        // A button or box is clicked, a moment later.
        clicked.push_back(control.id);
        continue;
      }
      // A static or group box hands the focus on to the next control that takes it.
      std::size_t target = static_cast<std::size_t>(index);
      while (!platform::TakesFocus(source.controls[target]))
        target = (target + 1) % source.controls.size();
      if (Usable(page, source.controls[target].id)) {
        QCOMPARE(page.FocusedControl(), source.controls[target].id);
      }
    }
    QTRY_COMPARE(std::vector<int>(filled.Commands().begin() + static_cast<std::ptrdiff_t>(commands_before),
                                  filled.Commands().end()),
                 clicked);

    // Enter from a control that is no push button.
    for (int id : usable) {
      const auto* control = platform::FindControl(source, id);
      // Enter on a link follows the link (the rules' own tests show it).
      if (!platform::IsPushButton(control->kind) && !platform::IsLink(*control)) {
        page.SetFocus(id);
        break;
      }
    }
    int marked = 0;
    for (const auto& control : source.controls) {
      const auto* button = qobject_cast<QPushButton*>(page.ControlWidget(control.id));
      if (button != nullptr && button->isDefault()) marked = control.id;
    }
    const std::size_t before = filled.Commands().size();
    QTest::keyClick(key_target(), Qt::Key_Return);
    if (marked != 0 && !page.IsEnabled(marked)) {
      QCOMPARE(filled.Commands().size(), before);
    } else {
      QVERIFY(filled.Commands().size() > before);
      QCOMPARE(filled.Commands().back(), marked != 0 ? marked : platform::kIdOk);
    }
    QTest::keyClick(key_target(), Qt::Key_Escape);
    QCOMPARE(filled.Commands().back(), platform::kIdCancel);
  }

  // A failed check shows its message over the form, a small dialog or a
  // message box; afterwards the field at fault has the focus with its whole
  // text selected, so typing replaces it.
  void aFailedCheckLeavesTheFocusOnTheFieldAtFault_data() {
    QTest::addColumn<bool>("message_box");
    QTest::newRow("message dialog") << false;
    QTest::newRow("message box") << true;
  }
  void aFailedCheckLeavesTheFocusOnTheFieldAtFault() {
    QFETCH(bool, message_box);
    int messages = 0;
    WhenShown(kDialogFormUsa, [&messages, message_box](QtPage& page) {
      const auto dismiss = [&messages](QWidget* message) {
        ++messages;
        QTest::keyClick(message->focusWidget() != nullptr ? message->focusWidget() : message, Qt::Key_Return);
      };
      if (message_box) {
        QTimer::singleShot(0, [dismiss] {
          for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) dismiss(widget);
          }
        });
      } else {
        WhenShown(kDialogAllFieldsRequired, [dismiss](QtPage& message) { dismiss(&message); });
      }
      QTest::keyClick(page.focusWidget(), Qt::Key_Return);
      auto* first_name = qobject_cast<QLineEdit*>(Control(page, kFormFirstName));
      QTRY_COMPARE(QApplication::activeWindow(), &page);
      QTRY_VERIFY(first_name->hasFocus());
      QCOMPARE(first_name->selectedText(), QStringLiteral("2nd"));
      QTest::keyClicks(first_name, QStringLiteral("Ann"));
      QCOMPARE(page.GetText(kFormFirstName, 64), std::string("Ann"));
      page.End(platform::kIdOk);
    });
    const platform::INT_PTR result = platform::DialogBoxParam(
        nullptr, kDialogFormUsa,
        [message_box](platform::Dialog& page, const platform::DialogMessage& message) -> platform::INT_PTR {
          if (message.event == platform::DialogEvent::InitDialog) {
            page.SetText(kFormFirstName, "2nd");
            page.SetFocus(kFormEmail);
            return platform::kFalse;
          }
          if (message.event == platform::DialogEvent::Command && message.id == platform::kIdOk) {
            if (message_box) {
              platform::MessageBoxA(&page, "Please fill in all fields.", "All Fields Required",
                                    platform::kMbOk);
            } else {
              platform::DialogBoxParam(&page, kDialogAllFieldsRequired, platform::SimpleMessageDialogProc,
                                       nullptr);
            }
            page.SelectAllText(kFormFirstName);
            page.SetFocus(kFormFirstName);
          }
          return platform::kTrue;
        },
        nullptr);
    QCOMPARE(result, platform::INT_PTR{platform::kIdOk});
    QCOMPARE(messages, 1);
  }

  // The ball of each bullet sits in the middle of its text's first line.
  void bulletsAreLevelWithTheFirstLineOfTheirTexts_data() {
    QTest::addColumn<int>("dialog");
    QTest::newRow("welcome") << kDialogWelcomeOffers;
    QTest::newRow("later") << kDialogLaterOffers;
  }
  void bulletsAreLevelWithTheFirstLineOfTheirTexts() {
    QFETCH(int, dialog);
    const FilledTemplate filled(dialog, LongestNames(), "", "", Filling::LongTexts);
    QtPage& page = PageOf(filled);
    const std::pair<int, int> lines[] = {
        {kBenefitBullet1, kBenefitText1}, {kBenefitBullet2, kBenefitText2}, {kBenefitBullet3, kBenefitText3}};
    for (const auto& [bullet, text] : lines) {
      auto* icon = qobject_cast<QLabel*>(Control(page, bullet));
      const QImage ball = icon->pixmap().toImage();
      QVERIFY(!ball.isNull());
      double weight = 0, rows = 0;
      for (int y = 0; y < ball.height(); ++y) {
        for (int x = 0; x < ball.width(); ++x) {
          const double alpha = ball.pixelColor(x, y).alphaF();
          weight += alpha;
          rows += alpha * (y + 0.5);
        }
      }
      const double middle = icon->y() + rows / weight * icon->height() / ball.height();
      QWidget* label = Control(page, text);
      const int line = QFontMetrics(label->font()).height();
      QVERIFY2(std::abs(middle - (label->y() + line / 2.0)) <= line / 4.0,
               qPrintable(QStringLiteral("bullet %1 at %2, its first line at %3..%4")
                              .arg(bullet)
                              .arg(middle)
                              .arg(label->y())
                              .arg(label->y() + line)));
    }
  }

  void theDialOutPrefixShowsEightDigits() {
    const FilledTemplate filled(kDialogDialOutPrefix, kDemo, "", "", Filling::AllShown);
    QtPage& page = PageOf(filled);
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* prefix = qobject_cast<QLineEdit*>(Control(page, kDialOutPrefix));
    page.SetText(kDialOutPrefix, "91234567");
    page.SetFocus(kDialOutPrefix);
    prefix->end(false);
    (void)prefix->grab();  // an edit scrolls to its cursor as it paints
    // With the cursor after the last digit the field has not scrolled: the first digit shows too.
    QCOMPARE(prefix->cursorPositionAt(QPoint(3, prefix->height() / 2)), 0);
  }

  // A product name of 60 characters makes the thank-you texts longer; none is cut, nothing is covered.
  void aSixtyCharacterProductNameIsShownWhole_data() {
    QTest::addColumn<int>("dialog");
    QTest::newRow("printed") << kDialogThankYouPrinted;
    QTest::newRow("sent") << kDialogThankYou;
  }
  void aSixtyCharacterProductNameIsShownWhole() {
    QFETCH(int, dialog);
    const std::string product = "Vexa Demo Editor Professional for Writer Deluxe Edition 2026";
    QCOMPARE(product.size(), std::size_t{60});
    const FilledTemplate filled(dialog, {product, kDemo.company, kDemo.brand}, "", "", Filling::AllShown);
    QtPage& page = PageOf(filled);
    const std::vector<std::string> problems = LayoutProblems(page);
    std::string all;
    for (const std::string& problem : problems) all += problem + "; ";
    QVERIFY2(problems.empty(), all.c_str());
    QVERIFY(page.GetText(kThankYouText, 1024).find("Deluxe Edition 2026.") != std::string::npos);
  }
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::QtDialogBackend backend(argc, argv);
  platform::SetResourceModule(&resources::ProgramResources());
  PageLookTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "page_look_test.moc"
