#include "platform/dialog/qt/qt_page.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOption>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextLayout>
#include <QTimer>
#include <QValidator>
#include <utility>

#include "platform/base/fixed_text.h"
#include "platform/dialog/dialog_layout.h"
#include "platform/dialog/dialog_rules.h"
#include "platform/dialog/qt/qt_backend.h"
#include "platform/dialog/qt/qt_style.h"
#include "platform/dialog/resource_module.h"
#include "platform/dialog/text_flow.h"

namespace platform {

namespace {

constexpr int kIconPixels = 32;
// In dialog units: the height of an edit, which a closed drop-down list takes
// too; the least space below a text that grew; a page's margin; how close to
// the bottom a control ends that belongs to the page's foot (its button row).
constexpr int kFieldHeight = 12;
constexpr int kTextGap = 3;
constexpr int kPageMargin = 7;
constexpr int kFootZone = 12;
// Pixels an entry of a dropped list takes beside its text.
constexpr int kListEntryMargin = 12;
// Qt lays out a line of a text box whole, in a time that grows with the square
// of its length where it has no space: a line of 1 MiB took over a minute.
// Lines of at most this many bytes show at once and are broken where a wrap could be.
constexpr std::size_t kLongestShownLine = 4096;

QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string CutBytes(std::string_view text, std::size_t buffer_size) {
  if (buffer_size == 0) return {};
  return std::string(text.substr(0, Utf8CutLength(text, buffer_size - 1)));
}

std::string Cut(const QString& text, std::size_t buffer_size) {
  const QByteArray bytes = text.toUtf8();
  return CutBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), buffer_size);
}

// What a static shows: "&x" underlines x, "&&" is one ampersand.
QString WithoutMnemonic(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown.append(text[i]);
  }
  return shown;
}

bool HasMnemonic(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&') {
      if (text[i + 1] != '&') return true;
      ++i;
    }
  }
  return false;
}

std::size_t Utf8Size(const QString& text) { return static_cast<std::size_t>(text.toUtf8().size()); }

// Qt's edit asks this what to make of each change; the answer is the shared
// edit rule applied to what the change inserted. A change that only deletes
// is taken, so a text the program set longer than the limit can be shortened.
class EditValidator : public QValidator {
 public:
  EditValidator(unsigned style, QLineEdit* edit)
      : QValidator(edit), style_(style), accepted_(edit->text()) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
  }
  void SetLimit(std::size_t limit) { limit_ = limit; }
  // The program's own text is taken whatever its length.
  void Accept(const QString& text) { accepted_ = text; }

  State validate(QString& input, int& cursor) const override {
    if (input == accepted_) return Acceptable;
    // What was inserted lies between the part before and the part after that did not change.
    const qsizetype shorter = std::min(input.size(), accepted_.size());
    qsizetype before = 0;
    while (before < shorter && input[before] == accepted_[before]) ++before;
    if (before > 0 && input[before - 1].isHighSurrogate()) --before;
    qsizetype after = 0;
    while (after < shorter - before && input[input.size() - 1 - after] == accepted_[accepted_.size() - 1 - after]) {
      ++after;
    }
    if (after > 0 && input[input.size() - after].isLowSurrogate()) --after;
    const QByteArray inserted = input.mid(before, input.size() - before - after).toUtf8();
    if (inserted.isEmpty()) return Acceptable;
    const std::size_t kept = Utf8Size(input) - static_cast<std::size_t>(inserted.size());
    const std::string_view view(inserted.constData(), static_cast<std::size_t>(inserted.size()));
    const std::string taken = EditInsertion(style_, limit_, kept, view);
    if (taken.empty()) return Invalid;
    if (taken.size() == static_cast<std::size_t>(inserted.size())) return Acceptable;
    const QString fitted = ToQt(taken);
    input = input.left(before) + fitted + input.right(after);
    cursor = static_cast<int>(before + fitted.size());
    return Acceptable;
  }

 private:
  unsigned style_;
  std::size_t limit_ = kDefaultEditLimit;
  QString accepted_;
};

// A check box or radio button whose mark the shared click rule sets: Qt's
// own toggling on a click is left out, so the rule is the only one.
template <typename Button>
class RuleButton : public Button {
 public:
  using Button::Button;

 protected:
  void nextCheckState() override {}
};

