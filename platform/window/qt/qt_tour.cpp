#include "platform/window/qt/qt_tour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/dialog/dialog.h"

namespace platform {

namespace {

// How long a page may stay open after its answer is done, and how long the
// "wait-" actions wait, before the tour reports it.
constexpr int kGraceMilliseconds = 2000;
constexpr int kWaitRaisedMilliseconds = 30000;
constexpr int kWaitFileMilliseconds = 60000;
constexpr int kPollMilliseconds = 50;

QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The page key of a window the tour answers: a dialog id, kTourMessageBox, or -1.
int PageKey(const QWidget* widget) {
  const QString name = widget->objectName();
  if (name == QStringLiteral("message_box")) return kTourMessageBox;
  if (!name.startsWith(QStringLiteral("dialog_"))) return -1;
  bool ok = false;
  const int id = name.mid(7).toInt(&ok);
  return ok ? id : -1;
}

std::string PageName(int key) { return key == kTourMessageBox ? "message" : std::to_string(key); }

bool Open(const QPointer<QWidget>& page) {
  if (page.isNull() || !page->isVisible()) return false;
  const auto* dialog = dynamic_cast<const Dialog*>(page.data());
  return dialog == nullptr || !dialog->Ended();
}

void SendKey(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

}  // namespace

class QtTour::Player : public QObject {
 public:
  Player(TourAnswers answers, std::string folder, const QtWindowBackend& windows)
      : answers_(std::move(answers)), folder_(ToQt(folder)), windows_(windows) {
    QDir().mkpath(folder_);
    QFile::remove(QDir(folder_).filePath(QStringLiteral("tour.txt")));
    qApp->installEventFilter(this);
  }
  ~Player() override { qApp->removeEventFilter(this); }

  TourReport Report() const {
    TourReport report{pictures_, problems_, {}};
    std::map<int, std::string> unused;  // by line
    for (const auto& [key, queue] : answers_.pages) {
      const std::size_t used = used_.count(key) != 0 ? used_.at(key) : 0;
      for (std::size_t i = used; i < queue.size(); ++i) {
        unused[queue[i].line] = "line " + std::to_string(queue[i].line) + ": page " + PageName(key) + " did not show";
      }
    }
    for (auto& [line, text] : unused) report.unused.push_back(std::move(text));
    return report;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || PageKey(widget) < 0) return false;
    for (const QPointer<QWidget>& seen : seen_) {
      if (seen.data() == widget) return false;
    }
    seen_.emplace_back(widget);
    QPointer<QWidget> page(widget);
    const int raised = windows_.RaisedCount();
    QTimer::singleShot(0, this, [this, page, raised] { Arrive(page, raised); });
    return false;
  }

 private:
  struct Visit {
    QPointer<QWidget> page;
    std::string name;  // "dialog 116" or "message box", for the reports
    std::vector<TourAction> actions;
    std::size_t next = 0;
    int raised_at_arrival = 0;
    bool answered = true;
  };

  void Arrive(const QPointer<QWidget>& page, int raised) {
    if (!Open(page)) return;
    const int key = PageKey(page);
    auto visit = std::make_shared<Visit>();
    visit->page = page;
    visit->name = key == kTourMessageBox ? "message box" : "dialog " + std::to_string(key);
    visit->raised_at_arrival = raised;
    Picture(*page, key);
    std::size_t& used = used_[key];
    const auto queue = answers_.pages.find(key);
    if (queue != answers_.pages.end() && used < queue->second.size()) {
      visit->actions = queue->second[used++].actions;
    } else {
      visit->answered = false;
      problems_.push_back(visit->name + " showed without an answer; it was closed");
      visit->actions = {{key == kTourMessageBox ? TourAction::Kind::Ok : TourAction::Kind::Close, 0, {}}};
    }
    Continue(visit);
  }

