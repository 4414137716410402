#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/level_search.h"
#include "rules/game_clock.h"
#include "rules/game_end.h"
#include "session/engine_client.h"

namespace sorveta {

class KeptSettings;

// Every choice the window remembers from one start to the next, each under its key with its
// default: in the data folder's settings.ini when one is given, else in the user's settings.
// The game's own options (sound, mode, first mover, handicap) are not among them: every start
// begins them as the game always has. The rules and the player's colour, which the game never
// had, are.
class Preferences {
 public:
  explicit Preferences(const QString& dataFolder);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Called with the file's path the first time a change cannot be written; the choices are
  // kept in memory meanwhile.
  void SetOnCannotKeep(std::function<void(const QString& file)> told);

  Level level() const;  // 入門 when nothing valid is kept
  void SetLevel(Level level);
  bool flipBoard() const;
  void SetFlipBoard(bool on);
  bool moverAtBottom() const;
  void SetMoverAtBottom(bool on);
  bool bookNotation() const;
  void SetBookNotation(bool on);
  bool lastMoveMark() const;
  void SetLastMoveMark(bool on);
  bool destinations() const;
  void SetDestinations(bool on);
  bool checkMark() const;
  void SetCheckMark(bool on);
  bool scaleText() const;
  void SetScaleText(bool on);
  QString lastFolder() const;
  void SetLastFolder(const QString& folder);
  QString redName() const;
  QString blackName() const;
  void SetPlayerNames(const QString& red, const QString& black);

  // More engines than anyone installs: a file that claims more is damaged, and reading every
  // entry it claims would hold the window's start.
  static constexpr int kMaxEngines = 1000;
  // The engines the player added, with their limits; entries without a program are dropped.
  std::vector<EngineConfig> engines() const;
  void SetEngines(const std::vector<EngineConfig>& engines);
  // Engines found on the machine that the player removed.
  QStringList hiddenEngines() const;
  void SetHiddenEngines(const QStringList& paths);
  // The program of the engine that plays instead of the level; empty for none.
  QString chosenEngine() const;
  bool HasChosenEngine() const;
  void SetChosenEngine(const QString& path);
  void ForgetChosenEngine();
  bool analysisMode() const;
  void SetAnalysisMode(bool on);
  RuleSet rules() const;  // the game's own rules when nothing valid is kept
  void SetRules(RuleSet rules);
  bool playerBlack() const;
  void SetPlayerBlack(bool on);
  // 持ち時間: the next game's control, kept as the TimeControl tag writes it; none (the game as
  // it has always been) when nothing valid is kept.
  std::optional<TimeControl> timeControl() const;
  void SetTimeControl(const std::optional<TimeControl>& control);
  Millis moveOverhead() const;  // 100 ms unless chosen
  void SetMoveOverhead(Millis overhead);
  bool pauseWhenMinimised() const;
  void SetPauseWhenMinimised(bool on);

 private:
  std::unique_ptr<KeptSettings> settings_;
};

}  // namespace sorveta