// Lays a text out as a static shows it: at word boundaries, and inside a word
// that is longer than the line, so that nothing runs past the control's right
// edge; "&x" underlines x when `mnemonic` is set. Returns the height it takes.
int LayOutText(QTextLayout& layout, const QString& text, bool mnemonic, bool underline, const QFont& font,
               int width) {
  QString shown;
  int marked = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (mnemonic && text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') marked = static_cast<int>(shown.size());
    }
    shown.append(text[i] == u'\n' ? QChar(QChar::LineSeparator) : text[i]);
  }
  layout.setText(shown);
  layout.setFont(font);
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  if (marked >= 0 && underline) {
    QTextLayout::FormatRange range;
    range.start = marked;
    range.length = 1;
    range.format.setFontUnderline(true);
    layout.setFormats({range});
  }
  // Every line takes the font's height, as the dialog units count a line.
  const int line_height = QFontMetrics(font).height();
  int height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(width, 1));
    line.setPosition(QPointF(0, height));
    height += line_height;
  }
  layout.endLayout();
  return height;
}

// A static text. The label keeps its text for the accessibility interface and
// for a buddy's shortcut, and draws it as LayOutText lays it out.
class StaticText : public QLabel {
 public:
  using QLabel::QLabel;

  // A static whose "&" moves the focus shows it as an underline; the others
  // were given their text without it.
  void ShowMnemonic() { mnemonic_ = true; }
  [[nodiscard]] bool Mnemonic() const { return mnemonic_; }

  // The height the whole text takes at `width`.
  [[nodiscard]] int NeededHeight(int width) const {
    if (text().isEmpty()) return 0;
    QTextLayout layout;
    return LayOutText(layout, text(), Mnemonic(), false, font(), width);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    QTextLayout layout;
    const int height = LayOutText(layout, text(), Mnemonic(),
                                  style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) != 0, font(), width());
    layout.draw(&painter, QPointF(0, 0));
    // A link the keyboard reached shows where it is, as a button does.
    if (hasFocus()) {
      QStyleOptionFocusRect mark;
      mark.initFrom(this);
      mark.rect = QRect(0, 0, std::min(width(), static_cast<int>(layout.boundingRect().width()) + 2),
                        std::min(this->height(), height));
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
    }
  }

 private:
  bool mnemonic_ = false;
};

// A group box whose title wraps onto more lines when it is longer than the
// box is wide; its frame then starts below the title.
class GroupFrame : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

  [[nodiscard]] int LineHeight() const { return fontMetrics().height(); }
  [[nodiscard]] int TitleHeight(int width) const {
    if (title().isEmpty()) return 0;
    QTextLayout layout;
    return LayOutText(layout, title(), true, false, font(), TitleWidth(width));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const int extra = TitleHeight(width()) - LineHeight();
    if (extra <= 0) {
      QGroupBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(option);
    frame.features = option.features;
    frame.lineWidth = option.lineWidth;
    frame.midLineWidth = option.midLineWidth;
    frame.rect = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    frame.rect.setTop(frame.rect.top() + extra);
    painter.drawPrimitive(QStyle::PE_FrameGroupBox, frame);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    QTextLayout layout;
    LayOutText(layout, title(), true, style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) != 0,
               font(), TitleWidth(width()));
    layout.draw(&painter, QPointF(TitleIndent(), 0));
  }

 private:
  [[nodiscard]] int TitleIndent() const {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return std::max(
        0, style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this).left());
  }
  [[nodiscard]] int TitleWidth(int width) const { return width - 2 * TitleIndent(); }
};

// A push button that leaves Enter to the page, where the shared rule decides
// which button it presses.
class PageButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      event->ignore();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

QPixmap IconPixmap(int icon_id) {
  const auto png = FindIconPng(icon_id);
  QPixmap pixmap;
  if (!png.empty()) pixmap.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG");
  return pixmap;
}

EditValidator* ValidatorOf(QLineEdit* edit) {
  return const_cast<EditValidator*>(dynamic_cast<const EditValidator*>(edit->validator()));
}

// The side-bitmap panel and other frame statics: a white frame; the page's
// procedure draws into it while it paints.
class FrameWidget : public QWidget {
 public:
  FrameWidget(QtPage* page, int id, QWidget* parent) : QWidget(parent), page_(page), id_(id) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    page_->PaintFrame(id_, painter);
  }

 private:
  QtPage* page_;
  int id_;
};

// A page's drop-down list as a screen reader meets it: named by its label,
// its value the entry it shows, its one child the list that drops down. Qt's
// own interface gives a list on this system the entry it shows as its name.
class PageListAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit PageListAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {
    addControllingSignal(QStringLiteral("activated(int)"));
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return widget()->accessibleName();
    if (kind == QAccessible::Value) return Combo()->currentText();
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Combo()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
  }

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == Combo()->view() ? 0 : -1;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      Combo()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

  // The value as text; a list holds no number.
  QVariant currentValue() const override { return Combo()->currentText(); }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return {}; }
  QVariant minimumValue() const override { return {}; }
  QVariant minimumStepSize() const override { return {}; }

 private:
  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

// A static that answers clicks, as a screen reader meets it: a link named by
// its text, which its action follows.
class PageLinkAccessible : public QAccessibleWidget {
 public:
  explicit PageLinkAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return widget()->accessibleName();
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    return state;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    // Following the link is what Space does on it.
    widget()->setFocus(Qt::OtherFocusReason);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(widget(), &press);
  }
};

