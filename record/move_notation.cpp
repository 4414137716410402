#include "record/move_notation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "engine/movegen.h"
#include "record/game_record.h"
#include "record/text_encoding.h"
#include "rules/notation.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

// Longer tokens are no move of any notation read here.
constexpr std::size_t kMaxTokenCodePoints = 16;

// Direction of a move as the mover sees it.
constexpr int kForwardMove = 1;
constexpr int kBackwardMove = -1;
constexpr int kSidewaysMove = 0;
constexpr int kNoDirection = 2;

// ---------------------------------------------------------------------------------------------
// Text

// The code points of a token, the full-width forms of ASCII (Ｃ２＝５) folded to ASCII; nothing
// for text that is not UTF-8 or too long to be a move.
std::optional<std::u32string> Decode(std::string_view text) {
  if (text.size() > 4 * kMaxTokenCodePoints) return std::nullopt;
  std::u32string out;
  const bool utf8 = ForEachCodePoint(text, [&out](char32_t code) {
    out += code >= 0xFF01 && code <= 0xFF5E ? code - 0xFEE0 : code;
  });
  if (!utf8 || out.size() > kMaxTokenCodePoints) return std::nullopt;
  return out;
}

bool AllAscii(const std::u32string& s) {
  return std::all_of(s.begin(), s.end(), [](char32_t c) { return c < 0x80; });
}

std::string Narrow(const std::u32string& s) { return std::string(s.begin(), s.end()); }

bool IsMark(char32_t c) { return c == '+' || c == '#' || c == '!' || c == '?'; }

// 1..9 for an ASCII digit (full-width ones are folded already) or a kanji numeral, else 0.
int Numeral(char32_t c) {
  if (c >= '1' && c <= '9') return static_cast<int>(c - '0');
  static constexpr char32_t kKanji[] = U"一二三四五六七八九";
  for (int n = 0; n < 9; ++n)
    if (kKanji[n] == c) return n + 1;
  return 0;
}

// The piece type a character names in any script, else 0.
int ChinesePiece(char32_t c) {
  switch (c) {
    case U'車':
    case U'车':
    case U'俥':
      return kChariot;
    case U'馬':
    case U'马':
    case U'傌':
      return kHorse;
    case U'炮':
    case U'砲':
    case U'包':
      return kCannon;
    case U'相':
    case U'象':
      return kElephant;
    case U'仕':
    case U'士':
      return kAdvisor;
    case U'帥':
    case U'帅':
    case U'将':
    case U'將':
      return kGeneral;
    case U'兵':
    case U'卒':
      return kSoldier;
    default:
      return 0;
  }
}

int ChineseDirection(char32_t c) {
  switch (c) {
    case U'進':
    case U'进':
      return kForwardMove;
    case U'退':
      return kBackwardMove;
    case U'平':
      return kSidewaysMove;
    default:
      return kNoDirection;
  }
}

int WxfDirection(char32_t c) {
  switch (c) {
    case '+':
      return kForwardMove;
    case '-':
      return kBackwardMove;
    case '.':
    case '=':
      return kSidewaysMove;
    default:
      return kNoDirection;
  }
}

