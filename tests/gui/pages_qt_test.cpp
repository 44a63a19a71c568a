// The wizard's own pages on the Qt backend, offscreen: a failed check leaves
// the keyboard on the field at fault with its text selected, the child stop
// page shows over the hidden welcome page and ends the program, and the
// reward link looks like a link.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "pages/thank_you_page.h"
#include "pages/welcome_page.h"
#include "platform/dialog/qt/qt_backend.h"
#include "platform/dialog/qt/qt_page.h"
#include "resources/control_ids.h"
#include "settings/registration_context.h"
#include "tests/gui/gui_support.h"
#include "tests/support/program_resources.h"
#include "tests/support/temp_root.h"
#include "userinfo/user_info_page.h"

using platform::QtPage;

using testing_support::Control;
using testing_support::OpenPage;
using testing_support::WhenShown;

class PagesQtTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    root_ = std::make_unique<testing_support::TempRoot>();
    context_ = settings::RegistrationContext{};
    context_.settings_path = root_->File("vexa32.ini");
    context_.data_file_path = root_->File("store/VEXA.INI");
    context_.dialog_settings.product_name = "Planner";
    context_.dialog_settings.company_name = "Quintarbel";
    pages::ResetWelcomePageState();
    userinfo::ResetUserInfoPageState();
  }
  void cleanup() {
    platform::ClearPostedQuit();
    root_.reset();
  }

  void theFieldAtFaultGetsTheKeyboardWithItsTextSelected() {
    testing_support::WriteFile(root_->File("cou_sta.ini"),
                               "[countries]\nUnited States=USA\n[USA]\nNew York=NY\n");
    context_.user_info.country_abbreviation = "USA";
    context_.user_info.email = "ann@example.com";
    context_.user_info.first_name = "2nd";
    WhenShown(resources::kDialogFormUsa, [](QtPage& form) {
      WhenShown(resources::kDialogAllFieldsRequired, [](QtPage& message) {
        QTest::mouseClick(Control(message, resources::kIdOk), Qt::LeftButton);
      });
      QTest::mouseClick(Control(form, resources::kIdOk), Qt::LeftButton);
      auto* first_name = qobject_cast<QLineEdit*>(Control(form, resources::kFormFirstName));
      QVERIFY(first_name != nullptr);
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first_name));
      QCOMPARE(first_name->selectedText(), QStringLiteral("2nd"));
      QTest::mouseClick(Control(form, resources::kIdcBack), Qt::LeftButton);
    });
    QCOMPARE(userinfo::RunUserInfoPage(nullptr, pages::NavigationAction::Forward, &context_),
             pages::PageResult::Back);
  }

  void theChildStopPageShowsOverTheHiddenWelcomePageAndEndsTheProgram() {
    bool welcome_hidden = false;
    WhenShown(resources::kDialogWelcome, [&welcome_hidden](QtPage& welcome) {
      WhenShown(resources::kDialogChildStop, [&welcome, &welcome_hidden](QtPage& stop) {
        welcome_hidden = !welcome.isVisible();
        QTest::keyClick(&stop, Qt::Key_Return);  // "&Quit" is the default button
      });
      QTest::mouseClick(Control(welcome, resources::kAge12OrYounger), Qt::LeftButton);
      QTest::mouseClick(Control(welcome, resources::kIdOk), Qt::LeftButton);
    });
    QCOMPARE(pages::ShowWelcomePage(nullptr, &context_), pages::PageResult::RegisterLater);
    QVERIFY(welcome_hidden);
    QVERIFY(platform::QuitPosted());
    QCOMPARE(context_.user_info.twelve_or_younger, 1);
  }

  void theRewardLinkIsUnderlinedDarkBlue() {
    testing_support::WriteFile(
        context_.settings_path.str(),
        "[thankyou dialog]\nactivate=1\nurl text=<b>Get it</b>\nurl=https://example.com\n");
    WhenShown(resources::kDialogThankYou, [](QtPage& page) {
      auto* link = qobject_cast<QLabel*>(Control(page, resources::kRewardLink));
      QVERIFY(link != nullptr);
      QVERIFY(link->isVisible());
      QVERIFY(link->font().underline());
      QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
      QCOMPARE(link->text(), QStringLiteral("<b>Get it</b>"));
      QCOMPARE(link->textFormat(), Qt::PlainText);
      QTest::keyClick(&page, Qt::Key_Escape);  // does nothing here
      QVERIFY(!page.Ended());
      QTest::mouseClick(Control(page, resources::kIdOk), Qt::LeftButton);
    });
    QCOMPARE(pages::ShowThankYouPage(nullptr, &context_), pages::PageResult::Next);
  }

 private:
  std::unique_ptr<testing_support::TempRoot> root_;
  settings::RegistrationContext context_;
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::QtDialogBackend backend(argc, argv);
  testing_support::ProgramResources program_resources;
  PagesQtTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "pages_qt_test.moc"