// The lists and links of pages, marked by these properties, get the interfaces above.
constexpr char kPageListProperty[] = "vexa_page_list";
constexpr char kPageLinkProperty[] = "vexa_page_link";

QAccessibleInterface* PageControlFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  // A page is a dialog to a screen reader, which then reads its title when it opens.
  if (dynamic_cast<QtPage*>(widget) != nullptr) return new QAccessibleWidget(widget, QAccessible::Dialog);
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->property(kPageListProperty).toBool()) {
    return new PageListAccessible(combo);
  }
  if (widget->property(kPageLinkProperty).toBool()) return new PageLinkAccessible(widget);
  return nullptr;
}

}  // namespace

QtPage* AsQtPage(Dialog* dialog) { return dynamic_cast<QtPage*>(dialog); }

QWidget* OwnerWidget(Dialog* owner) {
  QWidget* widget = dynamic_cast<QWidget*>(owner);
  // A window owned by a minimised one would go with it where window managers
  // hide the transients of a minimised window ("/chained" shows the main
  // window minimised): it stands alone then, over the screen's middle. A
  // page hidden while another is over it (the location page under the
  // privacy page) stays the owner.
  if (widget == nullptr || widget->window()->isMinimized()) return nullptr;
  return widget;
}

void PlaceOverOwner(QWidget& window) {
  const QWidget* owner = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // A page hidden under another keeps its place; a minimised owner stands
  // nowhere, and the window then takes the middle of the screen.
  const QRect over = owner != nullptr && !owner->isMinimized() ? owner->frameGeometry() : area;
  const QRect frame = window.frameGeometry();
  const Rect place = CentredPlace({over.left(), over.top(), over.left() + over.width(), over.top() + over.height()},
                                  {frame.width(), frame.height()},
                                  {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
  window.move(place.left, place.top);
}

void KeepAboveWhereOwnerIs(QWidget& window, Dialog* owner) {
  const auto* widget = dynamic_cast<QWidget*>(owner);
  if (widget != nullptr && widget->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
}

QtPage::QtPage(const DialogTemplate& source, DialogProc proc, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      template_(source),
      proc_(std::move(proc)),
      title_(source.title),
      units_(QtBaseUnits(source.font_face, source.font_points)) {
  setFont(DialogFont(source.font_points));
  setWindowTitle(ToQt(source.title));
  setObjectName(QStringLiteral("dialog_%1").arg(source.id));
  const Rect client = DialogUnitsToPixels(0, 0, source.width, source.height, units_);
  size_ = {client.Width(), client.Height()};
  setFixedSize(size_.width, size_.height);
  static const bool factory_installed = [] {
    QAccessible::installFactory(PageControlFactory);
    return true;
  }();
  (void)factory_installed;
  Build();
  focus_watch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if ((old != nullptr && isAncestorOf(old)) || (now != nullptr && isAncestorOf(now))) MarkDefaultButton();
  });
}

QtPage::~QtPage() {
  // Destroying the widget moves the focus, which this page must no longer hear of.
  disconnect(focus_watch_);
  for (auto& [id, timer] : timers_) timer->stop();
}

void QtPage::Build() {
  const int field_height = DialogUnitsToPixels(0, 0, 0, kFieldHeight, units_).Height();
  for (const ControlTemplate& control : template_.controls) {
    QWidget* widget = MakeWidget(control);
    widget->setObjectName(QStringLiteral("control_%1").arg(control.id));
    Rect place = DialogUnitsToPixels(control.x, control.y, control.width, control.height, units_);
    if (control.kind == ControlKind::ComboBox) {
      // The template's height includes the dropped list; the closed box is as high as an edit.
      place.bottom = place.top + std::min(place.Height(), field_height);
    } else if (control.kind == ControlKind::Icon) {
      place.right = place.left + kIconPixels;
      place.bottom = place.top + kIconPixels;
    }
    widget->setGeometry(place.left, place.top, place.Width(), place.Height());
    widget->setVisible((control.state & kHidden) == 0);
    widget->setEnabled((control.state & kDisabled) == 0);
    if (control.kind == ControlKind::GroupBox) widget->lower();
    controls_.push_back(
        {&control, widget, ComboList((control.style & kCbsSort) != 0), control.text, ToQt(control.text), place});
    if (control.kind == ControlKind::ComboBox && *control.text != '\0') ComboAdd(control.id, control.text);
  }
  // Tab order is the template's order; a static's "&" moves to the next control that takes focus.
  QWidget* previous = nullptr;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    QWidget* widget = controls_[i].widget;
    if (widget->focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
  // A field's label is its buddy too, which tells a screen reader what the field is.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const ControlKind kind = controls_[i].source->kind;
    if (kind != ControlKind::Edit && kind != ControlKind::ComboBox) continue;
    const auto label = LabelOf(template_, i);
    if (!label || controls_[*label].source->kind != ControlKind::Text) continue;
    if (auto* text = qobject_cast<QLabel*>(controls_[*label].widget)) text->setBuddy(controls_[i].widget);
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const ControlTemplate& source = *controls_[i].source;
    if (!HasMnemonic(source.text)) continue;
    if (source.kind == ControlKind::GroupBox) {
      controls_[i].widget->installEventFilter(this);
      continue;
    }
    auto* label = dynamic_cast<StaticText*>(controls_[i].widget);
    if (label == nullptr || (source.style & kSsNoPrefix) != 0) continue;
    if (QWidget* next = NextFocusable(i)) {
      label->setBuddy(next);
      label->ShowMnemonic();
      label->setText(ToQt(source.text));
    }
  }
  Refresh();
}

void QtPage::Refresh() {
  refresh_pending_ = false;
  NameControls();
  LayOutTexts();
}

void QtPage::RefreshSoon() {
  if (sending_ > 0) {
    refresh_pending_ = true;
  } else {
    Refresh();
  }
}

void QtPage::LayOutTexts() {
  std::vector<LayoutBox> boxes;
  int title_line = 0;
  for (const Control& control : controls_) {
    LayoutBox box{LayoutRole::Other, control.place, control.widget->isVisibleTo(this), 0};
    if (auto* text = dynamic_cast<StaticText*>(control.widget)) {
      box.role = LayoutRole::Text;
      box.text_height = text->NeededHeight(control.place.Width());
    } else if (auto* group = dynamic_cast<GroupFrame*>(control.widget)) {
      box.role = LayoutRole::Group;
      box.text_height = group->TitleHeight(control.place.Width());
      title_line = group->LineHeight();
    }
    boxes.push_back(box);
  }
  const auto vertical = [this](int units) { return DialogUnitsToPixels(0, 0, 0, units, units_).Height(); };
  const LayoutSpacing spacing{title_line, vertical(kTextGap), vertical(kPageMargin), vertical(kFootZone)};
  const PageLayout layout = FitTexts(boxes, size_, spacing);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const Rect& rect = layout.rects[i];
    controls_[i].widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  }
  setFixedSize(layout.size.width, layout.size.height);
}

void QtPage::NameControls() {
  std::vector<std::string> texts;
  texts.reserve(controls_.size());
  for (const Control& control : controls_) texts.push_back(control.text);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const ControlTemplate& source = *controls_[i].source;
    if (!TakesFocus(source) && source.kind != ControlKind::Text) continue;
    const QString shown = ToQt(AccessibleName(template_, i, texts));
    if (controls_[i].widget->accessibleName() != shown) controls_[i].widget->setAccessibleName(shown);
  }
}

