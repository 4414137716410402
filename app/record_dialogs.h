#pragma once

#include <QDialog>
#include <functional>

#include "record/game_record.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace sorveta {

// コメントを編集: the comment after one move, or the game's before its first. Modal to the
// program while open, so the move it is about stays the one shown; OK hands the text on.
class CommentDialog final : public QDialog {
 public:
  explicit CommentDialog(QWidget* owner);

  // `about` says which move the comment follows.
  void Open(int node, const QString& about, const QString& comment);
  QPlainTextEdit* text() const { return text_; }
  int node() const { return node_; }

  std::function<void(int node, const QString& comment)> onChosen;

 private:
  QLabel* about_;
  QPlainTextEdit* text_;
  int node_ = -1;
};

// 対局情報: the game's tags, a name and a value a row, in their order; rows may be added and
// removed. OK hands on the rows that have a name.
class GameInfoDialog final : public QDialog {
 public:
  explicit GameInfoDialog(QWidget* owner);

  void Open(const GameTags& tags);
  // The rows as they stand; a name keeps only what a PGN tag name may hold.
  GameTags Tags() const;
  QTableWidget* table() const { return table_; }
  void AddRow();
  void RemoveRow();

  std::function<void(const GameTags& tags)> onChosen;

 private:
  QTableWidget* table_;
};

}  // namespace sorveta
