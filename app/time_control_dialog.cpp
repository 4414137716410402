/*
 * Lets the player set a game's time control in spin boxes and combo boxes and turns those fields
 * into a ClockChoice and back. Open fills the fields through SetChoice, each edit that can open or
 * close something runs Follow, and OK hands Choice to onChosen. The widgets are the one store of
 * what has been entered, so KindOf, SideOf and Acceptable read them afresh at each call. Fields
 * hold whole seconds and minutes, controls hold milliseconds, and SetSide and SideOf convert
 * between the two.
 */
#include "app/time_control_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

#include "app/texts.h"

namespace sorveta {
namespace {

constexpr Millis kSecond = 1000;
// Longer than any game is played at; the spin boxes hold whole seconds.
constexpr int kMostMinutes = 600;
constexpr int kMostSeconds = 3600;
constexpr int kMostPeriods = 10;
constexpr int kMostOverhead = 10000;

// The captions are matched to TimeControlPresets and ClockKind by position, so a caption added or
// removed alone must stop the build.
static_assert(std::size(texts::kTimeControlPresets) == 9);
static_assert(std::size(texts::kKinds) == 4);

QString Text(const char* text) { return QString::fromUtf8(text); }

QSpinBox* Spin(QWidget* owner, const QString& name, const QString& spoken, int low, int high,
               const char* suffix) {
  auto* spin = new QSpinBox(owner);
  spin->setObjectName(name);
  spin->setAccessibleName(spoken);
  spin->setRange(low, high);
  spin->setSuffix(Text(suffix));
  return spin;
}

const char* SideName(int side) {
  return side == 0 ? texts::kRedSideFields : texts::kBlackSideFields;
}

}  // namespace

// In the order of the captions. Index 2, for example, is 300000 ms of main time with 30000 ms of
// byoyomi; members not named keep SideControl's defaults.
const std::array<SideControl, 9>& TimeControlPresets() {
  static const std::array<SideControl, 9> presets = {{
      {.main = 600 * kSecond, .increment = 5 * kSecond},
      {.main = 900 * kSecond},
      {.main = 300 * kSecond, .byoyomi = 30 * kSecond},
      {.main = 60 * kSecond},
      {.byoyomi = 30 * kSecond},
      {.main = 180 * kSecond, .increment = 2 * kSecond},
      {.main = 1500 * kSecond, .increment = 10 * kSecond},
      {.main = 600 * kSecond, .byoyomi = 30 * kSecond, .periods = 3},
      {.main = 1200 * kSecond, .byoyomi = 60 * kSecond},
  }};
  return presets;
}

// Builds the fields first and connects the shared ones last, because Follow touches both sides,
// same_ and ok_ and needs them all to exist.
TimeControlDialog::TimeControlDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("timeControl"));
  setWindowTitle(Text(texts::kTimeControlTitle));
  setWindowModality(Qt::WindowModal);

  presets_ = new QComboBox(this);
  presets_->setObjectName(QStringLiteral("presets"));
  presets_->addItem(Text(texts::kPresetNone));
  for (const char* caption : texts::kTimeControlPresets) presets_->addItem(Text(caption));
  auto* top = new QFormLayout;
  top->addRow(Text(texts::kPresetLabel), presets_);
  // A screen reader should not speak the mnemonic, so it is cut from the name; the text cut here
  // must match the one in the label.
  presets_->setAccessibleName(Text(texts::kPresetLabel).remove(QStringLiteral("(&R)")));

  same_ = new QCheckBox(Text(texts::kSameForBoth), this);
  same_->setObjectName(QStringLiteral("sameForBoth"));
  same_->setChecked(true);

  sides_[0] = MakeSide(0);
  sides_[1] = MakeSide(1);
  auto* sides = new QHBoxLayout;
  sides->addWidget(sides_[0].box);
  sides->addWidget(sides_[1].box);

  overhead_ = Spin(this, QStringLiteral("overhead"), QStringLiteral("Move Overhead"), 0,
                   kMostOverhead, texts::kOverheadSuffix);
  overhead_->setSingleStep(10);
  overhead_->setValue(100);
  overhead_->setToolTip(Text(texts::kOverheadTip));
  pauseWhenMinimised_ = new QCheckBox(Text(texts::kPauseWhenMinimised), this);
  pauseWhenMinimised_->setObjectName(QStringLiteral("pauseWhenMinimised"));
  auto* bottom = new QFormLayout;
  bottom->addRow(Text(texts::kOverheadLabel), overhead_);
  bottom->addRow(pauseWhenMinimised_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(same_);
  layout->addLayout(sides);
  layout->addLayout(bottom);
  layout->addWidget(buttons);

  // activated comes from the player's choice and not from setCurrentIndex, so ChoosePreset and
  // SetChoice can move the list without coming back here. The first entry is no preset: entry 3 is
  // preset 2, and entry 0 leaves the fields alone.
  connect(presets_, &QComboBox::activated, this, [this](int index) {
    if (index > 0) ChoosePreset(index - 1);
  });
  connect(same_, &QCheckBox::toggled, this, [this] { Follow(); });
  // onChosen runs before accept, so the dialog is still open while the choice is being taken.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!Acceptable()) return;
    if (onChosen) onChosen(Choice());
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Follow();
}