void QtPage::MarkDefaultButton() {
  const int marked = EnterButton(*this);
  for (const Control& control : controls_) {
    if (auto* button = qobject_cast<QPushButton*>(control.widget)) {
      button->setDefault(marked != 0 && control.source->id == marked);
    }
  }
}

QWidget* QtPage::NextFocusable(std::size_t index) const {
  for (std::size_t step = 1; step < controls_.size(); ++step) {
    QWidget* next = controls_[(index + step) % controls_.size()].widget;
    if (next->focusPolicy() != Qt::NoFocus) return next;
  }
  return nullptr;
}

QWidget* QtPage::MakeWidget(const ControlTemplate& control) {
  const int id = control.id;
  const QString text = ToQt(control.text);
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      auto* button = new PageButton(text, this);
      button->setAutoDefault(false);
      button->setDefault(control.kind == ControlKind::DefaultPushButton);
      connect(button, &QPushButton::clicked, this, [this, id] { Clicked(id); });
      return button;
    }
    case ControlKind::AutoCheckBox: {
      auto* box = new RuleButton<QCheckBox>(text, this);
      connect(box, &QCheckBox::clicked, this, [this, id] { Clicked(id); });
      return box;
    }
    case ControlKind::AutoRadioButton: {
      auto* radio = new RuleButton<QRadioButton>(text, this);
      // The group lets the arrow keys move within it; the click rule sets the marks.
      const std::vector<int> group = RadioGroup(template_, id);
      if (group.empty()) {
        radio->setAutoExclusive(false);
      } else {
        QButtonGroup*& buttons = radio_groups_[group.front()];
        if (buttons == nullptr) buttons = new QButtonGroup(this);
        buttons->addButton(radio);
      }
      connect(radio, &QRadioButton::clicked, this, [this, id] { Clicked(id); });
      return radio;
    }
    case ControlKind::GroupBox: {
      auto* group = new GroupFrame(text, this);
      group->setFocusPolicy(Qt::NoFocus);
      return group;
    }
    case ControlKind::Text: {
      auto* label = new StaticText(this);
      // Marked before it has a text: setting one tells the accessibility
      // interface, which then keeps the kind of interface it made first.
      if (IsLink(control)) label->setProperty(kPageLinkProperty, true);
      label->setText(WithoutMnemonic(text));
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setFocusPolicy(Qt::NoFocus);
      if (IsLink(control)) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
        label->setFocusPolicy(Qt::StrongFocus);
      }
      return label;
    }
    case ControlKind::Icon: {
      auto* label = new QLabel(this);
      label->setFocusPolicy(Qt::NoFocus);
      label->setPixmap(IconPixmap(control.icon));
      return label;
    }
    case ControlKind::Frame: {
      auto* frame = new FrameWidget(this, id, this);
      frame->setFocusPolicy(Qt::NoFocus);
      return frame;
    }
    case ControlKind::Edit: {
      if ((control.style & kEsMultiLine) != 0) {
        auto* edit = new QPlainTextEdit(this);
        edit->setReadOnly((control.style & kEsReadOnly) != 0);
        edit->setVerticalScrollBarPolicy((control.style & kWsVScroll) != 0 ? Qt::ScrollBarAlwaysOn
                                                                           : Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(true);
        return edit;
      }
      auto* edit = new QLineEdit(text, this);
      if ((control.style & kEsReadOnly) != 0) {
        edit->setReadOnly(true);
        // A field that shows a value and takes no typing has the page's background, not an edit's.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
      }
      edit->setValidator(new EditValidator(control.style, edit));
      connect(edit, &QLineEdit::textEdited, this, [this, id] { Send({DialogEvent::Command, id, kEnChange}); });
      return edit;
    }
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(this);
      combo->setProperty(kPageListProperty, true);
      combo->installEventFilter(this);
      combo->view()->installEventFilter(this);
      connect(combo, &QComboBox::activated, this, [this, id](int index) {
        if (Control* found = FindCombo(id)) found->list.Select(index);
        Send({DialogEvent::Command, id, kCbnSelChange});
      });
      return combo;
    }
  }
  return new QWidget(this);
}

