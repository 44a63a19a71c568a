#include "platform/dialog/qt/qt_backend.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/dialog/qt/qt_page.h"
#include "platform/dialog/qt/qt_style.h"

namespace platform {

namespace {

constexpr int kMessageBoxPoints = 8;

// A modal window that closes gives the keyboard back to its owner, as the
// system activates the window below; without it the owner's focus, set by
// its procedure meanwhile, would take no keys until the user clicked.
void GiveBackTheKeyboard(Dialog* owner) {
  QtPage* page = AsQtPage(owner);
  if (page != nullptr && page->isVisible()) page->activateWindow();
}

}  // namespace

struct QtDialogBackend::Application {
  std::unique_ptr<QApplication> owned;
  // A modeless window is a child of its owner, so the owner's end may delete it first.
  struct Modeless {
    Dialog* key;
    QPointer<QtPage> page;
  };
  std::vector<Modeless> modeless;
};

QtDialogBackend::QtDialogBackend(int& argc, char** argv) : application_(std::make_unique<Application>()) {
  if (QApplication::instance() == nullptr) application_->owned = std::make_unique<QApplication>(argc, argv);
  InstallPageStyle();
  previous_ = SetDialogBackend(this);
}

QtDialogBackend::~QtDialogBackend() {
  for (auto& open : application_->modeless) delete open.page.data();
  application_->modeless.clear();
  SetDialogBackend(previous_);
}

BaseUnits QtBaseUnits(const char*, int points) {
  const QFontMetrics metrics(DialogFont(points));
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {AverageCharWidth(letters), metrics.height()};
}

INT_PTR QtDialogBackend::RunModal(Dialog* owner, const DialogTemplate& source, DialogProc proc, void* param) {
  QtPage page(source, std::move(proc), OwnerWidget(owner));
  KeepAboveWhereOwnerIs(page, owner);
  if (page.Initialise(param)) page.RunLoop();
  page.SendDestroy();
  GiveBackTheKeyboard(owner);
  return page.Result();
}

Dialog* QtDialogBackend::CreateModeless(Dialog* owner, const DialogTemplate& source, DialogProc proc,
                                        void* param) {
  auto page = std::make_unique<QtPage>(source, std::move(proc), OwnerWidget(owner));
  KeepAboveWhereOwnerIs(*page, owner);
  if (!page->Initialise(param)) {
    page->SendDestroy();
    return nullptr;
  }
  PlaceOverOwner(*page);
  page->show();
  QtPage* shown = page.release();
  application_->modeless.push_back({shown, shown});
  return shown;
}

void QtDialogBackend::DestroyModeless(Dialog* dialog) {
  auto& pages = application_->modeless;
  const auto found = std::find_if(pages.begin(), pages.end(), [&](const auto& open) { return open.key == dialog; });
  if (found == pages.end()) return;
  if (QtPage* page = found->page.data()) {
    page->SendDestroy();
    delete page;
  }
  pages.erase(found);
}

void QtDialogBackend::PumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int QtDialogBackend::ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption, unsigned type) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (type & 0xF0) {
    case kMbIconError:
      icon = QMessageBox::Critical;
      break;
    case kMbIconExclamation:
      icon = QMessageBox::Warning;
      break;
    case kMbIconInformation:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  QMessageBox box(icon, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                  OwnerWidget(owner));
  box.setObjectName(QStringLiteral("message_box"));
  KeepAboveWhereOwnerIs(box, owner);
  // The font of the page it speaks for, or of every page when it has no owner.
  const QtPage* page = AsQtPage(owner);
  box.setFont(DialogFont(page != nullptr ? page->Template().font_points : kMessageBoxPoints));
  box.setTextFormat(Qt::PlainText);  // a product name like "<Pro>" is shown, not read as markup
  box.ensurePolished();
  box.adjustSize();
  PlaceOverOwner(box);
  box.exec();
  GiveBackTheKeyboard(owner);
  return kIdOk;
}

void QtDialogBackend::SetWaitCursor(bool shown) {
  if (shown) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

bool SaveDialogPicture(Dialog& dialog, const std::string& png_path) {
  QtPage* page = AsQtPage(&dialog);
  if (page == nullptr) return false;
  return page->grab().save(QString::fromStdString(png_path), "PNG");
}

}  // namespace platform
