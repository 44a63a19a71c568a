#include "platform/window/qt/qt_windows.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/files/temp_files.h"

namespace platform {

namespace {

constexpr int kReplyMilliseconds = 3000;
// How long a running copy waits for a request that connected, its window frozen meanwhile.
constexpr int kRequestMilliseconds = 500;
constexpr char kRaiseRequest[] = "raise";
// The activation token a Wayland session hands a program it starts
// (xdg-activation): the second start passes its own on, so that the
// compositor lets the running copy take the front.
constexpr char kActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";
constexpr std::size_t kTokenLimit = 200;

// A token is passed on only when it looks like one: printable, no blanks.
bool PlainToken(std::string_view token) {
  if (token.empty() || token.size() > kTokenLimit) return false;
  for (const char c : token) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A directory only this user can enter: the runtime directory the session
// gives, else one of our own below the temporary directory.
bool PrivateDirectory(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
         (status.st_mode & 077) == 0;
}

std::string SocketDirectory() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    if (PrivateDirectory(runtime)) return runtime;
  }
  char temp[kMaxPath + 1];
  const DWORD length = GetTempPathA(sizeof temp, temp);
  if (length == 0 || length >= sizeof temp) return {};
  const std::string own = std::string(temp) + "vexa-" + std::to_string(::getuid());
  ::mkdir(own.c_str(), 0700);
  return PrivateDirectory(own) ? own : std::string();
}

// Only a process of the same user may ask, or answer.
bool SameUser(int descriptor) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// A plain local socket: the single-copy exchange is two short lines, and Qt's
// network module would cost every start its libraries.
class LocalSocket {
 public:
  LocalSocket() : descriptor_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  explicit LocalSocket(int descriptor) : descriptor_(descriptor) {}
  ~LocalSocket() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;

  [[nodiscard]] int get() const { return descriptor_; }
  [[nodiscard]] int Release() { return std::exchange(descriptor_, -1); }

  // False when the path does not fit a socket address.
  static bool Address(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
  }

  bool Connect(const std::string& path) {
    sockaddr_un address;
    return descriptor_ >= 0 && Address(path, address) &&
           ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }

  bool WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }

  // One line of at most `limit` bytes, its end included, or what came before
  // the peer closed, went quiet for the time-out or passed the limit.
  std::string ReadLine(std::size_t limit, int milliseconds) {
    std::string line;
    while (line.size() < limit && (line.empty() || line.back() != '\n')) {
      pollfd wait{descriptor_, POLLIN, 0};
      const int ready = ::poll(&wait, 1, milliseconds);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char c;
      const ssize_t got = ::recv(descriptor_, &c, 1, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      line.push_back(c);
    }
    return line;
  }

 private:
  int descriptor_;
};

class QtMainWindow : public QWidget, public Window {
 public:
  QtMainWindow(const WindowClass& window_class, std::string_view title)
      : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
        Window(window_class.name, std::string(title)) {
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(ToQt(title));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(window_class.background.red, window_class.background.green,
                                                 window_class.background.blue));
    setPalette(background);
    setAutoFillBackground(true);
    if (!window_class.icon_png.empty()) {
      QPixmap icon;
      icon.loadFromData(window_class.icon_png.data(), static_cast<uint>(window_class.icon_png.size()), "PNG");
      setWindowIcon(icon);
    }
    // The system picks the first place and width; this is the size the window
    // has when it is neither maximised nor minimised.
    resize(640, 480);
  }

  void ShowWindow(ShowCommand command) override {
    const bool showing = command != ShowCommand::Hide;
    // As on the system, the window hears of it before it changes.
    if (showing != isVisible()) SendWindowMessage(*this, {WindowEvent::ShowWindow, showing});
    switch (command) {
      case ShowCommand::Hide:
        hide();
        break;
      case ShowCommand::ShowMaximized:
        showMaximized();
        break;
      case ShowCommand::ShowMinimized:
        showMinimized();
        break;
      case ShowCommand::Restore:
        showNormal();
        break;
    }
  }
  void SetTopmost() override { setWindowFlag(Qt::WindowStaysOnTopHint, true); }
  void UpdateWindow() override {
    if (isVisible()) repaint();
  }
  Rect WindowRect() const override {
    const QRect frame = frameGeometry();
    return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
  }
  void MoveWindow(const Rect& rect) override { move(rect.left, rect.top); }

 protected:
  void TitleChanged() override { setWindowTitle(ToQt(Title())); }
  bool Visible() const override { return isVisible(); }
  void SetEnabledState(bool enabled) override { setEnabled(enabled); }
  bool EnabledState() const override { return isEnabled(); }
  // The window has no close box; the wizard ends the run, not the window.
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

struct QtWindowBackend::State {
  QPointer<QEventLoop> loop;
  QSocketNotifier* listener = nullptr;
  std::string socket_path;
  QPointer<QWidget> main_window;
  int raised = 0;