bool QtPage::Initialise(void* param) {
  const INT_PTR focus_default = Send({DialogEvent::InitDialog, 0, 0, param});
  if (ended_) return false;
  if (focus_default != kFalse) {
    if (QWidget* widget = ControlWidget(DefaultFocus(*this))) widget->setFocus(Qt::OtherFocusReason);
  }
  MarkDefaultButton();
  return true;
}

INT_PTR QtPage::RunLoop() {
  setWindowModality(Qt::ApplicationModal);
  PlaceOverOwner(*this);
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  loop_ = &loop;
  if (!ended_) loop.exec();
  loop_ = nullptr;
  return result_;
}

void QtPage::SendDestroy() {
  Send({DialogEvent::Destroy});
  for (auto& [id, timer] : timers_) timer->stop();
  hide();
}

INT_PTR QtPage::Send(const DialogMessage& message) {
  ++sending_;
  const INT_PTR result = proc_(*this, message);
  // Texts and controls the procedure changed are laid out once it is done.
  if (--sending_ == 0 && refresh_pending_) Refresh();
  return result;
}

QWidget* QtPage::ControlWidget(int id) const {
  const Control* control = Find(id);
  return control != nullptr ? control->widget : nullptr;
}

QWidget* QtPage::WidgetAt(std::size_t index) const {
  return index < controls_.size() ? controls_[index].widget : nullptr;
}

const QtPage::Control* QtPage::Find(int id) const {
  if (id == kNoId || id == kDialogItself) return nullptr;
  for (const Control& control : controls_) {
    if (control.source->id == id) return &control;
  }
  return nullptr;
}
QtPage::Control* QtPage::Find(int id) { return const_cast<Control*>(std::as_const(*this).Find(id)); }
const QtPage::Control* QtPage::FindCombo(int id) const {
  const Control* control = Find(id);
  return control != nullptr && control->source->kind == ControlKind::ComboBox ? control : nullptr;
}
QtPage::Control* QtPage::FindCombo(int id) { return const_cast<Control*>(std::as_const(*this).FindCombo(id)); }

bool QtPage::HasControl(int id) const { return Find(id) != nullptr; }

unsigned QtPage::Style(int id) const {
  const Control* control = Find(id);
  return control != nullptr ? control->source->style : 0;
}

