#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/game_record.h"
#include "rules/position_setup.h"

namespace sorveta {

// What the writer puts in the tags beside the game itself.
struct PgnTags {
  std::string event = "Sorveta Ver2";
  std::string site = "?";
  std::string date = "????.??.??";  // YYYY.MM.DD
  std::string red = "?";
  std::string black = "?";
  // Further tags (the time, why the game ended, the level), written in order after the others.
  std::vector<std::pair<std::string, std::string>> more;
};

// The Mode tag's values: who played the game.
inline constexpr char kPgnTwoPlayersMode[] = "two players";
inline constexpr char kPgnComputerMode[] = "computer";
// Against the computer with the player on black's side.
inline constexpr char kPgnComputerRedMode[] = "computer as red";

// How the moves of a written game are spelled: ICCS with each record line as a comment (ours,
// which every reader takes), the book notation in simplified Chinese that other programs read,
// or WXF.
enum class PgnMoveStyle { kIccs, kChinese, kWxf };

// The tags WritePgn writes, in their order. A record with tags of its own (read from a file) is
// written with them in their order, the result, start and notation set from the record and
// `tags.more` added where missing; a record without writes `tags` as the game's own.
GameTags WrittenTags(const GameRecord& record, const PgnTags& tags,
                     PgnMoveStyle style = PgnMoveStyle::kIccs);
// The tags WrittenTags sets from the record itself, whatever a game's own say.
inline constexpr const char* kRecordTags[] = {"Game",  "Variant", "Result", "Mode",
                                              "SetUp", "FEN",     "Format"};

// A PGN game for xiangqi: the tags, the start position as FEN, and the whole tree of moves, the
// main line first and each variation in parentheses after the move it stands for, nested;
// whatever point the record stands at, every move is written. Comments and glyphs go where they
// were read; the verdicts are written as "{[%eval +0.35]}" after the move that reached their
// point (the one before any move ahead of the first), in soldiers from red's side, "#3" and
// "#-2" for a mate red or black gives.
std::string WritePgn(const GameRecord& record, const PgnTags& tags,
                     PgnMoveStyle style = PgnMoveStyle::kIccs);

// A game of kMaxPgnNodes moves as we write it, each with its record line, takes about 10 MB: the
// game in progress must read back from its own file.
inline constexpr std::size_t kMaxPgnBytes = std::size_t{16} << 20;
// The half-moves of any one line, from the start.
inline constexpr int kMaxPgnHalfMoves = 10000;
// The moves of a game, its variations included.
inline constexpr int kMaxPgnNodes = 250000;
// Variations inside variations.
inline constexpr int kMaxPgnVariationDepth = 100;

enum class PgnErrorKind {
  kTooLarge,      // more than kMaxPgnBytes
  kNotUtf8,       // not valid UTF-8
  kNotPgn,        // binary, or no tag pairs where a game begins
  kNotXiangqi,    // tags of another game
  kBadTag,        // a tag pair that does not parse
  kBadFen,        // the FEN tag does not describe a position
  kBadStart,      // the start position cannot be played from; `setup` says why
  kBadToken,      // a movetext token that is not a move, number, comment or result
  kIllegalMove,   // a move the rules do not allow in its position
  kMoveAfterEnd,  // a move after the game has ended
  kTooLong,       // more than kMaxPgnHalfMoves half-moves
  kTooManyMoves,  // more than kMaxPgnNodes moves in all
  kTooDeep,       // variations nested more than kMaxPgnVariationDepth deep
  kTruncated,     // a comment, tag or game left unfinished
  kDamaged,       // a binary game file whose structure is broken
  kEncoding,      // text in none of the encodings read, or in several with no way to choose
};

struct PgnError {
  PgnErrorKind kind = PgnErrorKind::kNotPgn;
  int halfMove = 0;                   // 1-based, for the errors of one move
  std::string token;                  // the offending text, shortened to a readable length
  std::optional<SetupProblem> setup;  // for kBadStart: the start position's first fault
  // For a variation left out: its first move's number as PGN counts moves, whether black makes
  // it, and the move as written.
  int lineNumber = 0;
  bool lineBlack = false;
  std::string lineToken = {};
};

struct PgnReadResult {
  std::optional<GameRecord> record;  // set exactly when error is not
  std::optional<PgnError> error;
  // The tag pairs read, also when a later part failed; the first player is "Red".
  std::map<std::string, std::string> tags;
  // The variations left out of the record for a fault in them, in the order read.
  std::vector<PgnError> dropped = {};
};

// The variations a record was made without (GameRecord::FromTree), as the errors that name them.
std::vector<PgnError> DroppedErrors(const std::vector<DroppedLine>& lines, bool blackFirst);

// Reads one game from outside input, with its variations, comments, glyphs and tags (kept in
// the record in their order; XBoard's "White" is read as "Red"). Every move of every line is
// checked against the rules: a fault on the main line gives an error and no record, a fault in a
// variation leaves that variation out and is told in `dropped`. Never throws for bad input. A
// "[%eval X]" in a comment is the verdict on the position of the move it follows (at the start,
// the start's); other "[%...]" commands stay in the comment.
PgnReadResult ReadPgn(std::string_view text, const StatusTexts& texts = {});

// Moves written as PGN writes its movetext (numbers, comments, variations, a result) from a
// start and tags another format's header gave. A Result tag stands when the moves end without
// a result of their own.
PgnReadResult ReadPgnMovetext(const RecordStart& start, GameTags tags, std::string_view movetext,
                              const StatusTexts& texts = {});

// What a list of games shows of one: its tags, and how far its main line reads.
struct PgnSummary {
  std::map<std::string, std::string> tags;
  int halfMoves = 0;              // the moves read before any fault
  std::optional<PgnError> error;  // the fault ReadPgn would give
};
PgnSummary SummarizePgn(std::string_view text);

// Where each game of a text of many begins and ends: a game ends at its result, or where tags
// follow its moves.
std::vector<std::pair<std::size_t, std::size_t>> SplitPgnGames(std::string_view text);

// A result as PGN writes it: "1-0", "0-1", "1/2-1/2", or "*" for a game not decided.
const char* PgnResultToken(GameResult result);

// The result a PGN token names ("*" a game not decided); nothing for any other text.
std::optional<GameResult> ParsePgnResult(std::string_view token);

// The offending text of an error as it is shown: at most a readable length of valid UTF-8, cut on
// a character boundary.
std::string ShownToken(std::string_view token);

}  // namespace sorveta
