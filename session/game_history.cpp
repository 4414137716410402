/*
 * Builds the list of kept games from a folder of PGN files. The folder is listed newest first by
 * file time and cut to the limit, then each remaining file is read and described. The list is
 * sorted again afterwards, since a file's tags may give another time than the file system does.
 */
#include "session/game_history.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "session/game_files.h"
#include "session/texts.h"

namespace sorveta {
namespace {

QString Tag(const PgnReadResult& read, const char* name) {
  const auto it = read.tags.find(name);
  return it == read.tags.end() ? QString() : QString::fromStdString(it->second);
}

QString ResultText(GameResult result) {
  switch (result) {
    case GameResult::kRedWins:
      return QString::fromUtf8(texts::kRedWon);
    case GameResult::kBlackWins:
      return QString::fromUtf8(texts::kBlackWon);
    case GameResult::kDraw:
      return QString::fromUtf8(texts::kDrawn);
    case GameResult::kOngoing:
      break;
  }
  return QString::fromUtf8(texts::kUnfinished);
}

KeptGame Describe(const QFileInfo& file) {
  KeptGame game;
  game.path = file.absoluteFilePath();
  game.when = file.lastModified();
  QString error;
  const PgnReadResult read = ReadPgnFile(game.path, &error);
  if (!read.record) {
    game.result = QString::fromUtf8(texts::kUnreadable);
    // An empty error means the file was loaded but refused, so the reason is in read.error.
    game.reason = error.isEmpty() ? QString::fromStdString(PgnErrorText(*read.error)) : error;
    return game;
  }
  game.readable = true;
  // Both tags are needed: without Time the text ends after the space, fails to parse, and the
  // file's own time stays.
  const QDateTime tagged = QDateTime::fromString(
      Tag(read, "Date") + QLatin1Char(' ') + Tag(read, "Time"), QStringLiteral("yyyy.MM.dd HH:mm:ss"));
  if (tagged.isValid()) game.when = tagged;
  const GameRecord& record = *read.record;
  game.twoPlayers = record.Start().mode == GameMode::kTwoPlayers;
  if (!game.twoPlayers) game.level = Tag(read, "Level");
  game.result = ResultText(record.Result());
  game.reason = Tag(read, "Termination");
  game.halfMoves = record.Size();
  return game;
}

// 1 for "20261215-214502.pgn", n for "20261215-214502-n.pgn".
int SameSecondNumber(const QString& path) {
  // At most nine digits keep toInt within an int; a longer suffix does not match and counts as 1.
  static const QRegularExpression kName(QStringLiteral("^\\d{8}-\\d{6}-(\\d{1,9})\\.pgn$"));
  const QRegularExpressionMatch match = kName.match(QFileInfo(path).fileName());
  return match.hasMatch() ? match.captured(1).toInt() : 1;
}

}  // namespace

std::vector<KeptGame> ListKeptGames(const QString& folder, int* leftOut, int limit) {
  std::vector<KeptGame> games;
  QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.pgn")},
                                                   QDir::Files | QDir::Readable, QDir::Time);
  // With 1003 files and a limit of 1000, left is 3, and the resize cuts the three oldest from the
  // end.
  const int left = std::max(0, static_cast<int>(files.size()) - limit);
  if (leftOut) *leftOut = left;
  files.resize(files.size() - left);
  games.reserve(static_cast<std::size_t>(files.size()));
  for (const QFileInfo& file : files) games.push_back(Describe(file));
  // Two games of the same second are told apart by their names' suffix, -2 after the first.
  std::stable_sort(games.begin(), games.end(), [](const KeptGame& a, const KeptGame& b) {
    if (a.when != b.when) return a.when > b.when;
    // Compared as numbers, since as text "-10" would come before "-9".
    const int na = SameSecondNumber(a.path);
    const int nb = SameSecondNumber(b.path);
    if (na != nb) return na > nb;
    // The path settles what is still equal, so the order does not hang on how the folder was
    // listed.
    return a.path > b.path;
  });
  return games;
}

}  // namespace sorveta