// Makes one side's box and returns pointers to its widgets, which Qt's parent chain owns. Starting
// values are set before the signals are connected, since Follow would otherwise run while sides_
// and ok_ are still empty.
TimeControlDialog::SideFields TimeControlDialog::MakeSide(int side) {
  SideFields f;
  const QString who = Text(SideName(side));
  const QString prefix = side == 0 ? QStringLiteral("red") : QStringLiteral("black");
  f.box = new QGroupBox(who, this);
  f.box->setObjectName(prefix + QStringLiteral("Side"));
  f.kind = new QComboBox(f.box);
  f.kind->setObjectName(prefix + QStringLiteral("Kind"));
  f.kind->setAccessibleName(who + Text(texts::kKindName));
  // The kind travels as item data because the lists differ: index 0 is kNone for red but
  // kSuddenDeath for black.
  for (int k = side == 0 ? 0 : 1; k < 4; ++k) f.kind->addItem(Text(texts::kKinds[k]), k);
  f.minutes = Spin(f.box, prefix + QStringLiteral("Minutes"), who + Text(texts::kMainMinutesName),
                   0, kMostMinutes, texts::kMinutesSuffix);
  f.seconds = Spin(f.box, prefix + QStringLiteral("Seconds"), who + Text(texts::kMainSecondsName),
                   0, 59, texts::kSecondsSuffix);
  f.increment = Spin(f.box, prefix + QStringLiteral("Increment"), who + Text(texts::kIncrementName),
                     0, kMostSeconds, texts::kSecondsSuffix);
  // At least 1, so a side of the byoyomi kind passes Acceptable even with no main time.
  f.byoyomi = Spin(f.box, prefix + QStringLiteral("Byoyomi"), who + Text(texts::kByoyomiName), 1,
                   kMostSeconds, texts::kSecondsSuffix);
  f.periods = Spin(f.box, prefix + QStringLiteral("Periods"), who + Text(texts::kPeriodsName), 1,
                   kMostPeriods, texts::kPeriodsSuffix);
  f.periods->setToolTip(Text(texts::kPeriodsTip));
  f.moveCap = Spin(f.box, prefix + QStringLiteral("MoveCap"), who + Text(texts::kMoveCapName), 0,
                   kMostSeconds, texts::kSecondsSuffix);
  f.moveCap->setSpecialValueText(Text(texts::kMoveCapNone));
  f.minutes->setValue(10);
  f.byoyomi->setValue(30);

  auto* main = new QHBoxLayout;
  main->addWidget(f.minutes);
  main->addWidget(f.seconds);
  auto* form = new QFormLayout(f.box);
  form->addRow(Text(texts::kKindLabel), f.kind);
  form->addRow(Text(texts::kMainTimeLabel), main);
  form->addRow(Text(texts::kIncrementLabel), f.increment);
  form->addRow(Text(texts::kByoyomiLabel), f.byoyomi);
  form->addRow(Text(texts::kPeriodsLabel), f.periods);
  form->addRow(Text(texts::kMoveCapLabel), f.moveCap);
  // A row whose field is a layout gets no buddy from QFormLayout, so the label's mnemonic needs
  // its target named.
  static_cast<QLabel*>(form->labelForField(main))->setBuddy(f.minutes);

  connect(f.kind, &QComboBox::currentIndexChanged, this, [this] { Follow(); });
  // Among the numbers, main time alone can change whether OK is open; an increment does not count
  // there.
  for (QSpinBox* spin : {f.minutes, f.seconds})
    connect(spin, &QSpinBox::valueChanged, this, [this] { Follow(); });
  return f;
}

ClockKind TimeControlDialog::KindOf(int side) const {
  return static_cast<ClockKind>(sides_[side].kind->currentData().toInt());
}

// A kind missing from the list, such as kNone for black, leaves the selection as it was.
void TimeControlDialog::SetKind(int side, ClockKind kind) {
  QComboBox* combo = sides_[side].kind;
  const int at = combo->findData(static_cast<int>(kind));
  if (at >= 0) combo->setCurrentIndex(at);
}

// Changes what is enabled, visible or titled but no value, so it sets off no further Follow and
// may be called repeatedly.
void TimeControlDialog::Follow() {
  const bool none = KindOf(0) == ClockKind::kNone;
  same_->setEnabled(!none);
  sides_[1].box->setVisible(!same_->isChecked());
  sides_[0].box->setTitle(Text(same_->isChecked() ? texts::kBothSides : texts::kRedSideFields));
  for (int side = 0; side < 2; ++side) {
    const SideFields& f = sides_[side];
    const ClockKind kind = KindOf(side);
    // Red's box stays open under kNone, or the player could not pick another kind again.
    f.box->setEnabled(side == 0 || !none);
    const bool timed = !none && kind != ClockKind::kNone;
    f.minutes->setEnabled(timed);
    f.seconds->setEnabled(timed);
    f.moveCap->setEnabled(timed);
    f.increment->setEnabled(timed && kind == ClockKind::kFischer);
    f.byoyomi->setEnabled(timed && kind == ClockKind::kByoyomi);
    f.periods->setEnabled(timed && kind == ClockKind::kByoyomi);
  }
  ok_->setEnabled(Acceptable());
}

