#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/pgn.h"
#include "record/text_encoding.h"

namespace sorveta {

enum class GameFormat { kPgn, kPlayOk, kXqf };

// One game of a file, as the chooser lists it: read far enough to know whether it replays.
struct GameEntry {
  int number = 0;                           // 1-based, in the file's order
  std::map<std::string, std::string> tags;  // as read (Event, Date, Red, Black, Result, ...)
  int halfMoves = 0;                        // the main line's length when it reads
  std::optional<PgnError> error;            // why this game cannot be opened
  std::size_t begin = 0;                    // its text within the collection's text
  std::size_t end = 0;
};

// A game file read as text (or bytes, for XQF) and cut into its games.
struct Collection {
  GameFormat format = GameFormat::kPgn;
  TextEncoding encoding = TextEncoding::kUtf8;
  std::string text;  // UTF-8 for the text formats; the file's bytes for XQF
  std::vector<GameEntry> games;
};

struct CollectionRead {
  std::optional<Collection> collection;  // set when the file holds at least one game
  std::optional<PgnError> error;         // why the file as a whole cannot be read
  // Set, with neither of the above, when more than one encoding reads the file plausibly: the
  // caller asks and reads again with the one chosen.
  std::vector<TextEncoding> choices;
};

// The largest file read: collections run to thousands of games.
inline constexpr std::size_t kMaxCollectionBytes = 64u << 20;

// Recognises the format and the encoding and lists the games, each replayed far enough to tell
// whether it reads. Never throws for bad input.
CollectionRead ReadCollection(std::string_view bytes,
                              std::optional<TextEncoding> encoding = std::nullopt);

// One game of a collection, read in full.
PgnReadResult ReadCollectionGame(const Collection& collection, std::size_t index,
                                 const StatusTexts& texts = {});

}  // namespace sorveta
