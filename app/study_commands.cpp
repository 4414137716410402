// The outside engines in 強さ and the 検討 menu: hints, the analysis line and the analysis of
// a whole game.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "app/engine_dialog.h"
#include "app/record_list.h"
#include "app/texts.h"
#include "app/tform1.h"
#include "platform/message_service.h"
#include "session/game_analyzer.h"
#include "view/hint_arrow.h"

namespace sorveta {
// Builds the hint arrow and the status row, connects the study's callbacks, then gathers the
// engines and restores the choice and the analysis mode kept in the preferences. The callbacks
// come before the restoring because switching the mode on starts the study, whose lines need
// somewhere to go.
void TForm1::SetUpStudy() {
  arrow_ = new HintArrow(view_, *client_);
  analysisLine = new QLabel(this);
  analysisLine->setObjectName(QStringLiteral("analysisLine"));
  analysisLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The menu caption without its mnemonic, which a screen reader would otherwise read out.
  analysisLine->setAccessibleName(QString::fromUtf8(texts::kAnalysisModeItem).remove(
      QStringLiteral("(&M)")));
  analysisLine->hide();
  statusBar()->addWidget(analysisLine, 1);
  saveProblem = new QLabel(this);
  saveProblem->setObjectName(QStringLiteral("saveProblem"));
  saveProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
  saveProblem->setStyleSheet(QStringLiteral("color: #b00000"));
  saveProblem->hide();
  // A permanent widget is not covered by the status bar's temporary messages, as one added with
  // addWidget can be.
  statusBar()->addPermanentWidget(saveProblem);
  statusBar()->setSizeGripEnabled(false);
  statusBar()->hide();

  study_.onHint = [this](const Move* move, const std::string& words) {
    // A null move means there is no hint to show: the arrow goes, and the words are not used.
    if (!move) {
      arrow_->Clear();
      return;
    }
    arrow_->SetMove(move->fromFile, move->fromRank, move->toFile, move->toRank);
    view_.ShowStatus(texts::kHintPrefix + words);
  };
  study_.onLine = [this](const std::string& line) {
    analysisLine->setText(QString::fromStdString(line));
  };
  study_.onFailed = [this](const std::string& message) {
    services_.messages.MessageBox(QString::fromStdString(message),
                                  QString::fromUtf8(texts::kCaption), MessageButtons::kOk);
  };

  // The engines the player added, then those installed since that were not removed.
  engines_ = preferences_.engines();
  hiddenEngines_ = preferences_.hiddenEngines();
  const std::vector<EngineConfig> installed =
      services_.findEngines ? services_.findEngines() : std::vector<EngineConfig>();
  for (const EngineConfig& found : installed) {
    // The path is what identifies an engine throughout; names can change once a probe answers.
    const bool known = std::any_of(engines_.begin(), engines_.end(), [&](const EngineConfig& e) {
      return e.path == found.path;
    });
    if (!known && !hiddenEngines_.contains(found.path)) {
      engines_.push_back(found);
      NameEngine(found.path);
    }
  }
  ShowEngineItems();
  const QString chosen = preferences_.chosenEngine();
  // A kept path that is no longer in the list chooses nothing, and the study below is then given
  // no engine either.
  for (const EngineConfig& engine : engines_)
    if (!chosen.isEmpty() && engine.path == chosen) session_.ChooseEngine(engine);
  study_.SetEngine(session_.engine());
  // kentouModeClick is a toggle, so it is called only when the kept mode is on, and after the
  // study has its engine.
  if (preferences_.analysisMode()) kentouModeClick();
}

// Asks a newly found engine its own name for the menu, without holding up the start.
void TForm1::NameEngine(const QString& path) {
  // The answer looks the engine up by path instead of holding an index or a reference, since
  // engines_ may grow or be edited before it comes. If the engine has been removed meanwhile, or
  // the name is empty or unchanged, nothing happens.
  auto probe = ProbeEngine(path, [this, path](const QString& name, const QString&) {
    for (EngineConfig& engine : engines_)
      if (engine.path == path && !name.isEmpty() && engine.name != name) {
        engine.name = name;
        // The session holds its own copy of the chosen engine, so it is given the renamed one.
        if (session_.engine() && session_.engine()->path == path) session_.ChooseEngine(engine);
        preferences_.SetEngines(engines_);
        ShowEngineItems();
      }
  });
  // Kept in probes_ because the probe would be destroyed with the local variable on return, before
  // it could answer.
  probes_.push_back(std::move(probe));
}

// Makes the engine items anew from engines_, in its order and just above the separator. Each item
// remembers only its index, so this must run after every change to the list, or an item would
// choose the wrong engine.
void TForm1::ShowEngineItems() {
  for (QAction* item : engineItems) {
    strength->removeAction(item);
    // Deleted from the event loop, so an item whose own signal is still being handled is not
    // destroyed under it.
    item->deleteLater();
  }
  engineItems.clear();
  for (int i = 0; i < static_cast<int>(engines_.size()); ++i) {
    auto* item = new QAction(engines_[i].name, strength);
    item->setObjectName(QStringLiteral("engine%1").arg(i));
    item->setCheckable(true);
    strength->insertAction(engineKanriSeparator, item);
    // Triggering a checkable item flips its tick by itself, hence the marks are shown again after
    // the choice.
    connect(item, &QAction::triggered, this, [this, i](bool) {
      EngineClick(i);
      ShowMarks();
    });
    engineItems.push_back(item);
  }
  ShowMarks();
}

// An index outside the list is ignored. The study takes its engine from the session, so that both
// work with the same one.
void TForm1::EngineClick(int index) {
  if (index < 0 || index >= static_cast<int>(engines_.size())) return;
  preferences_.SetChosenEngine(engines_[index].path);
  session_.ChooseEngine(engines_[index]);
  study_.SetEngine(session_.engine());
}

// Takes the ticks from the session's choice. With an engine chosen no level is ticked; without one
// the level items are left as they are. engineItems[i] must stand for engines_[i].
void TForm1::ShowEngineMarks() {
  const std::optional<EngineConfig>& chosen = session_.engine();
  for (int i = 0; i <= 3; ++i)
    if (chosen) levelItems[i]->setChecked(false);
  for (int i = 0; i < static_cast<int>(engineItems.size()); ++i)
    engineItems[i]->setChecked(chosen && chosen->path == engines_[i].path);
}

// An engine that failed has given its place back to the level: the choice kept says so too.
void TForm1::FollowEngineChoice() {
  // Once the kept choice is forgotten the condition fails, so calling this again does nothing.
  if (!session_.engine() && preferences_.HasChosenEngine()) {
    preferences_.ForgetChosenEngine();
    study_.SetEngine(std::nullopt);
  }
}

// The dialog works on its own list, and cancelling it changes nothing. On acceptance the removed
// engines, the list, the choice and the menu are brought up to date in that order.
void TForm1::engineKanriClick() {
  EngineDialog dialog(this, engines_);
  dialog.probe = [](const QString& path,
                    std::function<void(const QString& name, const QString& error)> done) {
    // The probe lives until it answers; the dialog waits in its own loop meanwhile.
    auto* holder = new QObject;
    auto probe = ProbeEngine(path, [holder, done](const QString& name, const QString& error) {
      done(name, error);
      holder->deleteLater();
    });
    // Ownership passes from the smart pointer to the holder, so deleting the holder after the
    // answer deletes the probe with it.
    probe.release()->setParent(holder);
  };
  if (services_.choosePath) dialog.choosePath = services_.choosePath;
  if (dialog.exec() != QDialog::Accepted) return;
  const std::vector<EngineConfig> edited = dialog.engines();
  // An engine found at start-up and removed here stays removed.
  for (const EngineConfig& before : engines_) {
    const bool kept = std::any_of(edited.begin(), edited.end(), [&](const EngineConfig& e) {
      return e.path == before.path;
    });
    if (!kept && !hiddenEngines_.contains(before.path)) hiddenEngines_.append(before.path);
  }
  // An engine that is listed cannot stay hidden. If the list was A, B and is now A, C, then B has
  // been added to the hidden ones above, and A and C are taken out of them here.
  for (const EngineConfig& engine : edited) hiddenEngines_.removeAll(engine.path);
  engines_ = edited;
  preferences_.SetHiddenEngines(hiddenEngines_);
  preferences_.SetEngines(engines_);
  // The chosen engine plays on with its new limit, or gives its place back when removed.
  std::optional<EngineConfig> chosen;
  // Looked up again by path to get the edited settings. When no engine matches, chosen stays
  // empty, and passing it on clears the choice in both the session and the study.
  if (session_.engine())
    for (const EngineConfig& engine : engines_)
      if (engine.path == session_.engine()->path) chosen = engine;
  if (!chosen) preferences_.ForgetChosenEngine();
  session_.ChooseEngine(chosen);
  study_.SetEngine(chosen);
  ShowEngineItems();
}

// Decides which commands can be used at this moment. hintClick and yomisuziClick test their
// conditions again, since the state may have changed by the time they run.
void TForm1::kentouOpened() {
  hint->setEnabled(session_.PressOpen());
  kaiseki->setEnabled(session_.RecordCommandsOpen() &&
                      !session_.MainLineForEngine().moves.empty());
  yomisuzi->setEnabled(session_.RecordCommandsOpen() && ShownEngineLine());
  sirusi->setEnabled(session_.MarksToSymbolsOpen());
}

// The engine's line, provided the analysis is on, the line has moves, and it was worked out for
// the position now on the board. Without the last test a line from an earlier position could be
// added at the wrong place in the record. Null otherwise; callers use the pointer at once and do
// not keep it.
const Study::Line* TForm1::ShownEngineLine() const {
  const std::optional<Study::Line>& line = study_.LastLine();
  if (!study_.Analysing() || !line || line->report.pv.empty() ||
      line->position != session_.PositionForEngine())
    return nullptr;
  return &*line;
}

void TForm1::yomisuziClick() {
  if (!session_.RecordCommandsOpen()) return;
  const Study::Line* line = ShownEngineLine();
  if (!line) return;
  if (session_.AddEngineLine(line->report.pv,
                             PositionEval{line->report.centipawns, line->report.mateIn}))
    UpdateRecordCommands();
}

void TForm1::sirusiClick() {
  if (session_.MarksToSymbols()) UpdateRecordCommands();
}

void TForm1::hintClick() {
  if (!session_.PressOpen()) return;
  study_.Hint();
}

// Toggles the analysis. The waiting text is set before the study starts, so that it cannot
// overwrite a first line that comes at once.
void TForm1::kentouModeClick() {
  const bool on = !study_.Analysing();
  preferences_.SetAnalysisMode(on);
  analysisLine->setText(on ? QString::fromUtf8(texts::kAnalysisThinking) : QString());
  analysisLine->setVisible(on);
  FitStatusRow();
  study_.SetAnalysing(on);
}

// Shows the status row while either label has something to say, and changes the window's height by
// the same amount, so the space above the row stays the same. With a row 24 high and a window of
// 600, the first label makes it 624, a second changes nothing, and hiding both returns it to 600.
void TForm1::FitStatusRow() {
  // isHidden tells whether the label itself was hidden; isVisible would be false for both labels
  // until the window is shown.
  const bool shown = !analysisLine->isHidden() || !saveProblem->isHidden();
  // Must be measured before setVisible below. In a window not yet shown the bar's height is not
  // laid out, so its size hint stands in.
  const int before = statusBar()->isHidden()  ? 0
                     : isVisible()             ? statusBar()->height()
                                               : statusBar()->sizeHint().height();
  statusBar()->setVisible(shown);
  const int after = shown ? statusBar()->sizeHint().height() : 0;
  if (after != before) resize(width(), height() + after - before);
}

// An empty text means the problem is over: the title returns to the caption and the label is
// hidden.
void TForm1::ShowSaveProblem(const std::string& text, const std::string& folder) {
  const QString problem = QString::fromStdString(text);
  // The platform adds the program's name after any other title, as desktops show documents.
  setWindowTitle(problem.isEmpty() ? QString::fromUtf8(texts::kCaption) : problem);
  saveProblem->setText(
      problem.isEmpty()
          ? QString()
          : problem + QString::fromUtf8(texts::kWideBlank) +
                QString::fromUtf8(texts::kProblemFolder).arg(QString::fromStdString(folder)));
  saveProblem->setToolTip(QString::fromStdString(folder));
  saveProblem->setVisible(!problem.isEmpty());
  FitStatusRow();
}

// Analyses the whole main line behind a progress dialog, one game at a time: analyzer_ is set for
// as long as an analysis lasts. The results go to the session as evaluations, and the record list
// is then opened.
void TForm1::kaisekiClick() {
  if (analyzer_) return;
  // The main line is analysed, wherever the board stands.
  const EnginePosition position = session_.MainLineForEngine();
  if (position.moves.empty()) {
    MessageBox(texts::kNothingToAnalyse);
    return;
  }
  // The analysis gets an engine of its own. With no outside engine chosen it is the built-in one
  // at the advanced level, whatever level is being played.
  analysisEngine_ = session_.engine() ? MakeUciEngine(*session_.engine())
                                      : MakeBuiltInEngine(Level::kAdvanced);
  const EngineLimits limits =
      session_.engine() ? LimitsOf(*session_.engine()) : EngineLimits();
  // The maximum is the number of positions, one more than the moves: 40 moves give 41.
  auto* progress = new QProgressDialog(QString::fromUtf8(texts::kAnalysingGame),
                                       QString::fromUtf8(texts::kAnalysisCancel), 0,
                                       static_cast<int>(position.moves.size()) + 1, this);
  progress->setObjectName(QStringLiteral("analysisProgress"));
  progress->setWindowTitle(QString::fromUtf8(texts::kCaption));
  progress->setWindowModality(Qt::WindowModal);
  progress->setAttribute(Qt::WA_DeleteOnClose);
  // Otherwise the dialog would reset itself on reaching its maximum, before finish deals with it.
  progress->setAutoReset(false);
  progress->setMinimumDuration(0);
  progress->setValue(0);
  analysisProgress = progress;
  analyzer_ = std::make_unique<GameAnalyzer>(*analysisEngine_);
  // Whatever ends the analysis ends the dialog, the analyzer and its engine, after the call
  // that ended it has returned.
  const auto finish = [this, dialog = QPointer<QProgressDialog>(progress)] {
    QTimer::singleShot(0, this, [this, dialog] {
      // The analyzer was built on a reference to the engine, so it has to go first.
      analyzer_.reset();
      analysisEngine_.reset();
      analysisProgress = nullptr;
      if (!dialog) return;
      // Closing it says 中止 once more: that is no longer heard.
      QObject::disconnect(dialog, nullptr, this, nullptr);
      dialog->close();
    });
  };
  connect(progress, &QProgressDialog::canceled, this, [this, finish] {
    if (analyzer_) analyzer_->Cancel();
    finish();
  });
  analyzer_->onProgress = [progress](int analysed, int) { progress->setValue(analysed); };
  analyzer_->onFinished = [this, position, finish](
                              const std::vector<std::optional<PositionEval>>& evals,
                              const std::vector<MoveMark>&) {
    // This only queues the clean-up, so evals, which is passed by reference, can still be read
    // below.
    finish();
    // The game is the one analysed: the dialog kept the player from changing it.
    if (session_.MainLineForEngine() != position) return;
    session_.SetEvals(evals);
    itiranClick();
  };
  analyzer_->onFailed = [this, finish](const std::string& message) {
    finish();
    services_.messages.MessageBox(QString::fromStdString(message),
                                  QString::fromUtf8(texts::kCaption), MessageButtons::kOk);
  };
  // Started last, once the callbacks are in place to hear of progress, the end or a failure.
  analyzer_->Start(position, limits);
}

}  // namespace sorveta
