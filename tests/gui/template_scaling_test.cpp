// Every template rendered offscreen at scale factor 1 and at 2 (QT_SCALE_FACTOR,
// as on a HiDPI screen), each in a process of its own, as it starts, with
// every control shown, and with the longest texts of the product's files: at
// each scale no control covers another or leaves the page and no text is cut,
// and at 2 every control keeps its place and size relative to the page. The
// pictures stay in the build folder (scaled/1, scaled/2) to be looked at.
//
//   template_scaling_test                        the test
//   template_scaling_test --render <folder>      one scale: pictures and geometry.txt
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QtTest>
#include <filesystem>
#include <map>

#include "platform/dialog/qt/qt_backend.h"
#include "platform/dialog/resource_module.h"
#include "resources/program_resources.h"
#include "tests/gui/filled_template.h"
#include "tests/gui/gui_support.h"

using namespace testing_support;

namespace {

const ProductNames kDemo{"Vexa Demo Editor", "Quintarbel Demo Software", "Quintarbel"};

// The geometry one render wrote, in device pixels, by picture name.
struct Picture {
  QSize page;
  std::map<int, QRect> controls;  // visible controls by template index
  QStringList problems;
};

int Render(const QString& folder, int argc, char** argv) {
  std::filesystem::current_path(VEXA_DEMO_DIR);  // where the settings name their pictures
  platform::QtDialogBackend backend(argc, argv);
  platform::SetResourceModule(&resources::ProgramResources());
  QDir().mkpath(folder);
  QFile out(folder + "/geometry.txt");
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  QTextStream geometry(&out);
  const std::string settings = VEXA_DEMO_DIR "/vexa32.ini";
  const std::string offer = VEXA_DEMO_DIR "/offer.bmp";
  for (const auto& source : resources::ProgramResources().templates) {
    struct Variant {
      Filling filling;
      const char* suffix;
    };
    for (const Variant& variant : {Variant{Filling::AsStarted, ""}, Variant{Filling::AllShown, "-all"},
                                   Variant{Filling::LongTexts, "-long"}}) {
      if (variant.filling == Filling::LongTexts && !ShowsProductTexts(source)) continue;
      const FilledTemplate filled(source.id, variant.filling == Filling::LongTexts ? LongestNames() : kDemo,
                                  settings, offer, variant.filling);
      const QString name = QString::number(source.id) + variant.suffix;
      if (filled.Page() == nullptr) {
        geometry << "problem " << name << " cannot be opened\n";
        continue;
      }
      platform::QtPage& page = *platform::AsQtPage(filled.Page());
      platform::PumpEvents();
      const qreal ratio = page.devicePixelRatioF();
      geometry << name << " page " << qRound(page.width() * ratio) << ' ' << qRound(page.height() * ratio)
               << '\n';
      for (std::size_t i = 0; i < source.controls.size(); ++i) {
        const QWidget* widget = page.WidgetAt(i);
        if (!widget->isVisibleTo(&page)) continue;
        const QRect place = widget->geometry();
        geometry << name << ' ' << i << ' ' << qRound(place.x() * ratio) << ' ' << qRound(place.y() * ratio)
                 << ' ' << qRound(place.width() * ratio) << ' ' << qRound(place.height() * ratio) << '\n';
      }
      for (const std::string& problem : LayoutProblems(page)) {
        geometry << "problem " << name << ' ' << QString::fromStdString(problem).replace('\n', ' ') << '\n';
      }
      page.grab().save(folder + "/" + name + ".png");
    }
  }
  return 0;
}

std::map<QString, Picture> Read(const QString& folder) {
  std::map<QString, Picture> pictures;
  QFile in(folder + "/geometry.txt");
  if (!in.open(QIODevice::ReadOnly)) return pictures;
  QTextStream lines(&in);
  for (QString line = lines.readLine(); !line.isNull(); line = lines.readLine()) {
    const QStringList words = line.split(' ');
    if (words[0] == "problem") {
      pictures[words[1]].problems << words.mid(2).join(' ');
    } else if (words[1] == "page") {
      pictures[words[0]].page = QSize(words[2].toInt(), words[3].toInt());
    } else {
      pictures[words[0]].controls[words[1].toInt()] =
          QRect(words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt());
    }
  }
  return pictures;
}

}  // namespace