// The piece letters of WXF (either case) and of algebraic moves (upper case only there).
int PieceLetter(char32_t c) {
  switch (c) {
    case 'K':
    case 'k':
      return kGeneral;
    case 'A':
    case 'a':
      return kAdvisor;
    case 'B':
    case 'b':
    case 'E':
    case 'e':
      return kElephant;
    case 'N':
    case 'n':
    case 'H':
    case 'h':
      return kHorse;
    case 'R':
    case 'r':
      return kChariot;
    case 'C':
    case 'c':
      return kCannon;
    case 'P':
    case 'p':
      return kSoldier;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------------
// The board as book notation sees it

// Book and WXF count red's files from the screen's right and black's from its left; the same
// formula turns a side's file into a screen file and back.
int SideFile(bool red, int file) { return red ? kFiles + 1 - file : file; }
// The rank step of a move forward.
int ForwardStep(bool red) { return red ? -1 : 1; }

int CodeOf(bool red, int type) { return red ? type : type + kBlackOffset; }

// The ranks of a side's pieces of one type on a screen file, the front one first.
std::vector<int> Stack(const Grid& board, bool red, int type, int file) {
  std::vector<int> ranks;
  for (int i = 1; i <= kRanks; ++i) {
    const int rank = red ? i : kRanks + 1 - i;
    if (board[file][rank] == CodeOf(red, type)) ranks.push_back(rank);
  }
  return ranks;
}

// Whether some other file than `file` holds two or more of the side's soldiers.
bool OtherSoldierStack(const Grid& board, bool red, int file) {
  for (int f = 1; f <= kFiles; ++f)
    if (f != file && Stack(board, red, kSoldier, f).size() >= 2) return true;
  return false;
}

// Whether the move keeps the mover's general safe from the other side's next move.
bool KeepsGeneralSafe(const Grid& board, bool red, const Move& m) {
  const Grid after = After(board, m);
  return !CanTakeGeneral(after, !red) && CheckGenerals(after) != kGeneralsFacing;
}

// Whether the rules let the side's piece on the origin (of `type` unless 0) go to the target.
bool Fits(const Grid& board, bool red, const Move& m, int type = 0) {
  return IsLegalMove(board, m, red) &&
         (type == 0 || TypeOf(board[m.fromFile][m.fromRank]) == type);
}

// The one move among the candidates; when several fit the text, the one that keeps its general
// safe; nothing when that still leaves a choice.
std::optional<Move> Choose(const Grid& board, bool red, std::vector<Move> moves) {
  std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
    return std::tie(a.fromFile, a.fromRank, a.toFile, a.toRank) <
           std::tie(b.fromFile, b.fromRank, b.toFile, b.toRank);
  });
  moves.erase(std::unique(moves.begin(), moves.end()), moves.end());
  if (moves.size() == 1) return moves.front();
  std::optional<Move> safe;
  for (const Move& m : moves) {
    if (!KeepsGeneralSafe(board, red, m)) continue;
    if (safe) return std::nullopt;
    safe = m;
  }
  return safe;
}

// ---------------------------------------------------------------------------------------------
// Book and WXF moves: a piece told by its file or its place in a file, a direction and a number

// Which pieces of a file a text names. Book forms: the file alone (kFile), 前/後/中, or the
// count from the front (一..五). WXF's +X/X+ name the front one of two or three but the second
// of four or five, whose ends are ++ and --.
enum class Pick { kFile, kFront, kRear, kMiddle, kIndex, kWxfFront, kWxfRear, kWxfFirst, kWxfLast };

struct Named {
  int type = 0;
  int file = 0;  // screen file, 0 for any file with two or more such pieces
  Pick pick = Pick::kFile;
  int index = 0;  // 1-based from the front, for kIndex
  int direction = kNoDirection;
  int number = 0;
};

// The positions (0-based from the front) a pick names in a file of n such pieces.
std::vector<int> Picked(const Named& named, int n) {
  const bool stacked = n >= 2;
  const bool oddStack = n >= 3 && n % 2 == 1;
  switch (named.pick) {
    case Pick::kFile: {
      // The middle one of three or five soldiers keeps the plain form.
      if (named.type == kSoldier && oddStack) return {n / 2};
      std::vector<int> all(n);
      for (int i = 0; i < n; ++i) all[i] = i;
      return all;
    }
    case Pick::kFront:
      return stacked ? std::vector<int>{0} : std::vector<int>{};
    case Pick::kRear:
      return stacked ? std::vector<int>{n - 1} : std::vector<int>{};
    case Pick::kMiddle:
      return oddStack ? std::vector<int>{n / 2} : std::vector<int>{};
    case Pick::kIndex:
      return stacked && named.index <= n ? std::vector<int>{named.index - 1} : std::vector<int>{};
    case Pick::kWxfFront:
      if (!stacked) return {};
      return {n <= 3 ? 0 : 1};
    case Pick::kWxfRear:
      if (!stacked) return {};
      return {n <= 3 ? n - 1 : n - 2};
    case Pick::kWxfFirst:
      return n >= 4 ? std::vector<int>{0} : std::vector<int>{};
    case Pick::kWxfLast:
      return n >= 4 ? std::vector<int>{n - 1} : std::vector<int>{};
  }
  return {};
}

