/*
 * Turns the state of the two clocks into text, spoken text and colours, and puts them on two
 * labels side by side. ClockPanel::Show is the entry: for each side it builds the face's text and
 * its spoken form, picks one of three styles, and compares each with what the label already has.
 * Only differences reach the label, so Show can be called often at little cost. Times are in
 * milliseconds, cut down rather than rounded, and a negative one counts as zero.
 */
#include "app/clock_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "app/texts.h"

namespace sorveta {
namespace {

constexpr Millis kTenthsBelow = 10000;  // the last seconds count in tenths
constexpr int kFaceFrame = 4;           // border and padding above and below a face's text

QString Text(const char* text) { return QString::fromUtf8(text); }

// Whole seconds, or tenths under ten seconds, spoken: 「1時間5分」「9分55秒」「9.4秒」.
QString SpokenTime(Millis time) {
  time = std::max<Millis>(0, time);
  // Integer division drops the rest: 9450 ms gives 9 and 4, spoken as 9.4 seconds.
  if (time < kTenthsBelow)
    return Text(texts::kSpokenSeconds)
        .arg(QStringLiteral("%1.%2").arg(time / 1000).arg(time / 100 % 10));
  const Millis seconds = time / 1000;
  QString spoken;
  // Parts that are zero are left out: 3900000 ms is 3900 seconds, spoken as 1 hour and 5 minutes
  // with no seconds.
  if (seconds >= 3600) spoken += Text(texts::kSpokenHours).arg(seconds / 3600);
  if (seconds / 60 % 60 > 0) spoken += Text(texts::kSpokenMinutes).arg(seconds / 60 % 60);
  if (seconds % 60 > 0 || spoken.isEmpty()) spoken += Text(texts::kSpokenSeconds).arg(seconds % 60);
  return spoken;
}

// 0: waiting (a paused clock too: it does not run), 1: running, 2: run out.
int StyleOf(const ClockFace& face, bool running) {
  // A clock that has run out keeps its own style even if it is still named as the running one.
  if (face.flagged) return 2;
  return running ? 1 : 0;
}

// The style is the index, so it must be 0, 1 or 2. Border and padding add up to the same in each
// sheet, 3 px above and 9 px beside the text, so the text does not shift when the style changes.
const QString& StyleSheet(int style) {
  static const std::array<QString, 3> sheets = {
      QStringLiteral("QLabel { color: #606060; background: #f2f2f2; border: 1px solid #c0c0c0;"
                     " padding: 2px 8px; }"),
      QStringLiteral("QLabel { color: #000000; background: #ffd966; border: 2px solid #b07800;"
                     " padding: 1px 7px; font-weight: bold; }"),
      QStringLiteral("QLabel { color: #ffffff; background: #b00000; border: 2px solid #700000;"
                     " padding: 1px 7px; font-weight: bold; }"),
  };
  return sheets[style];
}

}  // namespace

QString ClockTimeText(Millis time) {
  time = std::max<Millis>(0, time);
  const Millis seconds = time / 1000;
  // 9450 ms gives "0:09.4": the seconds are padded to two digits, the tenth is not.
  if (time < kTenthsBelow)
    return QStringLiteral("0:%1.%2").arg(seconds, 2, 10, QLatin1Char('0')).arg(time / 100 % 10);
  // 3725000 ms gives "1:02:05"; below an hour the minutes lead and are not padded, so 65000 ms
  // gives "1:05".
  if (seconds >= 3600)
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ClockFaceText(const ClockFace& face, bool paused) {
  const QString gap = Text(texts::kWideBlank);
  QString text = face.byoyomi ? Text(texts::kByoyomiMark) + QLatin1Char(' ') : QString();
  text += ClockTimeText(face.shown);
  if (face.byoyomi) text += Text(texts::kPeriodsLeft).arg(face.periods);
  if (face.moveLeft) text += gap + Text(texts::kMoveLeftMark) + ClockTimeText(*face.moveLeft);
  if (face.flagged) text += gap + Text(texts::kFlaggedMark);
  if (paused) text += gap + Text(texts::kPausedMark);
  return text;
}

QString SpokenClock(int side, const ClockFace& face, bool running, bool paused) {
  const QChar space(QLatin1Char(' '));
  QString spoken = Text(side == 0 ? texts::kRedClockName : texts::kBlackClockName) + space;
  if (face.byoyomi) spoken += Text(texts::kByoyomiMark) + space;
  spoken += SpokenTime(face.shown);
  if (face.byoyomi) spoken += space + Text(texts::kSpokenPeriods).arg(face.periods);
  if (face.moveLeft) spoken += space + Text(texts::kSpokenMoveLeft) + SpokenTime(*face.moveLeft);
  if (running) spoken += space + Text(texts::kSpokenRunning);
  if (face.flagged) spoken += space + Text(texts::kFlaggedMark);
  if (paused) spoken += space + Text(texts::kPausedMark);
  return spoken;
}

ClockPanel::ClockPanel(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("clocks"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  for (int side = 0; side < 2; ++side) {
    auto* face = new QLabel(this);
    face->setObjectName(side == 0 ? QStringLiteral("redClock") : QStringLiteral("blackClock"));
    face->setAlignment(Qt::AlignCenter);
    face->setTextFormat(Qt::PlainText);
    face->setStyleSheet(StyleSheet(0));
    // One height whatever the face shows, so that the row never changes the board's size.
    face->setFixedHeight(face->fontMetrics().height() + 2 * kFaceFrame);
    // Matches the sheet just set, so the first Show sets a sheet only for a face that needs
    // another.
    shownState_[side] = 0;
    layout->addWidget(face, 1);
    faces_[side] = face;
  }
}

void ClockPanel::Show(const ClockView& view) {
  for (int side = 0; side < 2; ++side) {
    const ClockFace& face = view.faces[side];
    // A value that is neither 0 nor 1 leaves both faces without the highlight.
    const bool running = view.running == side;
    QLabel* label = faces_[side];
    const QString text = Text(side == 0 ? texts::kRedClock : texts::kBlackClock) +
                         Text(texts::kWideBlank) + ClockFaceText(face, view.paused);
    if (label->text() != text) label->setText(text);
    // Told to a screen reader only when it changes, not at every tenth.
    const QString spoken = SpokenClock(side, face, running, view.paused);
    if (label->accessibleName() != spoken) label->setAccessibleName(spoken);
    const int style = StyleOf(face, running);
    // Setting a style sheet makes Qt work out the label's style anew, so it is done only on a
    // change.
    if (shownState_[side] != style) {
      label->setStyleSheet(StyleSheet(style));
      shownState_[side] = style;
    }
  }
}

}  // namespace sorveta
