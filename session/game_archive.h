#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "record/game_record.h"
#include "session/game_files.h"
#include "session/safe_write.h"

namespace sorveta {

// Where the games are kept on disk: the game in progress after every move, the last run's game
// beside it, and every game that ends, one file each in a folder of its own. While they cannot
// be kept the games go on in memory, and the archive says why once, when that begins, and again
// only when it ends or its reason changes.
class GameArchive {
 public:
  // dataFolder: where the game in progress is kept; empty: the user's data folder. The last
  // run's game is moved aside at once, before this run's first move overwrites it.
  explicit GameArchive(const QString& dataFolder);

  // The game in progress is written here after every move; the previous run's lies beside it,
  // or is still the file of the game in progress when the folder could not be written at start.
  QString AutosavePath() const;
  QString PreviousGamePath() const;
  // Every game that ends is kept here, named by the time of its end.
  QString GamesFolder() const;

  // Writes the game in progress, unless the file holds it already: the record and what is said
  // of it are as last written, with success. A step along the record changes nothing written.
  void Autosave(const GameRecord& record, const GameFileInfo& info);
  // Keeps a game that has ended; info says when and why.
  void KeepFinished(const GameRecord& record, const GameFileInfo& info);
  // How many games have been kept (or tried to be) so far.
  int KeptGames() const { return keptGames_; }

  // Why the games are not kept on disk now, for the player; empty while they are.
  const std::string& Problem() const { return problem_; }
  // Told the problem and the folder it concerns when it changes; both empty when it has gone.
  std::function<void(const std::string& text, const std::string& folder)> onProblem;
  // Tells the problem as it stands now, if it is news.
  void TellProblem();

 private:
  // Where the last run's game is moved aside to.
  QString MovedAsidePath() const;
  void KeepPreviousGame();

  QString dataFolder_;
  FileWrite autosaveProblem_;     // the last autosave's fault, or the start's
  FileWrite keepProblem_;         // the last finished game's fault
  std::string problem_;           // as the player was last told it
  bool previousInPlace_ = false;  // the last run's game could not be moved aside
  // The record's revision and what was said of it at the last autosave that succeeded.
  std::optional<std::pair<int, GameFileInfo>> autosaved_;
  int keptGames_ = 0;
};

}  // namespace sorveta