class TemplateScalingTest : public QObject {
  Q_OBJECT

  std::map<int, std::map<QString, Picture>> scales_;

  static QString Folder(int scale) { return QStringLiteral(VEXA_PICTURE_DIR "/%1").arg(scale); }

 private slots:
  void initTestCase() {
    for (int scale : {1, 2}) {
      QProcess render;
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert("QT_QPA_PLATFORM", "offscreen");
      environment.insert("QT_SCALE_FACTOR", QString::number(scale));
      render.setProcessEnvironment(environment);
      render.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      render.start(QCoreApplication::applicationFilePath(), {"--render", Folder(scale)});
      QVERIFY(render.waitForFinished(120000));
      QCOMPARE(render.exitCode(), 0);
      scales_[scale] = Read(Folder(scale));
      QVERIFY(!scales_[scale].empty());
    }
    QCOMPARE(scales_[1].size(), scales_[2].size());
  }

  void nothingCoversAnythingAndNoTextIsCut_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("picture");
    for (const auto& [scale, pictures] : scales_) {
      for (const auto& [name, picture] : pictures)
        QTest::addRow("%s at %d", qPrintable(name), scale) << scale << name;
    }
  }
  void nothingCoversAnythingAndNoTextIsCut() {
    QFETCH(int, scale);
    QFETCH(QString, picture);
    const QStringList& problems = scales_[scale][picture].problems;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
  }

  // Twice the scale, twice every place and size: the proportions are kept.
  void controlsKeepTheirProportions_data() {
    QTest::addColumn<QString>("picture");
    for (const auto& [name, picture] : scales_[1]) QTest::addRow("%s", qPrintable(name)) << name;
  }
  void controlsKeepTheirProportions() {
    QFETCH(QString, picture);
    const Picture& one = scales_[1][picture];
    const Picture& two = scales_[2][picture];
    // A pixel of rounding per dialog-unit conversion at each scale.
    constexpr int kSlack = 2;
    const auto near = [](int twice, int once) { return std::abs(twice - 2 * once) <= kSlack; };
    QVERIFY2(near(two.page.width(), one.page.width()) && near(two.page.height(), one.page.height()),
             qPrintable(QStringLiteral("page %1x%2 at 1, %3x%4 at 2")
                            .arg(one.page.width())
                            .arg(one.page.height())
                            .arg(two.page.width())
                            .arg(two.page.height())));
    QCOMPARE(two.controls.size(), one.controls.size());
    for (const auto& [index, place] : one.controls) {
      const QRect scaled = two.controls.at(index);
      QVERIFY2(near(scaled.x(), place.x()) && near(scaled.y(), place.y()) &&
                   near(scaled.width(), place.width()) && near(scaled.height(), place.height()),
               qPrintable(QStringLiteral("control %1: %2,%3 %4x%5 at 1, %6,%7 %8x%9 at 2")
                              .arg(index)
                              .arg(place.x())
                              .arg(place.y())
                              .arg(place.width())
                              .arg(place.height())
                              .arg(scaled.x())
                              .arg(scaled.y())
                              .arg(scaled.width())
                              .arg(scaled.height())));
    }
  }
};

int main(int argc, char** argv) {
  if (argc == 3 && QByteArray(argv[1]) == "--render") {
    QApplication application(argc, argv);
    return Render(QString::fromLocal8Bit(argv[2]), argc, argv);
  }
  QApplication application(argc, argv);
  TemplateScalingTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "template_scaling_test.moc"