std::string QtPage::GetText(int id, std::size_t buffer_size) const {
  if (id == kDialogItself) return CutBytes(title_, buffer_size);
  const Control* control = Find(id);
  if (control == nullptr) return {};
  QWidget* widget = control->widget;
  switch (control->source->kind) {
    case ControlKind::Edit:
      // An edit the user has not changed gives back the bytes it was given, also
      // those that are no UTF-8 and show as replacement characters.
      if (auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr && edit->text() != control->shown) {
        return Cut(edit->text(), buffer_size);
      }
      return CutBytes(control->text, buffer_size);
    case ControlKind::ComboBox: {
      const int selection = control->list.Selection();
      return selection < 0 ? std::string() : CutBytes(control->list.Item(selection), buffer_size);
    }
    default:
      return CutBytes(control->text, buffer_size);
  }
}

void QtPage::SetControlText(Control& control, std::string_view text) {
  control.text = text;
  // Texts carry the system's CR LF line ends (a formatted "%n" gives them); Qt shows LF alone.
  QString shown = ToQt(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QWidget* widget = control.widget;
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(shown);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(shown);
  } else if (auto* label = dynamic_cast<StaticText*>(widget)) {
    label->setText(label->Mnemonic() ? shown : WithoutMnemonic(shown));
  } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    if (EditValidator* validator = ValidatorOf(line)) validator->Accept(shown);
    line->setText(shown);
    control.shown = line->text();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    plain->setPlainText(plain->isReadOnly() ? ToQt(TextForReading(text, kLongestShownLine)) : shown);
  }
}

void QtPage::SetText(int id, std::string_view text) {
  if (id == kDialogItself) {
    title_ = text;
    setWindowTitle(ToQt(text));
  } else if (Control* control = Find(id)) {
    SetControlText(*control, text);
    RefreshSoon();
  }
}

void QtPage::SetTextLimit(int id, std::size_t bytes) {
  Control* control = Find(id);
  if (control == nullptr) return;
  if (auto* edit = qobject_cast<QLineEdit*>(control->widget)) {
    if (EditValidator* validator = ValidatorOf(edit)) validator->SetLimit(EditLimit(bytes));
  }
}

void QtPage::KeepFocusWhileAway(bool away) {
  // A page hidden or disabled while another window is over it gets its focus
  // back where it was when it returns, as the system's dialogs keep theirs.
  if (away) {
    if (const int focused = FocusedControl(); focused != 0) focus_while_away_ = focused;
  } else if (focus_while_away_ != 0 && isVisible() && isEnabled()) {
    SetFocus(std::exchange(focus_while_away_, 0));
  }
}

void QtPage::Show(int id, bool visible) {
  if (id == kDialogItself) {
    if (!visible) KeepFocusWhileAway(true);
    setVisible(visible);
    if (visible) KeepFocusWhileAway(false);
  } else if (Control* control = Find(id)) {
    control->widget->setVisible(visible);
    RefreshSoon();
  }
}

bool QtPage::IsVisible(int id) const {
  if (id == kDialogItself) return isVisible();
  const Control* control = Find(id);
  return control != nullptr && control->widget->isVisibleTo(const_cast<QtPage*>(this));
}

void QtPage::Enable(int id, bool enabled) {
  if (id == kDialogItself) {
    if (!enabled) KeepFocusWhileAway(true);
    setEnabled(enabled);
    if (enabled) KeepFocusWhileAway(false);
  } else if (Control* control = Find(id)) {
    control->widget->setEnabled(enabled);
  }
}

bool QtPage::IsEnabled(int id) const {
  if (id == kDialogItself) return isEnabled();
  const Control* control = Find(id);
  return control != nullptr && control->widget->isEnabledTo(const_cast<QtPage*>(this));
}

void QtPage::SetCheck(int id, int state) {
  Control* control = Find(id);
  if (control == nullptr) return;
  auto* button = qobject_cast<QAbstractButton*>(control->widget);
  if (button == nullptr || !button->isCheckable()) return;
  QButtonGroup* group = button->group();
  // An exclusive group refuses to clear its last checked button; the system's radio buttons allow it.
  if (group != nullptr) group->setExclusive(false);
  button->setChecked(state == kChecked);
  if (group != nullptr) group->setExclusive(true);
}

int QtPage::GetCheck(int id) const {
  const Control* control = Find(id);
  if (control == nullptr) return kUnchecked;
  auto* button = qobject_cast<QAbstractButton*>(control->widget);
  return button != nullptr && button->isCheckable() && button->isChecked() ? kChecked : kUnchecked;
}

void QtPage::Click(int id) {
  Control* control = Find(id);
  if (control == nullptr || !IsVisible(id) || !IsEnabled(id)) return;
  if (TakesFocus(*control->source)) control->widget->setFocus(Qt::MouseFocusReason);
  if (auto* button = qobject_cast<QAbstractButton*>(control->widget)) {
    button->click();  // the way a mouse click goes, ending in Clicked
  } else if (const auto notification = ApplyClick(*this, id)) {
    Send(*notification);
  }
}

