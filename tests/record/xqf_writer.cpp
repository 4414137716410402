/*
 * Builds XQF game files in memory as byte strings, and makes the move lines and trees used to fill
 * them. A writer settles its keys on construction, fills a fixed 0x400-byte header, appends a root
 * record and then one record per move, depth first, and last adds a repeating key stream to
 * everything after the header. Versions above 10 are scrambled; for the others the keys stay zero,
 * so the same arithmetic writes plain values. The random generators draw from the caller's engine
 * and so advance its state.
 */
#include "tests/record/xqf_writer.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "rules/position_checks.h"
#include "tests/record/encoded_text.h"
#include "tests/support/moves.h"

namespace sorveta::testing {
namespace {

constexpr std::size_t kHeaderSize = 0x400;
// Slot order within a side's half of the piece list: red fills slots 0 to 15, black 16 to 31. The
// repeats set the limits, such as two chariots, in slots 0 and 8, and one general.
constexpr int kPieceTypes[16] = {kChariot,  kHorse,   kElephant, kAdvisor, kGeneral, kAdvisor,
                                 kElephant, kHorse,   kChariot,  kCannon,  kCannon,  kSoldier,
                                 kSoldier,  kSoldier, kSoldier,  kSoldier};

// Packs a point into one byte, ten to a file, counting down from the highest rank. With ten ranks,
// file 8, rank 8 gives 70 + 2 = 72 and the largest value is 89, which leaves 0xFF free to mean no
// piece.
std::uint8_t Square(int file, int rank) {
  return static_cast<std::uint8_t>((file - 1) * 10 + (kRanks - rank));
}

// Only the low byte of the result is kept: key 1 with factor 1 gives 275, returned as 19.
std::uint8_t Spread(std::uint8_t key, std::uint8_t factor) {
  const unsigned k = key;
  return static_cast<std::uint8_t>((((((k * k) * 3 + 9) * 3 + 8) * 2 + 1) * 3 + 8) * factor);
}

// Legal moves from a position that take no general, so that a line of them never ends the game.
std::vector<Move> QuietMoves(const Grid& board, bool red) {
  std::vector<Move> moves;
  for (const Move& m : LegalMoves(board, red))
    if (TypeOf(board[m.toFile][m.toRank]) != kGeneral)
      moves.push_back({m.fromFile, m.fromRank, m.toFile, m.toRank});
  return moves;
}

class Writer {
 public:
  explicit Writer(const XqfGame& game) : game_(game), out_(kHeaderSize, '\0') {
    scrambled_ = game.version > 10;
    if (scrambled_) {
      const auto [sum, square, from, to] = game.keys;
      // Each result is the factor of the next, so these three lines must keep their order.
      square_ = Spread(square, square);
      from_ = Spread(from, square_);
      to_ = Spread(to, from_);
      // Lies between 767 and 32766. The default keys 0xAB and 0x37 make 43831, which leaves 11831
      // and ends as 12598.
      commentKey_ = (sum * 256 + square) % 32000 + 767;
      static constexpr std::string_view kText = "[(C) Copyright Mr. Dong Shiwei.]";
      // The text has exactly 32 characters, one per stream byte, while the keys repeat every four.
      // With the default keys the first byte is 0x5B & ((0xAB & 0xB7) | 0x11) = 0x5B & 0xB3 =
      // 0x13.
      for (int i = 0; i < 32; ++i)
        stream_[i] =
            static_cast<std::uint8_t>(static_cast<std::uint8_t>(kText[i]) &
                                      ((game.keys[i % 4] & game.keyMask) | game.keyOr[i % 4]));
    }
  }

