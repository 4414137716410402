#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace sorveta {

// One game kept at its end, as its file describes it.
struct KeptGame {
  QString path;
  QDateTime when;         // from its Date and Time tags, else the file's own time
  bool readable = false;  // false: the file is not a game the program reads; reason says why
  bool twoPlayers = false;
  QString level;   // the computer's level; empty for two players
  QString result;  // 紅方勝ち, 黒方勝ち, 引き分け or 対局中; 読めません for a bad file
  QString reason;  // why it ended, as the player was told; for a bad file, what is wrong
  int halfMoves = 0;
};

// The games kept in a folder, newest first. A file that cannot be read is listed as such; a
// missing folder is an empty list. Only the newest `limit` files are read, by their files'
// times; `leftOut` gets how many older ones were not.
inline constexpr int kMaxKeptGamesListed = 1000;
std::vector<KeptGame> ListKeptGames(const QString& folder, int* leftOut = nullptr,
                                    int limit = kMaxKeptGamesListed);

}  // namespace sorveta
