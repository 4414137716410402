/*
 * Compares two pictures and, on a mismatch, leaves evidence on disk before the failure is
 * reported. A cheap comparison comes first, then one with both sides converted to the same format,
 * so that pixel storage alone does not fail a test. Only after both fail are the difference map
 * built, the folder made and the pictures saved under one stem.
 */
#include "tests/window/same_image.h"

#include <QDir>
#include <QString>

namespace sorveta::testing {
namespace {

QString OutputFolder() {
  const QString asked = qEnvironmentVariable("SORVETA_TEST_OUTPUT");
  return asked.isEmpty() ? QDir::temp().filePath(QStringLiteral("sorveta-test-output")) : asked;
}

// Names the pictures after the running test, numbered so that several failures of one test
// keep apart.
QString EvidenceStem() {
  // Counts across the whole process, not per test, so the first picture set of a test need not be
  // number 1.
  static int kept = 0;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QString name = test ? QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') +
                            QString::fromUtf8(test->name())
                      : QStringLiteral("outside-a-test");
  // Parameterised tests have slashes in their names, which would point into subfolders that nobody
  // creates.
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return QDir(OutputFolder()).filePath(name + QLatin1Char('-') + QString::number(++kept));
}

// White where the two agree, red where they differ; a difference in size shows in full.
QImage Difference(const QImage& actual, const QImage& expected, int& differing) {
  // Takes the larger width and height separately: 4x3 against 3x4 gives a 4x4 map, where the 7
  // points outside the shared 3x3 all count as differing.
  const QSize size = actual.size().expandedTo(expected.size());
  QImage map(size, QImage::Format_RGB32);
  map.fill(Qt::white);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      const bool inBoth = actual.valid(x, y) && expected.valid(x, y);
      // The bounds test comes first so that pixel() is never asked for a point outside either
      // picture.
      if (!inBoth || actual.pixel(x, y) != expected.pixel(x, y)) {
        map.setPixel(x, y, qRgb(255, 0, 0));
        ++differing;
      }
    }
  return map;
}

}  // namespace

::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected) {
  if (actual.format() == expected.format() && actual == expected)
    return ::testing::AssertionSuccess();
  const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
  const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
  if (a == e) return ::testing::AssertionSuccess();

  int differing = 0;
  const QImage map = Difference(a, e, differing);
  QDir().mkpath(OutputFolder());
  // Called once for all three files, as each call advances the number.
  const QString stem = EvidenceStem();
  // Stops at the first failed save, so some files may exist even when this is false; a null
  // picture cannot be saved.
  const bool kept = a.save(stem + QStringLiteral("-actual.png")) &&
                    e.save(stem + QStringLiteral("-expected.png")) &&
                    map.save(stem + QStringLiteral("-difference.png"));
  auto failure = ::testing::AssertionFailure();
  failure << "the pictures differ in " << differing << " pixels (actual " << a.width() << "x"
          << a.height() << ", expected " << e.width() << "x" << e.height() << ")";
  if (kept)
    failure << "; kept as " << stem.toStdString() << "-{actual,expected,difference}.png";
  else
    failure << "; they could not be kept in " << OutputFolder().toStdString();
  return failure;
}

}  // namespace sorveta::testing