  std::string Write() {
    Header();
    // The root stands for the start position: no move of its own.
    Record(0, 0, !game_.moves.empty(), false, game_.rootComment);
    // A node, the subtree of its replies, then its next alternative's: depth first, with a
    // stack rather than a recursion, as a line may be as long as a test likes.
    std::vector<std::pair<const std::vector<XqfNode>*, std::size_t>> stack;
    if (!game_.moves.empty()) stack.emplace_back(&game_.moves, 0);
    while (!stack.empty()) {
      // Copied, not referenced: the pop and the pushes below would leave a reference dangling.
      const auto [alternatives, i] = stack.back();
      stack.pop_back();
      const XqfNode& node = (*alternatives)[i];
      const bool sibling = i + 1 < alternatives->size();
      WriteMove(node.move, !node.replies.empty(), sibling, node.comment);
      // Pushed before the replies so that it is popped after them: a move A with reply B and
      // alternative C is written as A, B, C.
      if (sibling) stack.emplace_back(alternatives, i + 1);
      if (!node.replies.empty()) stack.emplace_back(&node.replies, 0);
    }
    return Finish();
  }

  // Walks as the other overload does, but a stack entry holds a parent's id and a child's index,
  // because the tree links its nodes by id. The game's own moves and root comment are not read.
  std::string Write(const GameTree& tree) {
    Header();
    auto comment = [&tree](int id) {
      const std::string& text = tree.Node(id).notes.after;
      return text.empty() ? text : Encode(text, "GB18030");
    };
    const std::vector<int>& firsts = tree.Node(GameTree::kRoot).children;
    Record(0, 0, !firsts.empty(), false, comment(GameTree::kRoot));
    std::vector<std::pair<int, std::size_t>> stack;  // a parent and the place of its child
    if (!firsts.empty()) stack.emplace_back(GameTree::kRoot, 0);
    while (!stack.empty()) {
      const auto [parent, i] = stack.back();
      stack.pop_back();
      const std::vector<int>& children = tree.Node(parent).children;
      const int id = children[i];
      const bool sibling = i + 1 < children.size();
      const bool child = !tree.Node(id).children.empty();
      WriteMove(tree.Node(id).rec.move, child, sibling, comment(id));
      if (sibling) stack.emplace_back(parent, i + 1);
      if (child) stack.emplace_back(id, 0);
    }
    return Finish();
  }

 private:
  void Header() {
    out_[0] = 'X';
    out_[1] = 'Q';
    out_[2] = static_cast<char>(game_.version);
    if (scrambled_) {
      out_[3] = static_cast<char>(game_.keyMask);
      for (int i = 0; i < 4; ++i) {
        out_[8 + i] = static_cast<char>(game_.keyOr[i]);
        out_[12 + i] = static_cast<char>(game_.keys[i]);
      }
    }
    WritePieces();
    out_[50] = static_cast<char>(game_.whoPlays);
    out_[51] = static_cast<char>(game_.result);
    Text(0x50, 64, game_.title);
    Text(0xD0, 64, game_.event);
    Text(0x110, 16, game_.date);
    Text(0x120, 16, game_.site);
    Text(0x130, 16, game_.red);
    Text(0x140, 16, game_.black);
    Text(0x1D0, 16, game_.annotator);
  }

  // Scrambles every byte from the moves on.
  std::string Finish() {
    // The stream is indexed by file offset, and the header is 32 times 32 bytes, so the first
    // record starts at stream_[0]. In a plain version the stream is all zeros and changes nothing.
    for (std::size_t at = kHeaderSize; at < out_.size(); ++at)
      out_[at] = static_cast<char>(static_cast<std::uint8_t>(out_[at]) + stream_[at % 32]);
    // This empties the buffer, so a Writer can make one file only.
    return std::move(out_);
  }