// Where a piece of the type on (file, rank) goes by a direction and the number after it.
std::optional<Move> Target(bool red, int type, int file, int rank, int direction, int number) {
  if (number < 1 || number > 9) return std::nullopt;
  Move m{file, rank, file, rank};
  switch (type) {
    case kGeneral:
    case kChariot:
    case kCannon:
    case kSoldier:
      if (direction == kSidewaysMove)
        m.toFile = SideFile(red, number);
      else
        m.toRank = rank + direction * ForwardStep(red) * number;
      break;
    case kAdvisor:
    case kElephant:
    case kHorse: {
      if (direction == kSidewaysMove) return std::nullopt;
      m.toFile = SideFile(red, number);
      const int across = std::abs(m.toFile - file);
      int up;
      if (type == kAdvisor)
        up = across == 1 ? 1 : 0;
      else if (type == kElephant)
        up = across == 2 ? 2 : 0;
      else
        up = across == 1 ? 2 : across == 2 ? 1 : 0;
      if (up == 0) return std::nullopt;
      m.toRank = rank + direction * ForwardStep(red) * up;
      break;
    }
    default:
      return std::nullopt;
  }
  if (!OnBoard(m.toFile, m.toRank)) return std::nullopt;
  return m;
}

std::optional<Move> Resolve(const Grid& board, bool red, const Named& named) {
  if (named.type == 0 || named.direction == kNoDirection) return std::nullopt;
  std::vector<Move> moves;
  for (int file = 1; file <= kFiles; ++file) {
    if (named.file != 0 && file != named.file) continue;
    const std::vector<int> stack = Stack(board, red, named.type, file);
    const int n = static_cast<int>(stack.size());
    if (named.file == 0 && n < 2) continue;
    for (int at : Picked(named, n)) {
      const std::optional<Move> m =
          Target(red, named.type, file, stack[at], named.direction, named.number);
      if (m && Fits(board, red, *m, named.type)) moves.push_back(*m);
    }
  }
  return Choose(board, red, std::move(moves));
}

