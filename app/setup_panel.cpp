/*
 * Lays out the controls for setting up a position and passes what the player does with them to the
 * session. The traffic runs one way at a time: a click or a choice calls the session, and Show
 * copies the session's set-up back onto the buttons, so no state of the position is kept here. The
 * signals connected are those of the player's own acts, which is why Show can set the controls
 * without calling the session again. The tools have neither pictures nor sizes until Place has
 * been called with a cell size above zero.
 */
#include "app/setup_panel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/texts.h"
#include "rules/notation.h"
#include "session/game_session.h"
#include "view/templates.h"

namespace sorveta {
namespace {

// The order is the palette's layout, seven to a row, red above black: index 9, the black elephant,
// goes to row 9 / 7 = 1, column 9 % 7 = 2. The codes also serve as button ids, so none may be
// negative or equal kEraserId.
constexpr int kPieceTools[14] = {kRedGeneral,   kRedAdvisor,   kRedElephant,   kRedHorse,
                                 kRedChariot,   kRedCannon,    kRedSoldier,    kBlackGeneral,
                                 kBlackAdvisor, kBlackElephant, kBlackHorse,   kBlackChariot,
                                 kBlackCannon,  kBlackSoldier};

constexpr int kPaletteInset = 4;
// The button group gives negative ids its own meaning, so the eraser goes by another.
constexpr int kEraserId = 100;
// The handler of idClicked in the constructor turns the id back into the tool, so the two must
// change together.
int ToolId(int tool) { return tool == kSetupEraser ? kEraserId : tool; }

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// As a screen reader names a piece on the board: side, then piece.
QString ToolName(int code) {
  return Utf8(IsRed(code) ? texts::kSetupRedPiece : texts::kSetupBlackPiece) +
         Utf8(kPieceNames[code]);
}

}  // namespace

SetupPanel::SetupPanel(GameSession& session, QWidget* clientArea)
    : QWidget(clientArea),
      session_(session),
      tools_(new QButtonGroup(this)),
      red_(new QRadioButton(Utf8(texts::kSetupRed))),
      black_(new QRadioButton(Utf8(texts::kSetupBlack))),
      mode_(new QComboBox),
      play_(new QPushButton(Utf8(texts::kSetupPlay))),
      cancel_(new QPushButton(Utf8(texts::kSetupCancel))) {
  setObjectName(QStringLiteral("setupPanel"));
  // A child widget lets its parent show through unless it fills its own background.
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, Qt::white);
  setPalette(background);

  auto* layout = new QVBoxLayout(this);
  // The palette's first point stands kPaletteInset to the right of the text column's edge.
  layout->setContentsMargins(kPaletteInset, 0, kPaletteInset, kPaletteInset);
  layout->setSpacing(4);

  auto* palette = new QGridLayout;
  palette->setSpacing(0);
  for (int i = 0; i < 14; ++i) {
    auto* tool = new QToolButton;
    tool->setCheckable(true);
    tool->setAutoRaise(true);
    tool->setObjectName(QStringLiteral("tool%1").arg(kPieceTools[i]));
    tool->setAccessibleName(ToolName(kPieceTools[i]));
    tool->setToolTip(ToolName(kPieceTools[i]));
    tools_->addButton(tool, kPieceTools[i]);
    palette->addWidget(tool, i / 7, i % 7);
  }
  auto* eraser = new QToolButton;
  eraser->setCheckable(true);
  eraser->setAutoRaise(true);
  eraser->setObjectName(QStringLiteral("toolEraser"));
  eraser->setText(Utf8(texts::kSetupEraserName));
  eraser->setToolTip(Utf8(texts::kSetupEraserTip));
  eraser->setAccessibleName(Utf8(texts::kSetupEraserTip));
  tools_->addButton(eraser, kEraserId);
  palette->addWidget(eraser, 0, 7);
  // The empty column after the eraser takes all spare width, which keeps the tools packed at the
  // left without gaps.
  palette->setColumnStretch(8, 1);
  layout->addLayout(palette);
  connect(tools_, &QButtonGroup::idClicked, this, [this](int tool) {
    session_.ChooseSetupTool(tool == kEraserId ? kSetupEraser : tool);
  });

  auto* board = new QHBoxLayout;
  auto* clear = new QPushButton(Utf8(texts::kSetupClear));
  clear->setObjectName(QStringLiteral("setupClear"));
  auto* start = new QPushButton(Utf8(texts::kSetupStart));
  start->setObjectName(QStringLiteral("setupStart"));
  board->addWidget(clear);
  board->addWidget(start);
  board->addStretch();
  layout->addLayout(board);
  connect(clear, &QPushButton::clicked, this, [this] { session_.ClearSetup(); });
  connect(start, &QPushButton::clicked, this, [this] { session_.SetupStartPosition(); });