  void Listen(const std::string& path) {
    if (path.empty() || listener != nullptr) return;
    LocalSocket server;
    sockaddr_un address;
    if (server.get() < 0 || !LocalSocket::Address(path, address)) return;
    // A socket left by a copy that ended without closing it answers no one.
    ::unlink(path.c_str());
    if (::bind(server.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
    ::chmod(path.c_str(), 0600);
    if (::listen(server.get(), 4) != 0) {
      ::unlink(path.c_str());
      return;
    }
    socket_path = path;
    listener = new QSocketNotifier(server.Release(), QSocketNotifier::Read);
    QObject::connect(listener, &QSocketNotifier::activated, listener, [this] { Answer(); });
  }

  void StopListening() {
    if (listener == nullptr) return;
    const int descriptor = static_cast<int>(listener->socket());
    delete listener;
    listener = nullptr;
    ::close(descriptor);
    ::unlink(socket_path.c_str());
  }

  // One request at a time; only this user's copies get an answer.
  void Answer() {
    LocalSocket client(::accept4(static_cast<int>(listener->socket()), nullptr, nullptr, SOCK_CLOEXEC));
    if (client.get() < 0 || !SameUser(client.get())) return;
    std::string request = client.ReadLine(kTokenLimit + 16, kRequestMilliseconds);
    if (request.empty() || request.back() != '\n') return;
    request.pop_back();
    const std::string_view line(request);
    const std::string_view verb = line.substr(0, line.find(' '));
    if (verb != kRaiseRequest) return;
    const std::string_view token = verb.size() < line.size() ? line.substr(verb.size() + 1) : std::string_view();
    // Qt's Wayland window activates with the token found here, and takes it away.
    if (PlainToken(token)) qputenv(kActivationTokenVariable, QByteArray(token.data(), static_cast<qsizetype>(token.size())));
    (void)client.WriteAll(Raise().toStdString() + '\n');
  }

  // The last active popup: the topmost modal window, else the main window.
  QString Raise() {
    QWidget* target = QApplication::activeModalWidget();
    if (target == nullptr) target = main_window.data();
    if (target == nullptr) return QStringLiteral("nothing");
    if (target->isMinimized()) target->showNormal();
    target->raise();
    target->activateWindow();
    ++raised;
    return target->objectName();
  }
};

bool DisplayAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::string SingleCopySocketPath(std::string_view class_name, std::string_view title) {
  const std::string directory = SocketDirectory();
  if (directory.empty()) return {};
  // The title may hold any byte; its hash keeps the name short and plain.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : title) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  std::string name;
  for (const char c : class_name) name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return directory + "/" + name + "-" + hex;
}

QtWindowBackend::QtWindowBackend() : state_(std::make_unique<State>()), previous_(SetWindowBackend(this)) {}

QtWindowBackend::~QtWindowBackend() {
  FreeDestroyedWindows();
  state_->StopListening();
  SetWindowBackend(previous_);
}

std::unique_ptr<Window> QtWindowBackend::Make(const WindowClass& window_class, std::string_view title) {
  auto window = std::make_unique<QtMainWindow>(window_class, title);
  state_->main_window = window.get();
  // From now on a second start finds this copy, as it finds the window by class and title.
  state_->Listen(SingleCopySocketPath(window_class.name, title));
  return window;
}

void QtWindowBackend::Post(Window* window, WindowMessage message) {
  QTimer::singleShot(0, qApp, [this, window, message] {
    if (IsWindow(window)) SendWindowMessage(*window, message);
    if (QuitPosted() && !state_->loop.isNull()) state_->loop->exit();
  });
}

int QtWindowBackend::RunMessageLoop() {
  QEventLoop loop;
  state_->loop = &loop;
  if (!QuitPosted()) loop.exec();
  state_->loop = nullptr;
  return PostedExitCode();
}

Rect QtWindowBackend::DesktopClientRect() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QRect area = screen->geometry();
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

bool QtWindowBackend::RaiseRunningCopy(std::string_view class_name, std::string_view title) {
  const std::string path = SingleCopySocketPath(class_name, title);
  if (path.empty()) return false;
  LocalSocket socket;
  if (!socket.Connect(path) || !SameUser(socket.get())) return false;
  std::string request = kRaiseRequest;
  if (const char* token = std::getenv(kActivationTokenVariable); token != nullptr && PlainToken(token)) {
    request += std::string(" ") + token;
  }
  (void)socket.WriteAll(request + '\n');
  std::string raised = socket.ReadLine(256, kReplyMilliseconds);
  while (!raised.empty() && (raised.back() == '\n' || raised.back() == '\r')) raised.pop_back();
  std::fprintf(stderr, "another copy of this program is running; it was asked to bring %s to the front\n",
               raised.empty() ? "its active window" : raised.c_str());
  return true;
}

int QtWindowBackend::RaisedCount() const { return state_->raised; }

}  // namespace platform