  void WritePieces() {
    std::uint8_t squares[32];
    std::fill(std::begin(squares), std::end(squares), 0xFF);
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r) {
        const int code = game_.board[f][r];
        if (code == kEmpty) continue;
        const int base = IsBlack(code) ? 16 : 0;
        // Finds the first free slot of the piece's type: a second chariot sees slot 0 taken and
        // goes on to slot 8.
        int i = 0;
        while (i < 16 && (kPieceTypes[i] != TypeOf(code) || squares[base + i] != 0xFF)) ++i;
        if (i == 16) throw std::invalid_argument("more pieces of a kind than a side has");
        squares[base + i] = Square(f, r);
      }
    for (int i = 0; i < 32; ++i) {
      std::uint8_t stored = squares[i];
      if (scrambled_) {
        // The reader rotates the list forward by the key and then subtracts the key.
        const int from = game_.version >= 12 ? (i + square_ + 1) % 32 : i;
        stored = static_cast<std::uint8_t>(squares[from] + square_);
      }
      out_[16 + i] = static_cast<char>(stored);
    }
  }

  void Text(std::size_t at, std::size_t size, const std::string& text) {
    // The length takes the field's first byte, so a 16-byte field holds at most 15 bytes of text.
    if (text.size() >= size) throw std::invalid_argument("text too long for its field");
    out_[at] = static_cast<char>(text.size());
    // As many bytes go out as come in, which keeps the header's size and all later offsets fixed.
    out_.replace(at + 1, text.size(), text);
  }

  void Record(std::uint8_t from, std::uint8_t to, bool child, bool sibling,
              const std::string& comment) {
    // A scrambled tag has one bit per fact: a reply and a comment without an alternative give
    // 0xA0. A plain tag cannot tell of a comment, so plain records carry a length even when it is
    // 0.
    std::uint8_t tag;
    if (scrambled_)
      tag = (child ? 0x80 : 0) | (sibling ? 0x40 : 0) | (comment.empty() ? 0 : 0x20);
    else
      tag = (child ? 0xF0 : 0) | (sibling ? 0x0F : 0);
    out_ += static_cast<char>(from + 0x18 + from_);
    out_ += static_cast<char>(to + 0x20 + to_);
    out_ += static_cast<char>(tag);
    out_ += '\0';
    if (!scrambled_ || !comment.empty()) {
      std::uint32_t length = static_cast<std::uint32_t>(comment.size());
      if (scrambled_) length += commentKey_;
      // Lowest byte first: a plain length of 300 is written as 2C 01 00 00.
      for (int k = 0; k < 4; ++k) out_ += static_cast<char>(length >> (8 * k));
      out_ += comment;
    }
  }

  void WriteMove(const Move& m, bool child, bool sibling, const std::string& comment) {
    Record(Square(m.fromFile, m.fromRank), Square(m.toFile, m.toRank), child, sibling, comment);
  }

  const XqfGame& game_;
  std::string out_;
  bool scrambled_ = false;
  std::uint8_t square_ = 0;
  std::uint8_t from_ = 0;
  std::uint8_t to_ = 0;
  std::uint32_t commentKey_ = 0;
  std::uint8_t stream_[32] = {};
};

}  // namespace

std::string WriteXqf(const XqfGame& game) { return Writer(game).Write(); }

std::string WriteXqf(const XqfGame& header, const GameTree& tree) {
  return Writer(header).Write(tree);
}

std::vector<XqfNode> Line(const std::vector<Move>& moves) {
  std::vector<XqfNode> line;
  // Going backwards lets each node take the finished rest of the line as its replies. Moves a, b,
  // c give a holding b holding c; no moves give an empty line.
  for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
    XqfNode node{*it, {}, {}};
    if (!line.empty()) node.replies = std::move(line);
    // Not `line = {node}`: a braced list copies, and the chain would be copied at every move.
    std::vector<XqfNode> next;
    next.push_back(std::move(node));
    line = std::move(next);
  }
  return line;
}

std::vector<Move> RandomLine(Grid board, bool red, int n, std::mt19937& rng) {
  std::vector<Move> line;
  for (int i = 0; i < n; ++i) {
    const std::vector<Move> moves = QuietMoves(board, red);
    if (moves.empty()) break;
    const Move m = moves[rng() % moves.size()];
    board = After(board, m);
    // The move that ends the game is left out, so the line may be shorter than n, or empty.
    if (CheckGenerals(board) != kPlayOn) break;
    line.push_back(m);
    red = !red;
  }
  return line;
}

