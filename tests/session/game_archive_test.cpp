// The archive on its own: the last run's game moved aside, the game in progress and the finished
// games written, and a folder that cannot be written told once.
#include "session/game_archive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "session/game_files.h"

namespace sorveta {
namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

GameRecord OneMove() {
  RecordStart start;
  PlaceStartPosition(start.board, Handicap::kNone);
  std::optional<ReplayError> error;
  GameRecord record = GameRecord::Replay(start, {{3, 7, 3, 6}}, SessionStatusTexts(), &error);
  EXPECT_FALSE(error.has_value());
  return record;
}

TEST(GameArchive, TheLastRunsGameMovesAsideAndEachRunWritesItsOwn) {
  QTemporaryDir folder;
  {
    GameArchive first(folder.path());
    EXPECT_FALSE(QFile::exists(first.PreviousGamePath()));
    first.Autosave(OneMove(), {});
    ASSERT_TRUE(QFile::exists(first.AutosavePath()));
  }
  const QByteArray written = Read(QDir(folder.path()).filePath(QStringLiteral("current.pgn")));
  GameArchive second(folder.path());
  EXPECT_FALSE(QFile::exists(second.AutosavePath()));
  EXPECT_EQ(Read(second.PreviousGamePath()), written);
  EXPECT_NE(written.indexOf("C3-C4"), -1) << written.constData();
  EXPECT_TRUE(second.Problem().empty());
}

// The game in progress is written when it or what is said of it changed, not at a step through
// it: the file holds the whole record, whatever point is shown.
TEST(GameArchive, TheGameInProgressIsWrittenOnlyWhenItChanged) {
  QTemporaryDir folder;
  GameArchive archive(folder.path());
  GameRecord record = OneMove();
  archive.Autosave(record, {});
  ASSERT_TRUE(QFile::remove(archive.AutosavePath()));
  ASSERT_TRUE(record.GoTo(0));
  archive.Autosave(record, {});
  EXPECT_FALSE(QFile::exists(archive.AutosavePath()));  // only a step: nothing to write
  GameFileInfo named;
  named.engineName = QStringLiteral("Elephant Eye");
  archive.Autosave(record, named);
  EXPECT_NE(Read(archive.AutosavePath()).indexOf("Elephant Eye"), -1);
  ASSERT_TRUE(QFile::remove(archive.AutosavePath()));
  MoveNotes notes;
  notes.after = "序盤";
  record.SetNotes(GameTree::kRoot, notes);
  archive.Autosave(record, named);
  EXPECT_NE(Read(archive.AutosavePath()).indexOf("序盤"), -1);
  archive.Autosave(OneMove(), named);  // another record, though the same game
  EXPECT_EQ(Read(archive.AutosavePath()).indexOf("序盤"), -1);
}

TEST(GameArchive, FinishedGamesEndingInOneSecondEachKeepAFile) {
  QTemporaryDir folder;
  GameArchive archive(folder.path());
  GameFileInfo info;
  info.when = QDateTime(QDate(2026, 12, 18), QTime(9, 30, 5));
  info.termination = QStringLiteral("紅方勝ちです");
  archive.KeepFinished(OneMove(), info);
  archive.KeepFinished(OneMove(), info);
  EXPECT_EQ(archive.KeptGames(), 2);
  const QDir games(archive.GamesFolder());
  EXPECT_EQ(games.entryList(QDir::Files, QDir::Name),
            (QStringList{"20261218-093005-2.pgn", "20261218-093005.pgn"}));
  EXPECT_NE(Read(games.filePath("20261218-093005.pgn")).indexOf("紅方勝ちです"), -1);
}

// A data folder under a file can never be made: every write fails, and the player is told once,
// not at every move, naming the folder.
TEST(GameArchive, AFolderThatCannotBeWrittenIsToldOnce) {
  QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("plain"));
  QFile plain(file);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  GameArchive archive(QDir(file).filePath(QStringLiteral("data")));
  std::vector<std::pair<std::string, std::string>> told;
  archive.onProblem = [&told](const std::string& text, const std::string& where) {
    told.emplace_back(text, where);
  };
  for (int i = 0; i < 3; ++i) archive.Autosave(OneMove(), {});
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first.rfind("対局を保存できません（", 0), 0u) << told[0].first;
  EXPECT_EQ(told[0].second, QDir::toNativeSeparators(QDir(file).filePath("data")).toStdString());
  EXPECT_EQ(archive.Problem(), told[0].first);
}

}  // namespace
}  // namespace sorveta
