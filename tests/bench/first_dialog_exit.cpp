// Linked into the start-up benchmark's two programs only: the process ends as
// soon as its first dialog has been painted. The start of the real program is
// timed up to its first page this way, without a switch that a product's
// command line could reach.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// Tells the benchmark that the first dialog was reached, not some other end.
constexpr int kFirstDialogPaintedStatus = 42;

class FirstDialogExit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Paint || ending_) return false;
    const auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow() && widget->windowType() == Qt::Dialog) {
      ending_ = true;
      // Once this paint has reached the window; no teardown, for both programs alike.
      QTimer::singleShot(0, [] {
        std::fflush(nullptr);
        ::_exit(kFirstDialogPaintedStatus);
      });
    }
    return false;
  }

 private:
  bool ending_ = false;
};

void InstallFirstDialogExit() {
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(new FirstDialogExit(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstDialogExit)
