#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "engine/level_search.h"
#include "record/game_collection.h"
#include "record/game_record.h"
#include "record/pgn.h"
#include "session/safe_write.h"

namespace sorveta {

// The status texts a replayed point shows: the game's own.
StatusTexts SessionStatusTexts();

// The message for a game file's fault, in Japanese; the window puts the file name in front of it.
std::string PgnErrorText(const PgnError& error);

// What the player is told of the variations left out of a game opened: each, with its first move
// and the fault in it, and that the game opens without them; empty for none.
std::string DroppedVariationsText(const std::vector<PgnError>& dropped);

// What a written game says of itself beyond its moves; for a game started here (a record
// without tags of its own) only: a file's own tags are written as read.
struct GameFileInfo {
  // The players of a two-player game; empty: 赤 and 黒.
  QString redName;
  QString blackName;
  QDateTime when;           // its date (and, for a kept game, its time); invalid: now
  bool withTime = false;    // a Time tag beside the date
  QString termination;      // why the game ended, as the player was told; empty: not ended
  std::optional<Level> level;  // the computer's level, for a game against it
  QString engineName;          // the outside engine that played black in its place, if any
  // The clock running as the game was written, as its Clock tag ("W/0:09:31"); empty: none.
  QString runningClock;
  bool operator==(const GameFileInfo&) const = default;
};

// The tags a game's file is written with: its own, or for a game started here those `info` gives.
GameTags GameFileTags(const GameRecord& record, const GameFileInfo& info = {});

// Writes a game as PGN, aside and renamed over the file only when complete: on a fault the file
// is left as it was, and the result says why.
FileWrite WriteGameFile(const GameRecord& record, const QString& path,
                        const GameFileInfo& info = {}, PgnMoveStyle style = PgnMoveStyle::kIccs);

// Reads a game file's text through the PGN reader, refusing a file too large before reading it;
// on a fault to open or read it, error is set and the result holds neither record nor error.
PgnReadResult ReadPgnFile(const QString& path, QString* error);

struct GameFileRead {
  std::optional<GameRecord> record;  // set exactly when error is empty
  QString error;                     // why the file cannot be played on, for the player
  // The variations left out of the record for their faults (DroppedVariationsText words them).
  std::vector<PgnError> dropped = {};
};

// Reads a saved game to play on: it must be a PGN game the rules accept with a point where the
// player may move.
GameFileRead ReadGameFile(const QString& path);

// A game file of any format read and cut into its games, for the window to choose from.
struct GameFileOpen {
  std::optional<Collection> collection;  // set exactly when error and choices are empty
  std::vector<TextEncoding> choices;     // several encodings read it: ask, then open again
  QString error;                         // why the file cannot be read at all, for the player
};
GameFileOpen OpenGameFile(const QString& path,
                          std::optional<TextEncoding> encoding = std::nullopt);

// One game of an opened file, to play on, with the same checks as ReadGameFile.
GameFileRead ReadGameOf(const Collection& collection, std::size_t index);

}  // namespace sorveta