// "C2.5", "H8+7", "R1-2", "+R+1", "R+.3", "++.4", "P3.4", "3+.4", "33.4"; either case.
std::optional<Named> ParseWxf(const std::string& t, bool red) {
  if (t.size() != 4) return std::nullopt;
  Named named;
  named.direction = WxfDirection(static_cast<unsigned char>(t[2]));
  named.number = Numeral(static_cast<unsigned char>(t[3]));
  if (named.direction == kNoDirection || named.number == 0) return std::nullopt;
  const char a = t[0];
  const char b = t[1];
  const auto digit = [](char c) { return c >= '1' && c <= '9' ? c - '0' : 0; };
  if (const int type = PieceLetter(static_cast<unsigned char>(a))) {
    named.type = type;
    if (digit(b)) {
      named.file = SideFile(red, digit(b));
    } else if (b == '+' || b == '-') {
      named.pick = b == '+' ? Pick::kWxfFront : Pick::kWxfRear;
    } else {
      return std::nullopt;
    }
  } else if (a == '+' || a == '-') {
    if (const int type = PieceLetter(static_cast<unsigned char>(b))) {
      named.type = type;
      named.pick = a == '+' ? Pick::kWxfFront : Pick::kWxfRear;
    } else if (b == a) {
      named.type = kSoldier;
      named.pick = a == '+' ? Pick::kWxfFirst : Pick::kWxfLast;
    } else {
      return std::nullopt;
    }
  } else if (digit(a)) {
    // Soldiers stacked on two files: the file, then which of its soldiers.
    named.type = kSoldier;
    named.file = SideFile(red, digit(a));
    if (b == '+')
      named.pick = Pick::kFront;
    else if (b == '-')
      named.pick = Pick::kRear;
    else if (b == a)
      named.pick = Pick::kMiddle;
    else
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  return named;
}

// 前/後/后/中 as a pick, else nothing.
std::optional<Pick> PlaceWord(char32_t c) {
  switch (c) {
    case U'前':
      return Pick::kFront;
    case U'後':
    case U'后':
      return Pick::kRear;
    case U'中':
      return Pick::kMiddle;
    default:
      return std::nullopt;
  }
}

// 炮二平五, 馬８進７, 前車進一, 車前平三, 中兵平四, 二兵平五, 前七平六 (soldiers stacked on two
// files), 前兵七平六.
std::optional<Named> ParseBook(const std::u32string& s, bool red) {
  if (s.size() != 4 && s.size() != 5) return std::nullopt;
  Named named;
  named.direction = ChineseDirection(s[s.size() - 2]);
  named.number = Numeral(s.back());
  if (named.direction == kNoDirection || named.number == 0) return std::nullopt;
  const std::optional<Pick> place = PlaceWord(s[0]);
  if (s.size() == 5) {
    named.type = ChinesePiece(s[1]);
    const int file = Numeral(s[2]);
    if (!place || named.type == 0 || file == 0) return std::nullopt;
    named.pick = *place;
    named.file = SideFile(red, file);
    return named;
  }
  if (const int type = ChinesePiece(s[0])) {
    named.type = type;
    if (const int file = Numeral(s[1])) {
      named.file = SideFile(red, file);
    } else if (const std::optional<Pick> after = PlaceWord(s[1])) {
      named.pick = *after;
    } else {
      return std::nullopt;
    }
  } else if (place) {
    named.pick = *place;
    if (const int type = ChinesePiece(s[1])) {
      named.type = type;
    } else if (const int file = Numeral(s[1])) {
      named.type = kSoldier;
      named.file = SideFile(red, file);
    } else {
      return std::nullopt;
    }
  } else if (const int index = Numeral(s[0]); index >= 1 && index <= 5) {
    named.type = ChinesePiece(s[1]);
    if (named.type == 0) return std::nullopt;
    named.pick = Pick::kIndex;
    named.index = index;
  } else {
    return std::nullopt;
  }
  return named;
}

// ---------------------------------------------------------------------------------------------
// Algebraic moves

struct Algebraic {
  int type = kSoldier;
  int fromFile = 0;   // screen file, 0 when not given
  int fromRank = -1;  // as written, -1 when not given
  int toFile = 0;
  int toRank = -1;
};

// Che2, Hg3, Rxe7, R1e2, Rae2, Ch2-e2, e4, exd5, Pe4; ranks as written, 0..10.
std::optional<Algebraic> ParseAlgebraic(const std::string& t) {
  Algebraic a;
  std::size_t i = 0;
  if (!t.empty() && t[0] >= 'A' && t[0] <= 'Z') {
    a.type = PieceLetter(static_cast<unsigned char>(t[0]));
    if (a.type == 0) return std::nullopt;
    i = 1;
  }
  const auto isFile = [](char c) { return c >= 'a' && c <= 'i'; };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // A rank of one digit, or 10.
  const auto rank = [&](std::size_t& at, int& value) {
    if (at >= t.size() || !isDigit(t[at])) return false;
    value = t[at++] - '0';
    if (value == 1 && at < t.size() && t[at] == '0') {
      value = 10;
      ++at;
    }
    return true;
  };
  std::size_t end = t.size();
  // The target: its file letter is the last letter of the text.
  std::size_t target = end;
  while (target > i && isDigit(t[target - 1])) --target;
  if (target == end || target == i || !isFile(t[target - 1])) return std::nullopt;
  --target;
  std::size_t at = target + 1;
  if (!rank(at, a.toRank) || at != end) return std::nullopt;
  a.toFile = t[target] - 'a' + 1;
  end = target;
  if (end > i && (t[end - 1] == 'x' || t[end - 1] == '-')) --end;
  // What is left tells the origin apart: a file, a rank or both.
  at = i;
  if (at < end && isFile(t[at])) a.fromFile = t[at++] - 'a' + 1;
  if (at < end && !rank(at, a.fromRank)) return std::nullopt;
  if (at != end) return std::nullopt;
  return a;
}

// A rank as written, counted from red's side from `base`, as a screen rank; 0 when off board.
int ScreenRank(int written, int base) {
  const int rank = kRanks + base - written;
  return rank >= 1 && rank <= kRanks ? rank : 0;
}

std::optional<Move> ResolveAlgebraic(const Grid& board, bool red, const Algebraic& a,
                                         int base) {
  const int toRank = ScreenRank(a.toRank, base);
  const int fromRank = a.fromRank < 0 ? -1 : ScreenRank(a.fromRank, base);
  if (toRank == 0 || fromRank == 0) return std::nullopt;
  std::vector<Move> moves;
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      if ((a.fromFile != 0 && f != a.fromFile) || (fromRank > 0 && r != fromRank)) continue;
      const Move m{f, r, a.toFile, toRank};
      if (Fits(board, red, m, a.type)) moves.push_back(m);
    }
  return Choose(board, red, std::move(moves));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::optional<Move> MoveReader::Read(const Grid& board, bool redToMove,
                                         std::string_view token) {
  const std::optional<std::u32string> decoded = Decode(token);
  if (!decoded || decoded->empty()) return std::nullopt;
  std::u32string s = *decoded;
  // Marks after a move (check, good, bad) are dropped one by one until the rest reads; a '+'
  // may be the move's own direction, so the whole text is tried first.
  while (!s.empty()) {
    if (std::optional<Move> m = ReadExact(board, redToMove, s)) return m;
    if (!IsMark(s.back())) return std::nullopt;
    s.pop_back();
  }
  return std::nullopt;
}

std::optional<Move> MoveReader::ReadExact(const Grid& board, bool red,
                                              const std::u32string& s) {
  if (!AllAscii(s)) {
    const std::optional<Named> named = ParseBook(s, red);
    return named ? Resolve(board, red, *named) : std::nullopt;
  }
  const std::string t = Narrow(s);
  // ICCS is written in one case; "E6e8" is an elephant's algebraic move before it is ICCS.
  const bool algebraicCase =
      t[0] >= 'A' && t[0] <= 'Z' &&
      std::any_of(t.begin() + 1, t.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  const auto iccs = [&]() -> std::optional<Move> {
    const std::optional<Move> m = ParseIccs(t);
    return m && Fits(board, red, *m) ? m : std::nullopt;
  };
  if (!algebraicCase)
    if (const std::optional<Move> m = iccs()) return m;
  if (const std::optional<Named> named = ParseWxf(t, red)) return Resolve(board, red, *named);
  if (const std::optional<Move> m = ReadAlgebraic(board, red, t)) return m;
  return algebraicCase ? iccs() : std::nullopt;
}

std::optional<Move> MoveReader::ReadAlgebraic(const Grid& board, bool red,
                                                  const std::string& t) {
  const std::optional<Algebraic> a = ParseAlgebraic(t);
  if (!a) return std::nullopt;

  // Ranks 0..9 or 1..10: a 0 or a 10 settles it; otherwise the numbering that names a move.
  const bool zero = a->toRank == 0 || a->fromRank == 0;
  const bool ten = a->toRank == 10 || a->fromRank == 10;
  if (zero && ten) return std::nullopt;
  if (zero || ten) {
    const int base = ten ? 1 : 0;
    if (algebraicRankBase_ >= 0 && algebraicRankBase_ != base) return std::nullopt;
    algebraicRankBase_ = base;
  }
  if (algebraicRankBase_ >= 0) return ResolveAlgebraic(board, red, *a, algebraicRankBase_);
  const std::optional<Move> fromZero = ResolveAlgebraic(board, red, *a, 0);
  const std::optional<Move> fromOne = ResolveAlgebraic(board, red, *a, 1);
  if (fromZero && fromOne) {
    // Both read: only the safety of the general may still tell them apart, and that settles
    // nothing of the numbering.
    const bool zeroSafe = KeepsGeneralSafe(board, red, *fromZero);
    if (zeroSafe == KeepsGeneralSafe(board, red, *fromOne)) return std::nullopt;
    return zeroSafe ? fromZero : fromOne;
  }
  if (fromZero) algebraicRankBase_ = 0;
  if (fromOne) algebraicRankBase_ = 1;
  return fromZero ? fromZero : fromOne;
}

// ---------------------------------------------------------------------------------------------
// Writers

namespace {

// How a moving piece is told apart in book and WXF notation.
struct Told {
  bool red = true;
  int type = 0;
  int side = 0;            // the origin's file as the mover counts it
  int stack = 1;           // pieces of the type on the origin's file
  int place = 0;           // 0-based from the front
  bool twoStacks = false;  // soldiers: another file holds two or more too
  int direction = kNoDirection;
  int last = 0;  // target file or distance, as the mover counts
};

std::optional<Told> Tell(const Grid& board, const Move& m) {
  if (!OnBoard(m.fromFile, m.fromRank) || !OnBoard(m.toFile, m.toRank)) return std::nullopt;
  const int code = board[m.fromFile][m.fromRank];
  if (code == kEmpty) return std::nullopt;
  Told t;
  t.red = IsRed(code);
  t.type = TypeOf(code);
  t.side = SideFile(t.red, m.fromFile);
  const std::vector<int> stack = Stack(board, t.red, t.type, m.fromFile);
  t.stack = static_cast<int>(stack.size());
  t.place = static_cast<int>(std::find(stack.begin(), stack.end(), m.fromRank) - stack.begin());
  t.twoStacks = t.type == kSoldier && t.stack >= 2 && OtherSoldierStack(board, t.red, m.fromFile);
  const int ahead = (m.toRank - m.fromRank) * ForwardStep(t.red);
  t.direction = ahead > 0 ? kForwardMove : ahead < 0 ? kBackwardMove : kSidewaysMove;
  const bool straight =
      t.type == kGeneral || t.type == kChariot || t.type == kCannon || t.type == kSoldier;
  if (straight && t.direction != kSidewaysMove)
    t.last = std::abs(m.toRank - m.fromRank);
  else
    t.last = SideFile(t.red, m.toFile);
  return t;
}

constexpr std::array<const char*, 8> kSimplifiedRed = {"",   "帅", "仕", "相",
                                                       "马", "车", "炮", "兵"};
constexpr std::array<const char*, 8> kSimplifiedBlack = {"",   "将", "士", "象",
                                                         "马", "车", "炮", "卒"};

}  // namespace

std::string BookMoveText(const Grid& board, const Move& move, BookScript script) {
  const std::optional<Told> t = Tell(board, move);
  if (!t) return {};
  const bool simplified = script == BookScript::kSimplified;
  const auto numeral = [&](int n) { return std::string(kNumerals[t->red ? 10 + n : n]); };
  const std::string piece = simplified ? (t->red ? kSimplifiedRed : kSimplifiedBlack)[t->type]
                                       : kPieceNames[CodeOf(t->red, t->type)];
  const char* front = "前";
  const char* middle = "中";
  const char* rear = simplified ? "后" : "後";

  std::string text;
  if (t->stack < 2) {
    text = piece + numeral(t->side);
  } else {
    const bool isMiddle = t->stack == 3 && t->place == 1;
    const char* place = t->place == 0 ? front : isMiddle ? middle : rear;
    if (t->twoStacks) {
      // Soldiers stacked on two files: the file takes the piece's place.
      text = place + numeral(t->side);
    } else if (t->stack <= 3) {
      text = place + piece;
    } else {
      text = kNumerals[11 + t->place] + piece;  // 一..五 from the front
    }
  }
  static constexpr const char* kDirections[2][3] = {{"退", "平", "進"}, {"退", "平", "进"}};
  text += kDirections[simplified ? 1 : 0][t->direction + 1];
  return text + numeral(t->last);
}

std::string WxfMoveText(const Grid& board, const Move& move) {
  const std::optional<Told> t = Tell(board, move);
  if (!t) return {};
  static constexpr char kLetters[] = " KAEHRCP";
  const char letter = kLetters[t->type];
  const char file = static_cast<char>('0' + t->side);
  std::string text;
  if (t->stack < 2) {
    text = {letter, file};
  } else if (t->twoStacks) {
    const bool isMiddle = t->stack == 3 && t->place == 1;
    text = {file, t->place == 0 ? '+' : isMiddle ? file : '-'};
  } else if (t->stack <= 3) {
    const bool isMiddle = t->stack == 3 && t->place == 1;
    if (isMiddle)
      text = {letter, file};
    else
      text = {t->place == 0 ? '+' : '-', letter};
  } else {
    // Four or five soldiers: ++ and -- at the ends, +P and -P next to them, P and the file in
    // the middle of five.
    const int fromRear = t->stack - 1 - t->place;
    if (t->place == 0)
      text = "++";
    else if (fromRear == 0)
      text = "--";
    else if (t->place == 1)
      text = {'+', letter};
    else if (fromRear == 1)
      text = {'-', letter};
    else
      text = {letter, file};
  }
  text += t->direction == kForwardMove ? '+' : t->direction == kBackwardMove ? '-' : '.';
  text += static_cast<char>('0' + t->last);
  return text;
}

}  // namespace sorveta
