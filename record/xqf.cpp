#include "record/xqf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "record/text_encoding.h"
#include "rules/position_setup.h"

namespace sorveta {
namespace {

// The header fills the first 1024 bytes; the moves follow as a tree, each node a record.
constexpr std::size_t kHeaderSize = 0x400;
constexpr std::size_t kVersionAt = 2;
constexpr std::size_t kKeyMaskAt = 3;
constexpr std::size_t kKeyOrAt = 8;  // four bytes, one for each key
constexpr std::size_t kKeySumAt = 12;
constexpr std::size_t kKeySquareAt = 13;
constexpr std::size_t kKeyFromAt = 14;
constexpr std::size_t kKeyToAt = 15;
constexpr std::size_t kPiecesAt = 16;
constexpr int kPieces = 32;
constexpr std::size_t kWhoPlaysAt = 50;
constexpr std::size_t kResultAt = 51;

// Versions up to 10 are plain. From 11 the squares, the moves and the comment lengths are
// scrambled with keys from the header; from 12 the piece squares are also rotated.
constexpr int kLastPlainVersion = 10;
constexpr int kFirstRotatedVersion = 12;
constexpr int kNewestVersion = 18;

// A scrambled file adds this text, masked by the keys, to every byte from the moves on, each
// byte the text's character at its offset modulo 32.
constexpr std::string_view kStreamText = "[(C) Copyright Mr. Dong Shiwei.]";

// A square is one byte, x * 10 + y: x 0..8 from red's left, y 0..9 from red's side.
constexpr int kSquares = 90;

// The 32 pieces in the order the header lists their squares, red's then black's.
constexpr int kPieceTypes[16] = {kChariot,  kHorse,   kElephant, kAdvisor, kGeneral, kAdvisor,
                                 kElephant, kHorse,   kChariot,  kCannon,  kCannon,  kSoldier,
                                 kSoldier,  kSoldier, kSoldier,  kSoldier};

// The Pascal strings of the header: a length byte, then the text in the rest of the field.
struct TextField {
  std::size_t at;
  std::size_t size;
  const char* tag;
};
constexpr TextField kTextFields[] = {
    {0x50, 64, "Title"}, {0xD0, 64, "Event"},  {0x110, 16, "Date"},      {0x120, 16, "Site"},
    {0x130, 16, "Red"},  {0x140, 16, "Black"}, {0x1D0, 16, "Annotator"},
};

struct Keys {
  std::uint8_t square = 0;
  std::uint8_t from = 0;
  std::uint8_t to = 0;
  std::int64_t commentLength = 0;
  std::array<std::uint8_t, 32> stream{};
};

std::uint8_t Spread(std::uint8_t key, std::uint8_t factor) {
  const unsigned k = key;
  return static_cast<std::uint8_t>((((((k * k) * 3 + 9) * 3 + 8) * 2 + 1) * 3 + 8) * factor);
}

std::uint8_t At(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

Keys KeysOf(std::string_view header) {
  Keys keys;
  const std::uint8_t sum = At(header, kKeySumAt);
  const std::uint8_t square = At(header, kKeySquareAt);
  keys.square = Spread(square, square);
  keys.from = Spread(At(header, kKeyFromAt), keys.square);
  keys.to = Spread(At(header, kKeyToAt), keys.from);
  keys.commentLength = (sum * 256 + square) % 32000 + 767;
  const std::uint8_t mask = At(header, kKeyMaskAt);
  const std::uint8_t raw[4] = {sum, square, At(header, kKeyFromAt), At(header, kKeyToAt)};
  for (int i = 0; i < 32; ++i) {
    const auto masked =
        static_cast<std::uint8_t>((raw[i % 4] & mask) | At(header, kKeyOrAt + i % 4));
    keys.stream[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(kStreamText[i]) & masked);
  }
  return keys;
}

std::optional<GameResult> ClaimedResult(std::uint8_t result) {
  switch (result) {
    case 1:
      return GameResult::kRedWins;
    case 2:
      return GameResult::kBlackWins;
    case 3:
      return GameResult::kDraw;
    default:
      return std::nullopt;
  }
}

// One record of the move tree: the move and whether its first reply and its next alternative
// follow in the file.
struct MoveRecord {
  int from = 0;
  int to = 0;
  bool child = false;
  bool sibling = false;
  std::string comment;  // UTF-8
};

Move ToMove(const MoveRecord& r) {
  return {r.from / 10 + 1, kRanks - r.from % 10, r.to / 10 + 1, kRanks - r.to % 10};
}

// The text of a comment or a header field: GB18030 up to any NUL, blanks at its end dropped;
// nothing when it does not decode.
std::string TextOf(std::string_view raw) {
  raw = raw.substr(0, raw.find('\0'));
  std::optional<std::string> text = DecodeAs(raw, TextEncoding::kGb18030);
  if (!text) return {};
  while (!text->empty() && text->back() == ' ') text->pop_back();
  return std::move(*text);
}

class Reader {
 public:
  Reader(std::string_view bytes, const StatusTexts& texts) : bytes_(bytes), texts_(texts) {}

  PgnReadResult Read() {
    if (bytes_.size() > kMaxXqfBytes) return Fail(PgnErrorKind::kTooLarge);
    if (!LooksLikeXqf(bytes_) || bytes_.size() < kHeaderSize) return Fail(PgnErrorKind::kDamaged);
    version_ = At(bytes_, kVersionAt);
    if (version_ > kNewestVersion) return Fail(PgnErrorKind::kDamaged);
    if (Scrambled()) {
      // The four keys sum to zero; anything else is damage, or a file of another making.
      const unsigned sum = At(bytes_, kKeySumAt) + At(bytes_, kKeySquareAt) +
                           At(bytes_, kKeyFromAt) + At(bytes_, kKeyToAt);
      if (sum % 256 != 0) return Fail(PgnErrorKind::kDamaged);
      keys_ = KeysOf(bytes_);
    }
    ReadTags();

    RecordStart start;
    start.mode = GameMode::kTwoPlayers;
    if (!PlacePieces(start.board)) return Fail(PgnErrorKind::kDamaged);
    GameTree tree;
    if (!ReadMoveTree(tree)) return Failed();

    // The side whose piece makes the first move opens; the header says so when there is none.
    const std::vector<int>& firsts = tree.Node(GameTree::kRoot).children;
    const Move* first = firsts.empty() ? nullptr : &tree.Node(firsts[0]).rec.move;
    const int piece = first ? start.board[first->fromFile][first->fromRank] : kEmpty;
    start.blackFirst = piece != kEmpty ? IsBlack(piece) : At(bytes_, kWhoPlaysAt) == 1;
    if (const std::optional<SetupProblem> problem =
            CheckRecordStart(start.board, start.blackFirst)) {
      Fail(PgnErrorKind::kBadStart);
      error_.setup = problem;
      return Failed();
    }

    std::optional<ReplayError> replayError;
    std::vector<DroppedLine> dropped;
    GameRecord record = GameRecord::FromTree(start, tree, texts_, &replayError, &dropped);
    if (replayError) {
      const int n = replayError->halfMove;
      return Fail(replayError->kind == ReplayError::kIllegal ? PgnErrorKind::kIllegalMove
                                                             : PgnErrorKind::kMoveAfterEnd,
                  n, IccsText(MainLineMove(tree, n)));
    }
    // A result the moves do not decide came from outside the board: a resignation, a draw.
    const std::optional<GameResult> claimed = ClaimedResult(At(bytes_, kResultAt));
    if (claimed && record.Result() == GameResult::kOngoing) record.SetResult(*claimed);
    record.SetTags(tags_);
    return {std::move(record), std::nullopt, TagsByName(tags_), DroppedErrors(dropped, start.blackFirst)};
  }

 private:
  PgnReadResult Fail(PgnErrorKind kind, int halfMove = 0, std::string token = {}) {
    error_ = PgnError{kind, halfMove, std::move(token), {}};
    return Failed();
  }
  PgnReadResult Failed() const { return {std::nullopt, error_, TagsByName(tags_)}; }
  bool Error(PgnErrorKind kind) {
    error_ = PgnError{kind, 0, {}, {}};
    return false;
  }

  bool Scrambled() const { return version_ > kLastPlainVersion; }

  void ReadTags() {
    for (const TextField& field : kTextFields) {
      const std::size_t length = std::min<std::size_t>(At(bytes_, field.at), field.size - 1);
      // A name that does not decode is left out; the game can still be read.
      std::string text = TextOf(bytes_.substr(field.at + 1, length));
      if (!text.empty()) tags_.emplace_back(field.tag, std::move(text));
    }
    tags_.emplace_back(
        "Result",
        PgnResultToken(ClaimedResult(At(bytes_, kResultAt)).value_or(GameResult::kOngoing)));
  }

  bool PlacePieces(Grid& board) {
    std::uint8_t squares[kPieces];
    for (int i = 0; i < kPieces; ++i) squares[i] = At(bytes_, kPiecesAt + i);
    if (Scrambled()) {
      std::uint8_t placed[kPieces];
      for (int i = 0; i < kPieces; ++i)
        placed[version_ >= kFirstRotatedVersion ? (i + keys_.square + 1) % kPieces : i] =
            squares[i];
      for (int i = 0; i < kPieces; ++i)
        squares[i] = static_cast<std::uint8_t>(placed[i] - keys_.square);
    }
    for (int i = 0; i < kPieces; ++i) {
      if (squares[i] >= kSquares) continue;  // taken, or never on the board
      const int file = squares[i] / 10 + 1;
      const int rank = kRanks - squares[i] % 10;
      if (board[file][rank] != kEmpty) return false;
      board[file][rank] = kPieceTypes[i % 16] + (i < 16 ? 0 : kBlackOffset);
    }
    return true;
  }

  // A byte of the moves, unscrambled by its place in the file.
  std::uint8_t MoveByte(std::size_t at) const {
    return static_cast<std::uint8_t>(At(bytes_, at) - keys_.stream[at % 32]);
  }

  bool ReadRecord(MoveRecord& record) {
    if (bytes_.size() - pos_ < 4) return false;
    const std::uint8_t from = MoveByte(pos_);
    const std::uint8_t to = MoveByte(pos_ + 1);
    const std::uint8_t tag = MoveByte(pos_ + 2);
    pos_ += 4;
    bool hasComment = true;
    if (Scrambled()) {
      record.child = (tag & 0x80) != 0;
      record.sibling = (tag & 0x40) != 0;
      hasComment = (tag & 0x20) != 0;
    } else {
      record.child = (tag & 0xF0) != 0;
      record.sibling = (tag & 0x0F) != 0;
    }
    record.comment.clear();
    if (hasComment) {
      if (bytes_.size() - pos_ < 4) return false;
      std::uint32_t stored = 0;
      for (int k = 3; k >= 0; --k) stored = (stored << 8) | MoveByte(pos_ + k);
      pos_ += 4;
      const std::int64_t length =
          static_cast<std::int32_t>(stored) - (Scrambled() ? keys_.commentLength : 0);
      if (length < 0 || static_cast<std::uint64_t>(length) > bytes_.size() - pos_) return false;
      if (length > 0) {
        std::string raw(static_cast<std::size_t>(length), '\0');
        for (std::size_t k = 0; k < raw.size(); ++k) raw[k] = static_cast<char>(MoveByte(pos_ + k));
        record.comment = TextOf(raw);
      }
      pos_ += static_cast<std::size_t>(length);
    }
    record.from = static_cast<std::uint8_t>(from - 0x18 - keys_.from);
    record.to = static_cast<std::uint8_t>(to - 0x20 - keys_.to);
    return true;
  }

  // The tree is stored depth first, a node's replies before its alternatives: a record with a
  // reply is followed by its first reply, one without by the next alternative of the nearest
  // node before it that promised one. Those nodes wait on a stack, not in a recursion, as a
  // file may nest as deep as it likes. Every flag promises one more record, so a file that
  // ends first is damaged; a line longer than any game, or a tree larger than any book, is
  // refused before it is played.
  bool ReadMoveTree(GameTree& tree) {
    pos_ = kHeaderSize;
    MoveRecord record;
    if (!ReadRecord(record)) return Error(PgnErrorKind::kDamaged);
    tree.Notes(GameTree::kRoot).after = std::move(record.comment);
    struct Pending {
      int parent;
      int depth;  // the parent's half-moves from the start
    };
    std::vector<Pending> alternatives;
    std::optional<Pending> next;  // where the next record goes
    if (record.child) next = Pending{GameTree::kRoot, 0};
    while (next) {
      if (!ReadRecord(record)) return Error(PgnErrorKind::kDamaged);
      if (record.from >= kSquares || record.to >= kSquares) return Error(PgnErrorKind::kDamaged);
      const int depth = next->depth + 1;
      if (depth > kMaxPgnHalfMoves || tree.Capacity() > kMaxXqfMoves)
        return Error(PgnErrorKind::kTooLong);
      RecordedMove rec;
      rec.move = ToMove(record);
      const int id = tree.Add(next->parent, std::move(rec));
      if (!record.comment.empty()) tree.Notes(id).after = std::move(record.comment);
      if (record.sibling) alternatives.push_back(*next);
      if (record.child) {
        next = Pending{id, depth};
      } else if (!alternatives.empty()) {
        next = alternatives.back();
        alternatives.pop_back();
      } else {
        next.reset();
      }
    }
    return true;
  }

  // The nth half-move of the main line (1-based), which the replay reached.
  static Move MainLineMove(const GameTree& tree, int n) {
    int id = GameTree::kRoot;
    for (int k = 0; k < n && !tree.Node(id).children.empty(); ++k) id = tree.Node(id).children[0];
    return tree.Node(id).rec.move;
  }

  std::string_view bytes_;
  const StatusTexts& texts_;
  int version_ = 0;
  Keys keys_;
  std::size_t pos_ = 0;
  GameTags tags_;
  PgnError error_;
};

}  // namespace

bool LooksLikeXqf(std::string_view bytes) { return bytes.starts_with("XQ"); }

PgnReadResult ReadXqf(std::string_view bytes, const StatusTexts& texts) {
  return Reader(bytes, texts).Read();
}

}  // namespace sorveta