  // The picture at a page's arrival is "NN-<page>.png"; one its answer asks for later "NN-<page>-now.png".
  void Picture(QWidget& page, int key, bool later = false) {
    ++pictures_;
    const QString file = QStringLiteral("%1-%2%3.png")
                             .arg(pictures_, 2, 10, QLatin1Char('0'))
                             .arg(ToQt(PageName(key)), later ? QStringLiteral("-now") : QString());
    // The picture shows the focus mark where the focus is, as a keyboard user
    // sees the page: the page is the active window first.
    if (!page.isActiveWindow()) {
      page.activateWindow();
      QCoreApplication::processEvents();
    }
    page.grab().save(QDir(folder_).filePath(file), "PNG");
    QString title = page.windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(&page)) title += QStringLiteral(": ") + box->text();
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QFile index(QDir(folder_).filePath(QStringLiteral("tour.txt")));
    if (index.open(QIODevice::Append | QIODevice::Text)) {
      index.write((file + QLatin1Char('\t') + title + QLatin1Char('\n')).toUtf8());
    }
  }

  // One action per turn of the event loop, so that what an action opens runs
  // first and the page's own loop sees each result.
  void Continue(const std::shared_ptr<Visit>& visit) {
    if (!Open(visit->page)) {
      for (std::size_t i = visit->next; i < visit->actions.size(); ++i) {
        problems_.push_back(visit->name + ": closed before action " + std::to_string(i + 1) + " of its answer");
      }
      return;
    }
    if (visit->next == visit->actions.size()) {
      QTimer::singleShot(kGraceMilliseconds, this, [this, visit] { Linger(visit); });
      return;
    }
    const TourAction action = visit->actions[visit->next++];
    if (action.kind == TourAction::Kind::WaitRaised) {
      const int raised_at_arrival = visit->raised_at_arrival;
      Wait(visit, kWaitRaisedMilliseconds, "no other start brought it to the front",
           [this, raised_at_arrival] { return windows_.RaisedCount() > raised_at_arrival; });
      return;
    }
    if (action.kind == TourAction::Kind::WaitClosed) {
      Wait(visit, kWaitFileMilliseconds, "did not close by itself", [] { return false; });
      return;
    }
    if (action.kind == TourAction::Kind::WaitFile) {
      const QString path = ToQt(action.text);
      Wait(visit, kWaitFileMilliseconds, "no file " + action.text + " came",
           [path] { return QFileInfo::exists(path); });
      return;
    }
    Do(*visit, action);
    QTimer::singleShot(0, this, [this, visit] { Continue(visit); });
  }

  // Holds the page, its loop running, until `ready` holds or the time is up.
  void Wait(const std::shared_ptr<Visit>& visit, int left, const std::string& failure,
            const std::function<bool()>& ready) {
    if (ready() || !Open(visit->page)) {
      Continue(visit);
      return;
    }
    if (left <= 0) {
      problems_.push_back(visit->name + ": " + failure);
      Continue(visit);
      return;
    }
    QTimer::singleShot(kPollMilliseconds, this,
                       [this, visit, left, failure, ready] { Wait(visit, left - kPollMilliseconds, failure, ready); });
  }

  // Still open after its answer: report it, close it, and give up on a page that will not close.
  void Linger(const std::shared_ptr<Visit>& visit) {
    if (!Open(visit->page)) return;
    if (visit->answered || visit->actions.empty() || visit->actions.back().kind != TourAction::Kind::Close) {
      problems_.push_back(visit->name + " was still open after its answer; it was closed");
      visit->answered = false;
      const bool message = PageKey(visit->page) == kTourMessageBox;
      visit->actions.push_back({message ? TourAction::Kind::Ok : TourAction::Kind::Close, 0, {}});
      Continue(visit);
      return;
    }
    std::fprintf(stderr, "tour: %s does not close; giving up\n", visit->name.c_str());
    std::fflush(nullptr);
    std::_Exit(3);
  }

  QWidget* Control(Visit& visit, int id, const char* what) {
    auto* control = visit.page->findChild<QWidget*>(QStringLiteral("control_%1").arg(id));
    if (control == nullptr || !control->isVisibleTo(visit.page) || !control->isEnabled()) {
      problems_.push_back(visit.name + ": cannot " + what + " control " + std::to_string(id) +
                          (control == nullptr ? ": there is none" : ": it is hidden or disabled"));
      return nullptr;
    }
    return control;
  }

