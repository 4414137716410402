/*
 * Keeps the game in progress, the last run's game and the finished games as files under one data
 * folder. The constructor moves the old autosave aside, and as long as that fails each Autosave
 * tries again and writes nothing over it. Autosaves and finished games each record their latest
 * fault, and TellProblem turns the two into one message, passed on only when its text changes.
 */
#include "session/game_archive.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>

#include "session/texts.h"

namespace sorveta {
namespace {

constexpr char kAutosaveName[] = "current.pgn";
constexpr char kPreviousName[] = "previous.pgn";
constexpr char kGamesFolderName[] = "games";

}  // namespace

GameArchive::GameArchive(const QString& dataFolder) : dataFolder_(dataFolder) {
  KeepPreviousGame();
}

// The other paths are built from this file's folder, so all the games stay together.
QString GameArchive::AutosavePath() const {
  const QString folder = dataFolder_.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             : dataFolder_;
  return QDir(folder).filePath(QString::fromLatin1(kAutosaveName));
}

QString GameArchive::PreviousGamePath() const {
  return previousInPlace_ ? AutosavePath() : MovedAsidePath();
}

QString GameArchive::MovedAsidePath() const {
  return QFileInfo(AutosavePath()).dir().filePath(QString::fromLatin1(kPreviousName));
}

QString GameArchive::GamesFolder() const {
  return QFileInfo(AutosavePath()).dir().filePath(QString::fromLatin1(kGamesFolderName));
}

void GameArchive::KeepPreviousGame() {
  // Where the last run's game cannot be moved (a folder that cannot be written), it stays where
  // it is, the previous game still, and nothing is written over it until it can be moved.
  const bool retrying = previousInPlace_;
  previousInPlace_ = false;
  const std::filesystem::path current = AutosavePath().toStdString();
  std::error_code error;
  if (!std::filesystem::exists(current, error)) return;
  // Replaces an older previous.pgn where the platform's rename does, as POSIX does, so only one
  // earlier run is kept.
  std::filesystem::rename(current, MovedAsidePath().toStdString(), error);
  if (!error) return;
  if (!retrying)
    qWarning("the last game cannot be moved aside in %s: %s", qPrintable(AutosavePath()),
             error.message().c_str());
  // Only recorded here: in the constructor onProblem cannot be set yet, so the player hears of it
  // from a later TellProblem.
  previousInPlace_ = true;
  autosaveProblem_ = WriteFailure(error.value());
}

void GameArchive::Autosave(const GameRecord& record, const GameFileInfo& info) {
  if (previousInPlace_) KeepPreviousGame();
  std::pair<int, GameFileInfo> now{record.Revision(), info};
  // A big tree takes a while to write; a step through it must not.
  if (!previousInPlace_ && autosaved_ == now) return;
  const FileWrite written =
      previousInPlace_ ? autosaveProblem_ : WriteGameFile(record, AutosavePath(), info);
  // Forgetting the last success after a failure makes the next call write again, even with the
  // same revision and info.
  if (written.ok() && !previousInPlace_)
    autosaved_ = std::move(now);
  else
    autosaved_.reset();
  // Compared before autosaveProblem_ is replaced below, so a run of failures is logged once, at
  // its start.
  if (!written.ok() && autosaveProblem_.ok())
    qWarning("the game in progress cannot be kept in %s: %s", qPrintable(AutosavePath()),
             qPrintable(written.error));
  autosaveProblem_ = written;
  TellProblem();
}

void GameArchive::KeepFinished(const GameRecord& record, const GameFileInfo& info) {
  ++keptGames_;
  const QDir folder(GamesFolder());
  const QString stem = info.when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString path = folder.filePath(stem + QStringLiteral(".pgn"));
  // Games that end within the same second share a stem: the first takes stem.pgn, the second
  // stem-2.pgn, the third stem-3.pgn.
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = folder.filePath(stem + QStringLiteral("-%1.pgn").arg(n));
  const FileWrite written = WriteGameFile(record, path, info);
  if (!written.ok() && keepProblem_.ok())
    qWarning("a finished game cannot be kept in %s: %s", qPrintable(path),
             qPrintable(written.error));
  // A failed game is not tried again; its fault stands until a later finished game is written.
  keepProblem_ = written;
  TellProblem();
}

void GameArchive::TellProblem() {
  // An autosave fault hides one of a finished game, which is told once autosaving works again, as
  // the text then differs.
  std::string text;
  if (!autosaveProblem_.ok())
    text = QString::fromUtf8(texts::kCannotKeepGame).arg(autosaveProblem_.Reason()).toStdString();
  else if (!keepProblem_.ok())
    text = QString::fromUtf8(texts::kCannotKeepFinished).arg(keepProblem_.Reason()).toStdString();
  if (text == problem_) return;
  problem_ = text;
  const QString folder = QDir::toNativeSeparators(
      autosaveProblem_.ok() ? GamesFolder() : QFileInfo(AutosavePath()).absolutePath());
  if (onProblem) onProblem(problem_, text.empty() ? std::string() : folder.toStdString());
}

}  // namespace sorveta
