// GameSession's record tree: steps to any move and between variations, the tree's edits, the
// notes of a move and the game's tags.
#include <algorithm>

#include "session/game_session.h"
#include "session/texts.h"

namespace sorveta {
namespace {

// Moves the session about its record's tree and edits that tree. Most commands pair an Open query,
// which tells whether the command applies now, with an action that asks it again and returns
// false, changing nothing, when it does not. Steps, cuts and their undoing end in ShowStep, which
// redraws, resets the clocks and saves; edits that leave the position alone save and call
// CommandsChanged instead. Branches cut go on cuts_, from which UndoDeletion takes the latest.
bool IsMoveSymbol(std::uint8_t nag) { return MoveSymbol(nag) != nullptr; }

// The main-line node the line shown leaves the main line at: the parent of its topmost
// variation move; -1 when the line is the main line up to the current point.
int MainLineExit(const GameTree& tree, int node) {
  // Climbing from the node towards the root, each variation move overwrites the last find, so the
  // one nearest the root wins. With B' a variation after A, and D' a variation after B', the climb
  // from D' finds B' first and then A, and returns A.
  int exit = -1;
  for (int id = node; id != GameTree::kRoot; id = tree.Node(id).parent)
    if (tree.Node(tree.Node(id).parent).children.front() != id) exit = tree.Node(id).parent;
  return exit;
}

// The sibling `step` away from the current move, or -1.
int Sibling(const GameRecord& record, int step) {
  // With three siblings and the current move at index 1, a step of -1 gives index 0, while a step
  // of 2 gives index 3, out of range, and so -1. The root has no siblings and must be turned away
  // before its parent is looked up.
  const int node = record.CurrentNode();
  if (node == GameTree::kRoot) return -1;
  const GameTree& tree = record.Tree();
  const std::vector<int>& siblings = tree.Node(tree.Node(node).parent).children;
  const int index = tree.IndexInParent(node) + step;
  return index >= 0 && index < static_cast<int>(siblings.size()) ? siblings[index] : -1;
}

// Whether the record keeps a point the player may be shown once the branch from `node` is cut:
// not when it is the computer's only opening move, the game standing before it.
bool Cuttable(const GameRecord& record, int node) {
  if (node == GameTree::kRoot) return false;
  const RecordStart& start = record.Start();
  const GameTree& tree = record.Tree();
  // blackFirst equal to playerBlack means the player opens. When the computer opens, its first
  // move hangs from the root and may be cut only if the root has another child to go on with.
  return start.mode == GameMode::kTwoPlayers || start.blackFirst == start.playerBlack ||
         tree.Node(node).parent != GameTree::kRoot ||
         tree.Node(GameTree::kRoot).children.size() > 1;
}

}  // namespace

EnginePosition GameSession::MainLineForEngine() const {
  EnginePosition position;
  position.start = record_.Start().board;
  position.blackFirst = record_.Start().blackFirst;
  const GameTree& tree = record_.Tree();
  // Takes the main line even while a variation is shown, with the root left out because it holds
  // no move.
  for (int id : tree.MainLine())
    if (id != GameTree::kRoot) position.moves.push_back(tree.Node(id).rec.move);
  position.rules = game_.rules;
  return position;
}

// Entry k belongs to the k-th node of the main line. A list shorter than the line clears the rest:
// with 5 nodes and 3 entries, nodes 3 and 4 lose their verdicts. The other notes of each node are
// kept.
void GameSession::SetEvals(const std::vector<std::optional<PositionEval>>& evals) {
  const std::vector<int> line = record_.Tree().MainLine();
  for (std::size_t k = 0; k < line.size(); ++k) {
    MoveNotes notes = record_.Tree().Node(line[k]).notes;
    notes.eval = k < evals.size() ? evals[k] : std::nullopt;
    record_.SetNotes(line[k], std::move(notes));
  }
  Autosave();
  out_.CommandsChanged();
}

// Takes the result of the record's own step, so a step that failed draws and saves nothing.
bool GameSession::ShowStep(bool moved) {
  if (!moved) return false;
  // A point reached in the record is drawn plain, its selection gone.
  state().selFile = 0;
  state().selRank = 0;
  ShowGame();
  // Both clocks read what they read at the point reached.
  ResetClock();
  Autosave();
  return true;
}

bool GameSession::GoToNode(int node) {
  return RecordCommandsOpen() && ShowStep(record_.GoToNode(node));
}

bool GameSession::EnterVariationOpen() const {
  return RecordCommandsOpen() && record_.Tree().Node(record_.CurrentNode()).children.size() > 1;
}

bool GameSession::EnterVariation() {
  if (!EnterVariationOpen()) return false;
  const std::vector<int>& children = record_.Tree().Node(record_.CurrentNode()).children;
  // The next variation after the move the line goes along; after the last, the first again.
  const int k = record_.Cursor();
  // At the end of the line shown no next move is chosen, so the first child stands for it. With
  // children a, b, c: along a goes to b, b to c, and c back to b. children[1] exists because
  // EnterVariationOpen asks for more than one child.
  const int along = k < record_.Size() ? record_.NodeAt(k + 1) : children.front();
  auto at = std::find(children.begin(), children.end(), along);
  const int target = (at == children.end() || at + 1 == children.end()) ? children[1] : *(at + 1);
  return ShowStep(record_.GoToNode(target));
}

bool GameSession::BackToMainLineOpen() const {
  return RecordCommandsOpen() && MainLineExit(record_.Tree(), record_.CurrentNode()) >= 0;
}

bool GameSession::BackToMainLine() {
  if (!BackToMainLineOpen()) return false;
  return ShowStep(record_.GoToNode(MainLineExit(record_.Tree(), record_.CurrentNode()), true));
}

bool GameSession::SwitchVariationOpen(int step) const {
  return RecordCommandsOpen() && Sibling(record_, step) >= 0;
}

bool GameSession::SwitchVariation(int step) {
  if (!SwitchVariationOpen(step)) return false;
  return ShowStep(record_.GoToNode(Sibling(record_, step)));
}

bool GameSession::PromoteOpen() const {
  if (!RecordCommandsOpen()) return false;
  const GameTree& tree = record_.Tree();
  // Tests the end of the line, not the current point, so a variation can be promoted while
  // standing on a main-line move before it.
  return !tree.OnMainLine(record_.Line().back());
}

bool GameSession::Promote() {
  if (!PromoteOpen()) return false;
  record_.MakeMainLine(record_.Line().back());
  Autosave();
  out_.CommandsChanged();
  return true;
}

bool GameSession::DeleteVariationOpen() const {
  const int variation = record_.Tree().VariationOf(record_.CurrentNode());
  return RecordCommandsOpen() && variation >= 0 && Cuttable(record_, variation);
}

bool GameSession::DeleteVariation() {
  if (!DeleteVariationOpen()) return false;
  return Cut(record_.Tree().VariationOf(record_.CurrentNode()));
}

bool GameSession::DeleteFromHereOpen() const {
  // Needs no variation, unlike DeleteVariationOpen, so a main-line move can be cut too.
  return RecordCommandsOpen() && Cuttable(record_, record_.CurrentNode());
}

bool GameSession::DeleteFromHere() {
  if (!DeleteFromHereOpen()) return false;
  return Cut(record_.CurrentNode());
}

bool GameSession::Cut(int node) {
  const std::optional<CutBranch> cut = record_.CutBranchAt(node);
  if (!cut) return false;
  // Kept so that the last cut is the first restored: if a branch is cut and then the larger one
  // that held it, the larger must return before the smaller has its parent again.
  cuts_.push_back(*cut);
  return ShowStep(true);
}

bool GameSession::UndoDeletionOpen() const { return RecordCommandsOpen() && !cuts_.empty(); }

bool GameSession::UndoDeletion() {
  if (!UndoDeletionOpen()) return false;
  const CutBranch cut = cuts_.back();
  cuts_.pop_back();
  record_.RestoreBranch(cut);
  return ShowStep(true);
}

bool GameSession::NotesOpen() const { return RecordCommandsOpen(); }

// Edits a copy, so an edit that changes nothing costs no save. True means the edit was accepted,
// not that anything changed.
bool GameSession::EditNotes(const std::function<void(MoveNotes&)>& edit) {
  if (!NotesOpen()) return false;
  const int node = record_.CurrentNode();
  MoveNotes notes = record_.Tree().Node(node).notes;
  edit(notes);
  if (notes == record_.Tree().Node(node).notes) return true;
  record_.SetNotes(node, std::move(notes));
  Autosave();
  out_.CommandsChanged();
  return true;
}

bool GameSession::SetComment(const std::string& text) {
  return EditNotes([&text](MoveNotes& notes) { notes.after = text; });
}

bool GameSession::SetMoveSymbol(int nag) {
  // The starting point has no move to judge, though SetComment may still write there.
  if (record_.CurrentNode() == GameTree::kRoot) return false;
  if (nag != 0 && !IsMoveSymbol(static_cast<std::uint8_t>(nag))) return false;
  return EditNotes([nag](MoveNotes& notes) {
    // A move carries one symbol at most through here: the old one goes, other nags stay, and the
    // new one is put first. A nag of 0 only clears.
    std::erase_if(notes.nags, IsMoveSymbol);
    if (nag != 0) notes.nags.insert(notes.nags.begin(), static_cast<std::uint8_t>(nag));
  });
}

bool GameSession::AddEngineLine(const std::vector<Move>& moves, const PositionEval& verdict) {
  if (!NotesOpen()) return false;
  const int first = record_.AddLine(record_.CurrentNode(), moves);
  if (first < 0) return false;
  MoveNotes notes = record_.Tree().Node(first).notes;
  // Replaces the text before the line's first move; a verdict of "+0.35" gives "読み筋 +0.35".
  notes.before = texts::kEngineLineComment + EvalText(verdict);
  record_.SetNotes(first, std::move(notes));
  Autosave();
  out_.CommandsChanged();
  return true;
}

std::vector<std::pair<int, MoveMark>> GameSession::MainLineMarks() const {
  const GameTree& tree = record_.Tree();
  const std::vector<int> line = tree.MainLine();
  std::vector<std::optional<PositionEval>> evals;
  for (int id : line) evals.push_back(tree.Node(id).notes.eval);
  const std::vector<MoveMark> marks = MarkMoves(evals, !record_.Start().blackFirst);
  std::vector<std::pair<int, MoveMark>> marked;
  // A mark judges the move between two positions, so marks[i] goes to the node reached, line[i +
  // 1]: with 4 nodes, marks 0 to 2 fall on nodes 1 to 3.
  for (std::size_t i = 0; i < marks.size() && i + 1 < line.size(); ++i) {
    const std::vector<std::uint8_t>& nags = tree.Node(line[i + 1]).notes.nags;
    // A symbol the player gave stays.
    if (marks[i] != MoveMark::kNone && std::none_of(nags.begin(), nags.end(), IsMoveSymbol))
      marked.emplace_back(line[i + 1], marks[i]);
  }
  return marked;
}

bool GameSession::MarksToSymbolsOpen() const { return NotesOpen() && !MainLineMarks().empty(); }

bool GameSession::MarksToSymbols() {
  if (!NotesOpen()) return false;
  // Gathered in full before any symbol is written. A second call passes over these moves, since
  // they then have a symbol.
  const std::vector<std::pair<int, MoveMark>> marked = MainLineMarks();
  if (marked.empty()) return false;
  for (const auto& [node, mark] : marked) {
    MoveNotes notes = record_.Tree().Node(node).notes;
    notes.nags.insert(notes.nags.begin(), mark == MoveMark::kBlunder ? 2 : 6);  // ? and ?!
    record_.SetNotes(node, std::move(notes));
  }
  Autosave();
  out_.CommandsChanged();
  return true;
}

GameTags GameSession::GameInfoTags() const {
  // Tags once set are returned as they are; until then they are made from the record and the
  // players, less those in kRecordTags.
  if (!record_.Tags().empty()) return record_.Tags();
  GameTags tags = GameFileTags(record_, PlayersInfo());
  std::erase_if(tags, [](const auto& tag) {
    return std::ranges::find(kRecordTags, tag.first) != std::end(kRecordTags);
  });
  return tags;
}

void GameSession::SetTags(GameTags tags) {
  // An empty list brings back the tags GameInfoTags makes itself.
  record_.SetTags(std::move(tags));
  Autosave();
  out_.CommandsChanged();
}

}  // namespace sorveta