  void Do(Visit& visit, const TourAction& action) {
    QWidget* page = visit.page;
    switch (action.kind) {
      case TourAction::Kind::Type:
        if (QWidget* edit = Control(visit, action.control, "type into")) {
          if (qobject_cast<QLineEdit*>(edit) == nullptr && qobject_cast<QPlainTextEdit*>(edit) == nullptr) {
            problems_.push_back(visit.name + ": control " + std::to_string(action.control) + " takes no typing");
            return;
          }
          edit->setFocus(Qt::TabFocusReason);
          const QString text = ToQt(action.text);
          for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            SendKey(edit, 0, text.mid(i, length));
            i += length - 1;
          }
        }
        return;
      case TourAction::Kind::Click:
        if (QWidget* control = Control(visit, action.control, "click")) {
          if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->setFocus(Qt::MouseFocusReason);
            button->click();
          } else if (qobject_cast<QLabel*>(control) != nullptr) {
            const QPointF at(1, 1);
            QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(control, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(control, &release);
          } else {
            control->setFocus(Qt::MouseFocusReason);
          }
        }
        return;
      case TourAction::Kind::Choose:
        if (QWidget* control = Control(visit, action.control, "choose in")) {
          auto* combo = qobject_cast<QComboBox*>(control);
          const int index = combo != nullptr ? combo->findText(ToQt(action.text), Qt::MatchFixedString) : -1;
          if (index < 0) {
            problems_.push_back(visit.name + ": list " + std::to_string(action.control) + " has no entry \"" +
                                action.text + "\"");
            return;
          }
          combo->setFocus(Qt::TabFocusReason);
          combo->setCurrentIndex(index);
          emit combo->activated(index);
        }
        return;
      case TourAction::Kind::Enter:
      case TourAction::Kind::Escape: {
        QWidget* target = page->focusWidget() != nullptr ? page->focusWidget() : page;
        const bool enter = action.kind == TourAction::Kind::Enter;
        SendKey(target, enter ? Qt::Key_Return : Qt::Key_Escape, enter ? QStringLiteral("\r") : QString(QChar(27)));
        return;
      }
      case TourAction::Kind::Close:
        page->close();
        return;
      case TourAction::Kind::Ok:
        if (auto* box = qobject_cast<QMessageBox*>(page)) {
          QAbstractButton* button = box->defaultButton();
          if (button == nullptr && !box->buttons().isEmpty()) button = box->buttons().first();
          if (button != nullptr) button->click();
        } else if (QWidget* control = Control(visit, 1, "press OK on")) {
          if (auto* button = qobject_cast<QAbstractButton*>(control)) button->click();
        }
        return;
      case TourAction::Kind::Picture:
        Picture(*page, PageKey(page), true);
        return;
      case TourAction::Kind::Expect: {
        const auto* dialog = dynamic_cast<const Dialog*>(page);
        const std::string shown = dialog != nullptr ? dialog->GetText(action.control, 4096) : std::string();
        if (dialog == nullptr || shown.rfind(action.text, 0) != 0) {
          problems_.push_back(visit.name + ": control " + std::to_string(action.control) + " shows \"" + shown +
                              "\", not \"" + action.text + "\"");
        }
        return;
      }
      case TourAction::Kind::WaitRaised:
      case TourAction::Kind::WaitFile:
      case TourAction::Kind::WaitClosed:
        return;
    }
  }

  TourAnswers answers_;
  QString folder_;
  const QtWindowBackend& windows_;
  std::map<int, std::size_t> used_;
  std::vector<QPointer<QWidget>> seen_;
  std::vector<std::string> problems_;
  int pictures_ = 0;
};

QtTour::QtTour(TourAnswers answers, std::string picture_folder, const QtWindowBackend& windows)
    : player_(std::make_unique<Player>(std::move(answers), std::move(picture_folder), windows)) {}

QtTour::~QtTour() = default;

TourReport QtTour::Report() const { return player_->Report(); }

}  // namespace platform