void QtPage::Clicked(int id) {
  if (const auto notification = ApplyClick(*this, id)) Send(*notification);
}

void QtPage::ComboReset(int id) {
  if (Control* control = FindCombo(id)) {
    control->list.Reset();
    static_cast<QComboBox*>(control->widget)->clear();
    static_cast<QComboBox*>(control->widget)->view()->setMinimumWidth(0);
  }
}

int QtPage::ComboAdd(int id, std::string_view text) {
  Control* control = FindCombo(id);
  if (control == nullptr) return kComboError;
  const int index = control->list.Add(text);
  auto* combo = static_cast<QComboBox*>(control->widget);
  combo->insertItem(index, ToQt(text));
  // The dropped list, below its box and as wide as the box at least, shows its
  // widest entry whole.
  QAbstractItemView* view = combo->view();
  const int needed = view->fontMetrics().horizontalAdvance(ToQt(text)) + 2 * view->frameWidth() +
                     view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + kListEntryMargin;
  if (needed > view->minimumWidth()) view->setMinimumWidth(needed);
  combo->setCurrentIndex(control->list.Selection());
  return index;
}

int QtPage::ComboCount(int id) const {
  const Control* control = FindCombo(id);
  return control != nullptr ? control->list.Count() : kComboError;
}

int QtPage::ComboFindExact(int id, int start, std::string_view text) const {
  const Control* control = FindCombo(id);
  return control != nullptr ? control->list.FindExact(start, text) : kComboError;
}

int QtPage::ComboSelectString(int id, int start, std::string_view text) {
  Control* control = FindCombo(id);
  if (control == nullptr) return kComboError;
  const int index = control->list.FindPrefix(start, text);
  if (index >= 0) ComboSetSelection(id, index);
  return index;
}

int QtPage::ComboSetSelection(int id, int index) {
  Control* control = FindCombo(id);
  if (control == nullptr) return kComboError;
  const int selected = control->list.Select(index);
  static_cast<QComboBox*>(control->widget)->setCurrentIndex(control->list.Selection());
  return selected;
}

int QtPage::ComboSelection(int id) const {
  const Control* control = FindCombo(id);
  return control != nullptr ? control->list.Selection() : kComboError;
}

std::string QtPage::ComboItemText(int id, int index, std::size_t buffer_size) const {
  const Control* control = FindCombo(id);
  if (control == nullptr || index < 0 || index >= control->list.Count()) return {};
  return CutBytes(control->list.Item(index), buffer_size);
}

void QtPage::ComboShowDropDown(int id, bool shown) {
  Control* control = FindCombo(id);
  if (control == nullptr) return;
  QPointer<QComboBox> combo = static_cast<QComboBox*>(control->widget);
  // Posted, as the page posts CB_SHOWDROPDOWN from inside its focus notification.
  QTimer::singleShot(0, this, [combo, shown] {
    if (combo.isNull()) return;
    if (shown) {
      combo->showPopup();
    } else {
      combo->hidePopup();
    }
  });
}

void QtPage::SelectAllText(int id) {
  if (Control* control = Find(id)) {
    if (auto* edit = qobject_cast<QLineEdit*>(control->widget)) edit->selectAll();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control->widget)) plain->selectAll();
  }
}

void QtPage::SetFocus(int id) {
  if (Control* control = Find(id)) control->widget->setFocus(Qt::OtherFocusReason);
  // An inactive page moves its focus without telling the application.
  MarkDefaultButton();
}

int QtPage::FocusedControl() const {
  const QWidget* focused = focusWidget();
  for (const Control& control : controls_) {
    if (control.widget == focused) return control.source->id;
  }
  return 0;
}

void QtPage::SetTimer(int timer_id, unsigned milliseconds) {
  QTimer*& timer = timers_[timer_id];
  if (timer == nullptr) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer_id] { Send({DialogEvent::Timer, timer_id}); });
  }
  timer->start(static_cast<int>(milliseconds));
}

void QtPage::KillTimer(int timer_id) {
  const auto found = timers_.find(timer_id);
  if (found != timers_.end()) found->second->stop();
}

void QtPage::End(INT_PTR result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  if (!loop_.isNull()) loop_->exit();
}

Size QtPage::ClientSize(int id) const {
  const Control* control = Find(id);
  if (control == nullptr) return {};
  return {control->widget->width(), control->widget->height()};
}

void QtPage::PaintFrame(int id, QPainter& painter) {
  painter_ = &painter;
  painting_ = id;
  Send({DialogEvent::Paint});
  painter_ = nullptr;
  painting_ = 0;
}

void QtPage::FillRect(int id, const Rect& rect, Colour colour) {
  if (painter_ == nullptr || painting_ != id) {
    Invalidate(id);
    return;
  }
  painter_->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                     QColor(colour.red, colour.green, colour.blue));
}

