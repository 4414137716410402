#pragma once

#include <QString>
#include <optional>

#include "record/game_record.h"

namespace sorveta {

// The status texts a replayed point shows: the game's own.
StatusTexts SessionStatusTexts();

// Writes a game as PGN, aside and renamed over the file only when complete; false with the
// reason on a fault.
bool WriteGameFile(const GameRecord& record, const QString& path, QString* error);

struct GameFileRead {
  std::optional<GameRecord> record;  // set exactly when error is empty
  QString error;                     // why the file cannot be played on, for the player
};

// Reads a saved game to play on: it must be a PGN game the rules accept with a point where the
// player may move.
GameFileRead ReadGameFile(const QString& path);

}  // namespace sorveta
