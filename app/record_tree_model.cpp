#include "app/record_tree_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>
#include <cstddef>

#include "app/texts.h"
#include "record/game_record.h"
#include "record/game_tree.h"

namespace sorveta {

namespace {

// Comments are quieter than the moves they are said of.
const QColor kCommentColor(100, 100, 100);

}  // namespace

RecordTreeModel::RecordTreeModel(QObject* parent) : QAbstractListModel(parent) {}

bool RecordTreeModel::Show(const GameRecord& record) {
  // Revisions are never shared by two records, so a record moved into the place of another
  // is built too.
  if (record.Revision() == shownRevision_) {
    SetLine(record.Line(), record.Cursor(), true);
    return false;
  }
  beginResetModel();
  Build(record);
  shownRevision_ = record.Revision();
  SetLine(record.Line(), record.Cursor(), false);
  endResetModel();
  return true;
}

void RecordTreeModel::SetMarks(std::vector<MoveMark> marks) {
  if (marks == marks_) return;
  marks_ = std::move(marks);
  for (int k = 1; k < static_cast<int>(line_.size()); ++k) Repaint(line_[k]);
}

int RecordTreeModel::RowOf(int node) const {
  return node >= 0 && node < static_cast<int>(rowOfNode_.size()) ? rowOfNode_[node] : -1;
}

int RecordTreeModel::PointOf(int node) const {
  return node >= 0 && node < static_cast<int>(pointOfNode_.size()) ? pointOfNode_[node] : -1;
}

int RecordTreeModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

void RecordTreeModel::AddRow(int node, int depth, bool comment, const QString& text) {
  rows_.push_back(
      {node, static_cast<int>(texts_.size()), static_cast<int>(text.size()), depth, comment});
  texts_ += text;
}

void RecordTreeModel::AddComment(int node, int depth, const std::string& said) {
  if (said.empty()) return;
  // On one row: its line breaks and runs of blanks become single blanks.
  const QString text = QString::fromStdString(said).simplified();
  if (!text.isEmpty()) AddRow(node, depth, true, text);
}

void RecordTreeModel::AddMove(const GameRecord& record, int node, int depth) {
  const TreeNode& at = record.Tree().Node(node);
  AddComment(node, depth, at.notes.before);
  QString text = QString::fromStdString(at.rec.line);
  for (std::uint8_t nag : at.notes.nags)
    if (const char* symbol = MoveSymbol(nag)) text += QString::fromUtf8(symbol);
  rowOfNode_[node] = static_cast<int>(rows_.size());
  AddRow(node, depth, false, text);
  AddComment(node, depth, at.notes.after);
}

void RecordTreeModel::Build(const GameRecord& record) {
  const GameTree& tree = record.Tree();
  rows_.clear();
  texts_.clear();
  rowOfNode_.assign(tree.Capacity(), -1);
  pointOfNode_.assign(tree.Capacity(), -1);
  line_ = {0};
  cursor_ = 0;
  ++builds_;
  rows_.reserve(tree.Capacity());
  texts_.reserve(tree.Capacity() * 12);
  const MoveNotes& game = tree.Node(GameTree::kRoot).notes;
  AddComment(GameTree::kRoot, 0, game.before);
  AddComment(GameTree::kRoot, 0, game.after);
  // A line is its moves along the first children; after a move that is its parent's first
  // child come the other children's lines, one level deeper. A stack rather than recursion,
  // since variations may nest as deep as a file makes them.
  struct Frame {
    int node;
    int depth;
    int nextSibling;  // the sibling whose line comes next; 0 before the move is shown
  };
  std::vector<Frame> stack;
  const std::vector<int>& first = tree.Node(GameTree::kRoot).children;
  if (!first.empty()) stack.push_back({first[0], 0, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const std::vector<int>& siblings = tree.Node(tree.Node(frame.node).parent).children;
    if (frame.nextSibling == 0) {
      AddMove(record, frame.node, frame.depth);
      // Only a move its parent's line goes on with has alternatives after it.
      frame.nextSibling = siblings[0] == frame.node ? 1 : static_cast<int>(siblings.size());
    }
    if (frame.nextSibling < static_cast<int>(siblings.size())) {
      const Frame variation{siblings[frame.nextSibling++], frame.depth + 1, 0};
      stack.push_back(variation);
      continue;
    }
    const std::vector<int>& children = tree.Node(frame.node).children;
    if (children.empty()) {
      stack.pop_back();
    } else {
      frame.node = children[0];
      frame.nextSibling = 0;
    }
  }
}

void RecordTreeModel::SetLine(const std::vector<int>& line, int cursor, bool repaint) {
  // What looks different: the moves where the lines part, on either, and those between the old
  // point and the new on the part they share.
  std::vector<int> changed;
  if (repaint) {
    std::size_t shared = 0;
    while (shared < line_.size() && shared < line.size() && line_[shared] == line[shared]) ++shared;
    changed.assign(line_.begin() + static_cast<std::ptrdiff_t>(shared), line_.end());
    changed.insert(changed.end(), line.begin() + static_cast<std::ptrdiff_t>(shared), line.end());
    for (int k = std::min(cursor_, cursor) + 1;
         k <= std::max(cursor_, cursor) && k < static_cast<int>(shared); ++k)
      changed.push_back(line[k]);
  }
  for (int node : line_)
    if (node < static_cast<int>(pointOfNode_.size())) pointOfNode_[node] = -1;
  line_ = line;
  cursor_ = cursor;
  for (int k = 0; k < static_cast<int>(line_.size()); ++k)
    if (line_[k] < static_cast<int>(pointOfNode_.size())) pointOfNode_[line_[k]] = k;
  for (int node : changed) Repaint(node);
}

void RecordTreeModel::Repaint(int node) {
  const int row = RowOf(node);
  if (row < 0) return;
  // The node's comments are beside its move.
  int first = row, last = row;
  if (first > 0 && rows_[first - 1].comment && rows_[first - 1].node == node) --first;
  if (last + 1 < rowCount() && rows_[last + 1].comment && rows_[last + 1].node == node) ++last;
  emit dataChanged(index(first), index(last));
}

QString RecordTreeModel::Text(const Row& row) const {
  return texts_.mid(row.textStart, row.textSize);
}

bool RecordTreeModel::Greyed(const Row& row) const { return PointOf(row.node) > cursor_; }

MoveMark RecordTreeModel::Mark(const Row& row) const {
  const int point = PointOf(row.node);
  if (row.comment || point < 1 || point > static_cast<int>(marks_.size())) return MoveMark::kNone;
  return marks_[point - 1];
}

QVariant RecordTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole: {
      const MoveMark mark = Mark(row);
      if (mark == MoveMark::kNone) return Text(row);
      return Text(row) + QString::fromUtf8(texts::kWideBlank) +
             QString::fromUtf8(mark == MoveMark::kBlunder ? texts::kBlunder : texts::kDubious);
    }
    case Qt::ToolTipRole:
      return row.comment ? QVariant(Text(row)) : QVariant();
    case Qt::ForegroundRole:
      if (Greyed(row)) return QBrush(Qt::gray);
      return row.comment ? QVariant(QBrush(kCommentColor)) : QVariant();
    case Qt::BackgroundRole:
      switch (Mark(row)) {
        case MoveMark::kBlunder:
          return QBrush(QColor(250, 215, 210));
        case MoveMark::kDubious:
          return QBrush(QColor(250, 238, 200));
        case MoveMark::kNone:
          return {};
      }
      return {};
    case Qt::FontRole: {
      if (!row.comment) return {};
      // Only the style is set: the rest comes from the list's own font.
      QFont italic;
      italic.setItalic(true);
      return italic;
    }
    case kDepthRole:
      return row.depth;
    case kNodeRole:
      return row.node;
    case kCommentRole:
      return row.comment;
    default:
      return {};
  }
}

}  // namespace sorveta