void QtPage::DrawImage(int id, int x, int y, const Image& image) {
  if (painter_ == nullptr || painting_ != id) {
    Invalidate(id);
    return;
  }
  if (image.width <= 0 || image.height <= 0) return;
  const QImage picture(image.rgb.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888);
  painter_->drawImage(x, y, picture);
}

void QtPage::Invalidate(int id) {
  if (QWidget* widget = ControlWidget(id)) widget->update();
}

void QtPage::SetTextColour(int id, Colour colour) {
  if (QWidget* widget = ControlWidget(id)) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(colour.red, colour.green, colour.blue));
    widget->setPalette(palette);
  }
}

void QtPage::SetUnderline(int id, bool underline) {
  if (QWidget* widget = ControlWidget(id)) {
    QFont font = widget->font();
    font.setUnderline(underline);
    widget->setFont(font);
  }
}

void QtPage::SetIcon(int id, int icon_id) {
  if (auto* button = qobject_cast<QAbstractButton*>(ControlWidget(id))) {
    button->setIcon(QIcon(IconPixmap(icon_id)));
  }
}

void QtPage::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & ~(Qt::KeypadModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Where the window system leaves the keys with the page while its list is
  // dropped open (a Wayland compositor that gives the list no keyboard grab),
  // Enter and Escape close the list, as they do when the list has the keys.
  const bool closes_list = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
                           event->key() == Qt::Key_Enter;
  if (auto* combo = qobject_cast<QComboBox*>(focusWidget()); closes_list && combo != nullptr && combo->view()->isVisible()) {
    const int id = FocusedControl();
    const auto change = event->key() == Qt::Key_Escape
                            ? std::nullopt
                            : TakeHighlightedEntry(*this, id, combo->view()->currentIndex().row());
    combo->hidePopup();
    if (change) Send(*change);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Escape:
      Send(EscapeMessage());
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (const auto command = EnterMessage(*this)) Send(*command);
      return;
    case Qt::Key_Space:
      if (const auto command = SpaceMessage(*this)) {
        Send(*command);
        return;
      }
      QWidget::keyPressEvent(event);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

bool QtPage::focusNextPrevChild(bool next) {
  // Tab and Shift+Tab from any control of the page come here.
  const TabDirection direction = next ? TabDirection::Forward : TabDirection::Backward;
  if (QWidget* widget = ControlWidget(NextTabStop(*this, FocusedControl(), direction))) {
    widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  }
  return true;
}

void QtPage::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!ended_) Send({DialogEvent::Close});
}

bool QtPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    const bool alt_letter = (key->modifiers() & Qt::AltModifier) != 0 && !key->text().isEmpty();
    for (Control& control : controls_) {
      auto* combo = qobject_cast<QComboBox*>(control.widget);
      if ((!tab && !alt_letter) || combo == nullptr || combo->view() != watched) continue;
      if (alt_letter) {
        // Alt and a letter in an open list close it, keeping its entry, and
        // reach their control as they do from anywhere else on the page.
        const QString lower = key->text().toLower();
        const auto change = TakeHighlightedEntry(*this, control.source->id, combo->view()->currentIndex().row());
        combo->hidePopup();
        if (change) Send(*change);
        const int target = MnemonicControl(*this, lower.isEmpty() ? 0 : static_cast<char32_t>(lower.toUcs4().value(0)));
        if (target != 0) {
          const ControlKind kind = FindControl(template_, target)->kind;
          if (kind == ControlKind::Edit || kind == ControlKind::ComboBox) {
            SetFocus(target);
          } else {
            Click(target);
          }
        }
        return true;
      }
      // Tab in an open list keeps the entry it highlights, closes it and moves on.
      const bool forward = key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier) == 0;
      const int id = control.source->id;
      const auto change = TakeHighlightedEntry(*this, id, combo->view()->currentIndex().row());
      combo->hidePopup();
      if (change) Send(*change);
      if (FocusedControl() == id || focusWidget() == nullptr) focusNextPrevChild(forward);
      return true;
    }
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const Control& control = controls_[i];
    if (control.widget != watched) continue;
    // A group box's "&" moves the focus on to the next control, as a static's does.
    if (event->type() == QEvent::Shortcut && control.source->kind == ControlKind::GroupBox) {
      if (QWidget* next = NextFocusable(i)) next->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
    // The focus coming back from the box's own list is no new focus: the list
    // belongs to the box, and a page that drops it open on focus would reopen it.
    if (event->type() == QEvent::FocusIn && control.source->kind == ControlKind::ComboBox &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      Send({DialogEvent::Command, control.source->id, kCbnSetFocus});
    } else if (event->type() == QEvent::MouseButtonRelease && control.source->kind == ControlKind::Text &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      Clicked(control.source->id);
    }
    break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace platform