bool TimeControlDialog::Acceptable() const {
  if (KindOf(0) == ClockKind::kNone) return true;
  // With one setting for both, black's hidden fields may hold anything and are not checked.
  for (int side = 0; side < (same_->isChecked() ? 1 : 2); ++side) {
    // A clock with neither main time nor byoyomi would run out before the first move.
    const SideControl control = SideOf(side);
    // No main time with a 5 second increment is refused; no main time with 30 seconds of byoyomi
    // passes.
    if (control.main <= 0 && control.byoyomi <= 0) return false;
  }
  return true;
}

// Copies just what the chosen kind uses, so a number left in a disabled field does not reach the
// game. 10 minutes and 5 seconds give 605 * 1000 = 605000 ms.
SideControl TimeControlDialog::SideOf(int side) const {
  const SideFields& f = sides_[side];
  SideControl control;
  control.main = (f.minutes->value() * 60 + f.seconds->value()) * kSecond;
  control.moveCap = f.moveCap->value() * kSecond;
  switch (KindOf(side)) {
    case ClockKind::kFischer:
      control.increment = f.increment->value() * kSecond;
      break;
    case ClockKind::kByoyomi:
      control.byoyomi = f.byoyomi->value() * kSecond;
      control.periods = f.periods->value();
      break;
    default:
      break;
  }
  return control;
}

// The reverse of SideOf, dropping parts of a second: 90500 ms becomes 90 seconds, shown as 1
// minute and 30 seconds.
void TimeControlDialog::SetSide(int side, const SideControl& control) {
  const SideFields& f = sides_[side];
  const Millis mainSeconds = control.main / kSecond;
  f.minutes->setValue(static_cast<int>(mainSeconds / 60));
  f.seconds->setValue(static_cast<int>(mainSeconds % 60));
  f.moveCap->setValue(static_cast<int>(control.moveCap / kSecond));
  // An increment or byoyomi of zero is not written, so the field keeps its last number for when
  // that kind is picked again.
  if (control.increment > 0) f.increment->setValue(static_cast<int>(control.increment / kSecond));
  if (control.byoyomi > 0) {
    f.byoyomi->setValue(static_cast<int>(control.byoyomi / kSecond));
    f.periods->setValue(control.periods);
  }
  // The kind is worked out from the numbers. Byoyomi is tested first, so a control with both loses
  // its increment when read back.
  SetKind(side, control.byoyomi > 0     ? ClockKind::kByoyomi
                : control.increment > 0 ? ClockKind::kFischer
                                        : ClockKind::kSuddenDeath);
}

ClockChoice TimeControlDialog::Choice() const {
  ClockChoice choice;
  // Already in milliseconds, unlike the other fields, so it is not multiplied by kSecond.
  choice.overhead = overhead_->value();
  choice.pauseWhenMinimised = pauseWhenMinimised_->isChecked();
  if (KindOf(0) == ClockKind::kNone) return choice;
  choice.control =
      same_->isChecked() ? TimeControl::Both(SideOf(0)) : TimeControl{{SideOf(0), SideOf(1)}};
  return choice;
}

// Ends in Follow on both paths because Qt's change signals stay silent when a value is already the
// one set.
void TimeControlDialog::SetChoice(const ClockChoice& choice) {
  overhead_->setValue(static_cast<int>(choice.overhead));
  pauseWhenMinimised_->setChecked(choice.pauseWhenMinimised);
  // The list returns to its first entry even if the control equals a preset.
  presets_->setCurrentIndex(0);
  if (!choice.control) {
    SetKind(0, ClockKind::kNone);
    same_->setChecked(true);
    Follow();
    return;
  }
  SetSide(0, choice.control->sides[0]);
  SetSide(1, choice.control->sides[1]);
  same_->setChecked(choice.control->Same());
  Follow();
}

// An index outside the table is ignored. The list moves to index + 1, past its first entry, so a
// call from code shows the same as a click.
void TimeControlDialog::ChoosePreset(int index) {
  if (index < 0 || index >= static_cast<int>(TimeControlPresets().size())) return;
  const SideControl& preset = TimeControlPresets()[index];
  SetSide(0, preset);
  SetSide(1, preset);
  same_->setChecked(true);
  presets_->setCurrentIndex(index + 1);
  Follow();
}

// Refilling on each opening drops edits left from a cancelled one. open returns at once, so the
// result comes through onChosen; raise and activateWindow bring forward a dialog that is already
// showing.
void TimeControlDialog::Open(const ClockChoice& choice) {
  SetChoice(choice);
  presets_->setFocus();
  open();
  raise();
  activateWindow();
}

}  // namespace sorveta