std::vector<XqfNode> TreeWithVariations(const GameRecord& record, std::mt19937& rng) {
  std::vector<Move> mainLine;
  for (const RecordedMove& m : record.Moves()) mainLine.push_back(m.move);
  std::vector<XqfNode> tree = Line(mainLine);
  std::vector<XqfNode>* alternatives = &tree;
  for (int k = 0; k < static_cast<int>(mainLine.size()); ++k) {
    (*alternatives)[0].comment = k % 3 == 0 ? Encode("好棋！", "GB18030") : "";
    // Variations branch at k = 1, 5, 9 and so on, each from the first quiet move that differs from
    // the main line's.
    if (k % 4 == 1) {
      const bool red = (k % 2 == 0) != record.Start().blackFirst;
      const Grid& board = record.PositionAt(k).board;
      for (const Move& m : QuietMoves(board, red)) {
        if (m == mainLine[k]) continue;
        const Grid after = After(board, m);
        std::vector<XqfNode> replies = Line(RandomLine(after, !red, 3, rng));
        if (!replies.empty()) {
          replies[0].comment = Encode("变着", "GB18030");
          // An alternative of the variation's reply: a tree inside the tree.
          const std::vector<Move> other = QuietMoves(after, !red);
          // Skipped when the random line already opens with this move, so the two replies differ.
          if (other.size() > 1 && other.back() != replies[0].move)
            replies.push_back(XqfNode{other.back(), "x", {}});
        }
        alternatives->push_back(XqfNode{m, Encode("另一着", "GB18030"), std::move(replies)});
        break;
      }
    }
    // Taken after the alternative is added, which may move the line's node.
    alternatives = &(*alternatives)[0].replies;
  }
  return tree;
}

GameTree RandomOpeningTree(const Grid& start, int nodes, int depth, std::mt19937& rng) {
  GameTree tree;
  int made = 0;
  // A position where every move is already a child offers no branch; give up after many such
  // in a row.
  for (int misses = 0; made < nodes && misses < 1000;) {
    // A node drawn at random, then one of its ancestors, the nearer the start the likelier.
    const std::vector<int> path =
        tree.PathTo(static_cast<int>(rng() % static_cast<unsigned>(tree.Capacity())));
    const double share = std::uniform_real_distribution<double>(0, 1)(rng);
    // Squaring favours small results: with a path of 9 nodes, a share of 0.5 gives 2.25, so node
    // 2.
    const std::size_t at =
        static_cast<std::size_t>(share * share * static_cast<double>(path.size()));
    Grid board = start;
    for (std::size_t k = 1; k <= at; ++k) board = After(board, tree.Node(path[k]).rec.move);
    int parent = path[at];
    // The path begins at the root, so at is also the number of half-moves played.
    bool red = at % 2 == 0;
    std::vector<Move> fresh;
    // Only a line's first move needs this check; later ones hang from a node just added, which has
    // no children yet.
    for (const Move& m : QuietMoves(board, red))
      if (tree.ChildWith(parent, m) < 0) fresh.push_back(m);
    if (fresh.empty() || static_cast<int>(at) >= depth) {
      ++misses;
      continue;
    }
    misses = 0;
    Move m = fresh[rng() % fresh.size()];
    for (int k = static_cast<int>(at); k < depth && made < nodes; ++k) {
      board = After(board, m);
      if (CheckGenerals(board) != kPlayOn) break;
      RecordedMove rec;
      rec.move = m;
      parent = tree.Add(parent, std::move(rec));
      ++made;
      red = !red;
      const std::vector<Move> moves = QuietMoves(board, red);
      if (moves.empty()) break;
      m = moves[rng() % moves.size()];
    }
  }
  return tree;
}

}  // namespace sorveta::testing
