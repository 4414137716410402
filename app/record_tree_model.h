#pragma once

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "record/game_analysis.h"

namespace sorveta {

class GameRecord;

// The rows of 棋譜一覧 over a game's tree: every half-move as its record line writes it, the
// main line first, each variation right after the move it replaces and one level deeper, and
// every comment on a row of its own. The rows are copied out of the record when its tree changes,
// so that painting never reads a record replaced since; a step along the tree only moves the
// line and the point, which decide the greying and the marks as the rows are painted.
class RecordTreeModel final : public QAbstractListModel {
 public:
  static constexpr int kDepthRole = Qt::UserRole + 1;    // how deep the row's variation is
  static constexpr int kNodeRole = Qt::UserRole + 2;     // the node of the row's move
  static constexpr int kCommentRole = Qt::UserRole + 3;  // whether the row is a comment

  explicit RecordTreeModel(QObject* parent = nullptr);

  // Shows `record`: its rows built again when its tree changed since the last show, else only
  // its line and point taken. Whether the rows were built.
  bool Show(const GameRecord& record);
  // What each half-move of the line cost its mover: marks[k - 1] for the move to point k.
  void SetMarks(std::vector<MoveMark> marks);

  // The row of a node's move (-1 for the root, or a node not shown); a comment row's node is
  // the move it is said of, the root for the game's comment.
  int RowOf(int node) const;
  int NodeOf(int row) const { return rows_[row].node; }
  bool IsComment(int row) const { return rows_[row].comment; }
  // The point of the line the node is, -1 off it.
  int PointOf(int node) const;
  int CurrentNode() const { return line_[cursor_]; }
  int Cursor() const { return cursor_; }
  // How many times the rows were built, for the tests that hold a step to moving the highlight.
  int Builds() const { return builds_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    int node = 0;
    int textStart = 0;
    int textSize = 0;
    int depth = 0;
    bool comment = false;
  };
  void Build(const GameRecord& record);
  void AddRow(int node, int depth, bool comment, const QString& text);
  void AddComment(int node, int depth, const std::string& said);
  void AddMove(const GameRecord& record, int node, int depth);
  // Takes the line and the point; the rows stay, and with `repaint` those that look different
  // now are told of. A view takes a change told of a wide range of rows row by row, so only the
  // few rows a step changes are.
  void SetLine(const std::vector<int>& line, int cursor, bool repaint);
  void Repaint(int node);
  QString Text(const Row& row) const;
  bool Greyed(const Row& row) const;
  MoveMark Mark(const Row& row) const;

  std::vector<Row> rows_;
  QString texts_;                 // every row's text, one after another
  std::vector<int> rowOfNode_;    // by node
  std::vector<int> pointOfNode_;  // by node: the point of the line it is, -1 off the line
  std::vector<int> line_{0};      // the nodes of the line, root first
  int cursor_ = 0;
  std::vector<MoveMark> marks_;
  int shownRevision_ = 0;  // of the record the rows were built from; no record's is 0
  int builds_ = 0;
};

}  // namespace sorveta
