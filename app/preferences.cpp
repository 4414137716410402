#include "app/preferences.h"

#include <QDir>
#include <algorithm>

#include "platform/kept_settings.h"
#include "record/clock_text.h"

namespace sorveta {
namespace {

// The keys are those the settings files of earlier versions hold; they never change.
constexpr char kLevelKey[] = "strength/level";
constexpr char kFlipBoardKey[] = "view/flipBoard";
constexpr char kMoverAtBottomKey[] = "view/moverAtBottom";
constexpr char kBookNotationKey[] = "record/bookNotation";
// The last-move mark keeps the key it had when it was in the record's menu.
constexpr char kLastMoveKey[] = "view/lastMoveMark";
constexpr char kDestinationsKey[] = "view/destinations";
constexpr char kCheckMarkKey[] = "view/checkMark";
constexpr char kScaleTextKey[] = "view/scaleText";
constexpr char kLastFolderKey[] = "files/lastFolder";
constexpr char kRedNameKey[] = "players/red";
constexpr char kBlackNameKey[] = "players/black";
constexpr char kEnginesKey[] = "engines/list";
constexpr char kHiddenEnginesKey[] = "engines/hidden";
constexpr char kChosenEngineKey[] = "strength/engine";
constexpr char kAnalysisModeKey[] = "analysis/lineShown";
constexpr char kRulesKey[] = "conditions/rules";
constexpr char kPlayerBlackKey[] = "conditions/playerBlack";
constexpr char kTimeControlKey[] = "clock/timeControl";
constexpr char kMoveOverheadKey[] = "clock/moveOverhead";
constexpr char kPauseWhenMinimisedKey[] = "clock/pauseWhenMinimised";
// The fields of each entry of the engine list.
constexpr char kEnginePathKey[] = "path";
constexpr char kEngineNameKey[] = "name";
constexpr char kEngineMillisKey[] = "millis";
constexpr char kEngineDepthKey[] = "depth";
constexpr char kEngineRankBaseKey[] = "rankBase";

constexpr int kDefaultMillis = 1000;
constexpr Millis kDefaultOverhead = ThinkingClock{}.overhead;
// More than any engine keeps back; a larger number in the file is damage.
constexpr Millis kLongestOverhead = 10000;

QString Key(const char* key) { return QString::fromLatin1(key); }

}  // namespace

Preferences::Preferences(const QString& dataFolder)
    : settings_(
          dataFolder.isEmpty()
              ? std::make_unique<KeptSettings>(QStringLiteral("sorveta"), QStringLiteral("sorveta"))
              : std::make_unique<KeptSettings>(
                    QDir(dataFolder).filePath(QStringLiteral("settings.ini")),
                    QSettings::IniFormat)) {}

Preferences::~Preferences() = default;

void Preferences::SetOnCannotKeep(std::function<void(const QString& file)> told) {
  settings_->onCannotKeep = std::move(told);
}

Level Preferences::level() const {
  const int saved = settings_->value(Key(kLevelKey), 0).toInt();
  return static_cast<Level>(saved >= 0 && saved <= 3 ? saved : 0);
}

void Preferences::SetLevel(Level level) {
  settings_->setValue(Key(kLevelKey), static_cast<int>(level));
}

bool Preferences::flipBoard() const { return settings_->value(Key(kFlipBoardKey), false).toBool(); }
void Preferences::SetFlipBoard(bool on) { settings_->setValue(Key(kFlipBoardKey), on); }

bool Preferences::moverAtBottom() const {
  return settings_->value(Key(kMoverAtBottomKey), false).toBool();
}
void Preferences::SetMoverAtBottom(bool on) { settings_->setValue(Key(kMoverAtBottomKey), on); }

bool Preferences::bookNotation() const {
  return settings_->value(Key(kBookNotationKey), false).toBool();
}
void Preferences::SetBookNotation(bool on) { settings_->setValue(Key(kBookNotationKey), on); }

bool Preferences::lastMoveMark() const {
  return settings_->value(Key(kLastMoveKey), false).toBool();
}
void Preferences::SetLastMoveMark(bool on) { settings_->setValue(Key(kLastMoveKey), on); }

bool Preferences::destinations() const {
  return settings_->value(Key(kDestinationsKey), false).toBool();
}
void Preferences::SetDestinations(bool on) { settings_->setValue(Key(kDestinationsKey), on); }

bool Preferences::checkMark() const { return settings_->value(Key(kCheckMarkKey), false).toBool(); }
void Preferences::SetCheckMark(bool on) { settings_->setValue(Key(kCheckMarkKey), on); }

bool Preferences::scaleText() const { return settings_->value(Key(kScaleTextKey), false).toBool(); }
void Preferences::SetScaleText(bool on) { settings_->setValue(Key(kScaleTextKey), on); }

QString Preferences::lastFolder() const { return settings_->value(Key(kLastFolderKey)).toString(); }
void Preferences::SetLastFolder(const QString& folder) {
  settings_->setValue(Key(kLastFolderKey), folder);
}

QString Preferences::redName() const { return settings_->value(Key(kRedNameKey)).toString(); }
QString Preferences::blackName() const { return settings_->value(Key(kBlackNameKey)).toString(); }

void Preferences::SetPlayerNames(const QString& red, const QString& black) {
  settings_->setValue(Key(kRedNameKey), red);
  settings_->setValue(Key(kBlackNameKey), black);
}

std::vector<EngineConfig> Preferences::engines() const {
  std::vector<EngineConfig> engines;
  const int count = settings_->beginReadArray(Key(kEnginesKey));
  if (count > kMaxEngines)
    qWarning("the settings list %d engines; only the first %d are read", count, kMaxEngines);
  for (int i = 0; i < std::min(count, kMaxEngines); ++i) {
    settings_->setArrayIndex(i);
    EngineConfig engine;
    engine.path = settings_->value(Key(kEnginePathKey)).toString();
    engine.name = settings_->value(Key(kEngineNameKey)).toString();
    engine.millis = std::max(0, settings_->value(Key(kEngineMillisKey), kDefaultMillis).toInt());
    engine.depth = std::max(0, settings_->value(Key(kEngineDepthKey), 0).toInt());
    engine.rankBase = settings_->value(Key(kEngineRankBaseKey), -1).toInt();
    // An engine with no limit at all would think for ever.
    if (engine.millis == 0 && engine.depth == 0) engine.millis = kDefaultMillis;
    if (!engine.path.isEmpty()) engines.push_back(engine);
  }
  settings_->endArray();
  return engines;
}

void Preferences::SetEngines(const std::vector<EngineConfig>& engines) {
  // The old list goes first, so that a shorter list leaves no entries of the longer behind.
  settings_->remove(Key(kEnginesKey));
  settings_->beginWriteArray(Key(kEnginesKey), static_cast<int>(engines.size()));
  for (int i = 0; i < static_cast<int>(engines.size()); ++i) {
    settings_->setArrayIndex(i);
    settings_->setValue(Key(kEnginePathKey), engines[i].path);
    settings_->setValue(Key(kEngineNameKey), engines[i].name);
    settings_->setValue(Key(kEngineMillisKey), engines[i].millis);
    settings_->setValue(Key(kEngineDepthKey), engines[i].depth);
    settings_->setValue(Key(kEngineRankBaseKey), engines[i].rankBase);
  }
  settings_->endArray();
}

QStringList Preferences::hiddenEngines() const {
  QStringList hidden = settings_->value(Key(kHiddenEnginesKey)).toStringList();
  if (hidden.size() > kMaxEngines) {
    qWarning("the settings hide %d engines; only the first %d are read",
             static_cast<int>(hidden.size()), kMaxEngines);
    hidden.resize(kMaxEngines);
  }
  return hidden;
}

void Preferences::SetHiddenEngines(const QStringList& paths) {
  settings_->setValue(Key(kHiddenEnginesKey), paths);
}

QString Preferences::chosenEngine() const {
  return settings_->value(Key(kChosenEngineKey)).toString();
}
bool Preferences::HasChosenEngine() const { return settings_->contains(Key(kChosenEngineKey)); }
void Preferences::SetChosenEngine(const QString& path) {
  settings_->setValue(Key(kChosenEngineKey), path);
}
void Preferences::ForgetChosenEngine() { settings_->remove(Key(kChosenEngineKey)); }

bool Preferences::analysisMode() const {
  return settings_->value(Key(kAnalysisModeKey), false).toBool();
}
void Preferences::SetAnalysisMode(bool on) { settings_->setValue(Key(kAnalysisModeKey), on); }

RuleSet Preferences::rules() const {
  const int saved = settings_->value(Key(kRulesKey), 0).toInt();
  return saved == static_cast<int>(RuleSet::kAsian) ? RuleSet::kAsian : RuleSet::kTakeTheGeneral;
}
void Preferences::SetRules(RuleSet rules) {
  settings_->setValue(Key(kRulesKey), static_cast<int>(rules));
}

bool Preferences::playerBlack() const {
  return settings_->value(Key(kPlayerBlackKey), false).toBool();
}
void Preferences::SetPlayerBlack(bool on) { settings_->setValue(Key(kPlayerBlackKey), on); }

std::optional<TimeControl> Preferences::timeControl() const {
  const QString text = settings_->value(Key(kTimeControlKey)).toString();
  if (text.isEmpty()) return std::nullopt;
  return ParseTimeControl(text.toStdString());
}
void Preferences::SetTimeControl(const std::optional<TimeControl>& control) {
  if (control)
    settings_->setValue(Key(kTimeControlKey), QString::fromStdString(TimeControlText(*control)));
  else
    settings_->remove(Key(kTimeControlKey));
}

Millis Preferences::moveOverhead() const {
  bool ok = false;
  const qlonglong saved =
      settings_->value(Key(kMoveOverheadKey), qlonglong{kDefaultOverhead}).toLongLong(&ok);
  return ok && saved >= 0 && saved <= kLongestOverhead ? saved : kDefaultOverhead;
}
void Preferences::SetMoveOverhead(Millis overhead) {
  settings_->setValue(Key(kMoveOverheadKey), static_cast<qlonglong>(overhead));
}

bool Preferences::pauseWhenMinimised() const {
  return settings_->value(Key(kPauseWhenMinimisedKey), false).toBool();
}
void Preferences::SetPauseWhenMinimised(bool on) {
  settings_->setValue(Key(kPauseWhenMinimisedKey), on);
}

}  // namespace sorveta
