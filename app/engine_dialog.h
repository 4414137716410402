#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "session/engine_client.h"

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace sorveta {

// エンジンの管理: the outside engines the player has added, each with its name and program, and
// for the one selected how long it may think on a move, a time or a depth. A program is added
// once it has answered with its name; the list given is changed only by OK.
class EngineDialog final : public QDialog {
 public:
  // Asks `path` for its name and calls back, now or later, with the name or with a message for
  // the player (the name then empty).
  using Probe = std::function<void(
      const QString& path, std::function<void(const QString& name, const QString& error)> done)>;

  EngineDialog(QWidget* parent, std::vector<EngineConfig> engines);

  // The list as given, or as edited once OK has been pressed.
  std::vector<EngineConfig> engines() const { return chosen_; }

  // The program to add, empty when none is chosen; a file dialog unless replaced.
  std::function<QString()> choosePath;
  // Without it an engine is added under its file's name.
  Probe probe;

  void done(int result) override;

 private:
  void Add();
  void Added(const QString& path, const QString& name, const QString& error);
  void Remove();
  // The selected engine's limit into the fields, and the fields into it.
  void ShowLimit();
  void TakeLimit();
  void ShowList(int selected);
  int Selected() const;
  void Tell(const QString& text, bool error);

  std::vector<EngineConfig> chosen_;
  std::vector<EngineConfig> edited_;
  // Counts the questions put to programs, so that an answer coming after a newer one, or after
  // the dialog has closed, is dropped.
  int asks_ = 0;

  QTreeWidget* list_;
  QPushButton* add_;
  QPushButton* remove_;
  QGroupBox* limit_;
  QRadioButton* byTime_;
  QRadioButton* byDepth_;
  QDoubleSpinBox* seconds_;
  QSpinBox* depth_;
  QComboBox* ranks_;  // how the engine counts ranks
  QLabel* message_;
};

}  // namespace sorveta