  auto* side = new QHBoxLayout;
  side->addWidget(new QLabel(Utf8(texts::kSetupSide)));
  red_->setObjectName(QStringLiteral("setupRed"));
  black_->setObjectName(QStringLiteral("setupBlack"));
  side->addWidget(red_);
  side->addWidget(black_);
  side->addStretch();
  layout->addLayout(side);
  // The argument is whether black is to move, the same sense as blackToMove in Show.
  connect(red_, &QRadioButton::clicked, this, [this] { session_.SetSetupSide(false); });
  connect(black_, &QRadioButton::clicked, this, [this] { session_.SetSetupSide(true); });

  auto* mode = new QHBoxLayout;
  auto* modeLabel = new QLabel(Utf8(texts::kSetupMode));
  modeLabel->setBuddy(mode_);
  mode->addWidget(modeLabel);
  mode_->setObjectName(QStringLiteral("setupMode"));
  mode_->addItem(Utf8(texts::kSetupTwoPlayers));
  mode_->addItem(Utf8(texts::kSetupComputer));
  mode->addWidget(mode_);
  mode->addStretch();
  layout->addLayout(mode);
  // The index follows the order of the two addItem calls, 0 for two players; Show relies on the
  // same order.
  connect(mode_, &QComboBox::activated, this,
          [this](int index) { session_.SetSetupMode(index == 0); });

  auto* ways = new QHBoxLayout;
  play_->setObjectName(QStringLiteral("setupPlay"));
  cancel_->setObjectName(QStringLiteral("setupCancel"));
  // Return starts, wherever the focus is in the panel or on the board.
  play_->setDefault(true);
  ways->addWidget(play_);
  ways->addWidget(cancel_);
  ways->addStretch();
  layout->addLayout(ways);
  layout->addStretch();
  connect(play_, &QPushButton::clicked, this, [this] { session_.StartFromSetup(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { session_.CancelSetup(); });
  // Hidden until Show finds a set-up in the session.
  hide();
}

QAbstractButton* SetupPanel::toolButton(int tool) const { return tools_->button(ToolId(tool)); }

// Starts eleven cells from the left and one down: with cells of 40 in an area 700 wide, x is 440,
// y is 40 and the width 260. An area narrower than eleven cells gives width 0, not a negative one.
void SetupPanel::Place(int cellSize) {
  const QWidget* area = parentWidget();
  setGeometry(11 * cellSize, cellSize, std::max(0, area->width() - 11 * cellSize),
              std::max(0, area->height() - cellSize));
  DrawTools(cellSize);
}

void SetupPanel::DrawTools(int cellSize) {
  // Pictures are made only for a new size, so placing the panel again at the same cell size costs
  // nothing.
  if (cellSize <= 0 || cellSize == drawnSize_) return;
  drawnSize_ = cellSize;
  const qreal ratio = devicePixelRatioF();
  // Each tool is a point of the board's size, so the palette reads as a row of points.
  for (int code : kPieceTools) {
    QAbstractButton* tool = tools_->button(code);
    // The picture is two pixels smaller than its button, 38 in a cell of 40, and is asked for with
    // the screen's pixel ratio.
    const QImage picture = drawings_.Picture(PictureOfCode(code), cellSize - 2, ratio);
    tool->setIcon(QIcon(QPixmap::fromImage(picture)));
    tool->setIconSize(QSize(cellSize - 2, cellSize - 2));
    tool->setFixedSize(cellSize, cellSize);
  }
  tools_->button(kEraserId)->setFixedSize(cellSize, cellSize);
}

void SetupPanel::Show() {
  const std::optional<PositionSetup>& setup = session_.setup();
  setVisible(setup.has_value());
  if (!setup) return;
  raise();
  // Null when the set-up's tool has no button, which is how no choice is shown.
  QAbstractButton* tool = tools_->button(ToolId(setup->tool));
  if (tool) {
    tool->setChecked(true);
  } else if (QAbstractButton* checked = tools_->checkedButton()) {
    // An exclusive group keeps one button checked; nothing chosen unchecks them all.
    tools_->setExclusive(false);
    checked->setChecked(false);
    tools_->setExclusive(true);
  }
  // Radio buttons of one parent exclude each other, and Qt ignores unchecking the one that is
  // checked. The call that passes true therefore settles the pair: with black to move, checking
  // black_ is what unchecks red_.
  red_->setChecked(!setup->blackToMove);
  black_->setChecked(setup->blackToMove);
  mode_->setCurrentIndex(setup->twoPlayers ? 0 : 1);
}

}  // namespace sorveta
