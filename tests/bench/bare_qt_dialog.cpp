// The floor of the start-up benchmark: a bare Qt Widgets program that shows
// one dialog, as the program's first page is one. With --backdrop the dialog
// stands over a maximized white window first, as the program's pages stand
// over its main window: what that window costs shows apart from the rest.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::unique_ptr<QWidget> backdrop;
  if (argc > 1 && std::strcmp(argv[1], "--backdrop") == 0) {
    backdrop = std::make_unique<QWidget>();
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, Qt::white);
    backdrop->setPalette(palette);
    backdrop->setAutoFillBackground(true);
    backdrop->showMaximized();
  }
  QDialog dialog(backdrop.get());
  dialog.setWindowTitle("Welcome");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("A bare Qt Widgets dialog."));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return dialog.exec();
}
