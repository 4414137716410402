/*
 * Checks the words a player reads when a game file or a position is refused. The first tests hand
 * ready-made faults to the text functions. The later ones write a PGN file into a temporary folder
 * and read it back, so the reader has to find the same faults itself. OpenGameFile gives a
 * collection whose games can each carry an error, ReadGameOf turns one of them into a record or a
 * message, and ReadGameFile goes from the path to that result in one call.
 */
#include "session/game_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "rules/position_setup.h"
#include "session/setup_texts.h"
#include "tests/support/board_text.h"

namespace sorveta {
namespace {

TEST(PgnErrorText, SaysWhatIsWrongInThePlayersWords) {
  SetupProblem advisor{SetupFault::kAdvisorOffPoint, 5, 10, kRedAdvisor};
  struct Case {
    // Kind, move number, offending text and set-up fault. The number counts half-moves, and is 0
    // where the fault belongs to no move.
    PgnError error;
    const char* text;
  } const cases[] = {
      {{PgnErrorKind::kIllegalMove, 7, "h2e9", {}}, "7手目の指し手 h2e9 は指せません"},
      {{PgnErrorKind::kBadToken, 3, "H7-X7", {}}, "3手目の H7-X7 が読めません"},
      {{PgnErrorKind::kMoveAfterEnd, 2, "E9-E8", {}},
       "2手目の指し手 E9-E8 は対局が終わった後にあります"},
      {{PgnErrorKind::kBadTag, 0, "[Mode \"x\"]", {}}, "タグ [Mode \"x\"] が正しくありません"},
      {{PgnErrorKind::kNotPgn, 0, "", {}}, "PGN ではありません"},
      {{PgnErrorKind::kTooLarge, 0, "", {}}, "ファイルが大きすぎます"},
      {{PgnErrorKind::kNotUtf8, 0, "", {}}, "文字コードが UTF-8 ではありません"},
      {{PgnErrorKind::kBadFen, 0, "x", {}}, "FEN が正しくありません"},
      {{PgnErrorKind::kTruncated, 0, "", {}}, "途中で切れています"},
      {{PgnErrorKind::kDamaged, 0, "", {}}, "ファイルが壊れています"},
      {{PgnErrorKind::kTooManyMoves, 0, "", {}}, "変化を含めた指し手が多すぎます"},
      {{PgnErrorKind::kTooDeep, 0, "", {}}, "変化の入れ子が深すぎます"},
      {{PgnErrorKind::kBadStart, 0, "3KA4", advisor},
       "この棋譜の開始局面は使えません：五 十段の士は自陣の九宮の斜めの線の上にしか置けません"},
  };
  for (const Case& c : cases) EXPECT_EQ(PgnErrorText(c.error), c.text);
}

// The piece decides the colour and the character, so one fault reads 帥 for red and 将 for black. A
// soldier behind its start has two wordings: red's start on rank 7, so rank 8 is behind it, while
// file 2 on rank 7 is level with the start but cannot be reached before crossing the river. A
// missing general has no point, hence 0, 0.
TEST(SetupProblemText, OneLineNamingThePoint) {
  struct Case {
    SetupProblem problem;
    const char* text;
  } const cases[] = {
      {{SetupFault::kNoGeneral, 0, 0, kRedGeneral}, "赤の帥がありません"},
      {{SetupFault::kNoGeneral, 0, 0, kBlackGeneral}, "黒の将がありません"},
      {{SetupFault::kExtraGeneral, 5, 2, kBlackGeneral}, "黒の将が二枚以上あります（五 二段）"},
      {{SetupFault::kGeneralOutsidePalace, 5, 7, kRedGeneral}, "五 七段の帥が九宮の外にあります"},
      {{SetupFault::kAdvisorOffPoint, 4, 2, kBlackAdvisor},
       "四 二段の士は自陣の九宮の斜めの線の上にしか置けません"},
      {{SetupFault::kElephantOffPoint, 3, 5, kRedElephant},
       "三 五段の相は相の行けない点にあります"},
      {{SetupFault::kSoldierBehindStart, 1, 8, kRedSoldier},
       "一 八段の兵は自陣の初期位置より後ろにあります"},
      {{SetupFault::kSoldierBehindStart, 3, 3, kBlackSoldier},
       "三 三段の卒は自陣の初期位置より後ろにあります"},
      {{SetupFault::kSoldierBehindStart, 2, 7, kRedSoldier},
       "二 七段の兵は川を渡る前には立てない筋にあります"},
      {{SetupFault::kSoldierBehindStart, 8, 5, kBlackSoldier},
       "八 五段の卒は川を渡る前には立てない筋にあります"},
      {{SetupFault::kTooMany, 3, 1, kRedChariot}, "赤の車が多すぎます（三 一段）"},
      {{SetupFault::kTooMany, 2, 6, kBlackSoldier}, "黒の卒が多すぎます（二 六段）"},
      {{SetupFault::kGeneralsFacing, 5, 1, kBlackGeneral}, "帥と将が向かい合っています（五筋）"},
      {{SetupFault::kSideNotToMoveInCheck, 5, 1, kBlackGeneral},
       "手番でない黒の将が取られる状態です（五 一段）"},
      {{SetupFault::kSideNotToMoveInCheck, 6, 10, kRedGeneral},
       "手番でない赤の帥が取られる状態です（六 十段）"},
  };
  for (const Case& c : cases) EXPECT_EQ(SetupProblemText(c.problem), c.text);
}

// A game file whose start position the set-up board would refuse is refused when it is opened,
// and the player is told which point is wrong.
TEST(PointName, FileRankAndPieceAsTheBoardNumbersThem) {
  const Grid board = testing::ParseBoard(testing::kStartBoard);
  // Ranks count down from black's back row, so 1, 1 is black's chariot and 5, 10 red's general.
  // File 0 and rank 11 are off the board and give an empty name, not an empty point.
  struct Case {
    int file, rank;
    const char* name;
  } const cases[] = {
      {5, 10, "五 十段 紅 帥"}, {1, 1, "一 一段 黒 車"}, {8, 8, "八 八段 紅 炮"},
      {5, 5, "五 五段 空き"},   {9, 4, "九 四段 黒 卒"}, {0, 5, ""},
      {5, 11, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PointName(board, c.file, c.rank), c.name);
}


TEST(OpenGameFile, RefusesAStartThatCannotBePlayedNamingThePoint) {
  // Red's advisor on its general's own point, the generals apart: well formed, not playable.
  const char* fen = "4k4/9/9/9/9/9/9/9/9/3KA4 w - - 0 1";
  // The FEN's position set by hand, so the expected fault does not depend on the FEN reader: in
  // 3KA4 three empty points put the general on file 4 and the advisor on file 5.
  Grid board{};
  board[5][1] = kBlackGeneral;
  board[4][10] = kRedGeneral;
  board[5][10] = kRedAdvisor;
  const SetupProblem expected{SetupFault::kAdvisorOffPoint, 5, 10, kRedAdvisor};
  EXPECT_EQ(CheckSetup(board, false), expected);

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("advisor.pgn"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Both moves can be played from this position, which leaves the start as the only fault to
  // report.
  file.write(QByteArray("[Game \"Chinese Chess\"]\n[FEN \"") + fen + "\"]\n\n1. D0-D1 E9-E8 *\n");
  file.close();

  const QString message = QString::fromUtf8(
      "この棋譜の開始局面は使えません：五 十段の士は自陣の九宮の斜めの線の上にしか置けません");
  const GameFileOpen open = OpenGameFile(path);
  // The file itself opens: the fault sits on the game, so other games in a collection could still
  // be read.
  ASSERT_TRUE(open.collection.has_value()) << open.error.toStdString();
  ASSERT_EQ(open.collection->games.size(), 1u);
  const std::optional<PgnError>& error = open.collection->games[0].error;
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, PgnErrorKind::kBadStart);
  EXPECT_EQ(error->setup, expected);
  EXPECT_EQ(QString::fromStdString(PgnErrorText(*error)), message);

  // Both ways of reading, by index from the collection and straight from the path, must end in the
  // same message.
  const GameFileRead read = ReadGameOf(*open.collection, 0);
  EXPECT_FALSE(read.record.has_value());
  EXPECT_EQ(read.error, message);
  EXPECT_EQ(ReadGameFile(path).error, message);
}

// A game whose variations have faults opens without them, and the player is told which, by
// their first moves, and why.
TEST(GameFiles, DroppedVariationsAreToldAndTheGameOpensWithoutThem) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("variations.pgn"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Each variation starts with a good move and fails on its second. 炮8平5 replaces black's first
  // move, half-move 2, so e2e9 is the third; that cannon has more than one piece between it and
  // the general. b0c2 replaces half-move 3, so x9 is the fourth.
  file.write("[Game \"Chinese Chess\"]\n\n1. h2e2 h9g7 (1... 炮8平5 2. e2e9) 2. h0g2 (2. b0c2 x9) *\n");
  file.close();
  const GameFileRead read = ReadGameFile(path);
  ASSERT_TRUE(read.record.has_value()) << read.error.toStdString();
  // A faulty variation goes as a whole: the good moves before the fault, 炮8平5 and b0c2, are not
  // kept either.
  EXPECT_EQ(read.record->Tree().VariationMoves(), 0);
  ASSERT_EQ(read.dropped.size(), 2u);
  EXPECT_EQ(DroppedVariationsText(read.dropped),
            "変化（1…炮8平5 から）の 3 手目「e2e9」は指せない手です。\n"
            "変化（2.b0c2 から）の 4 手目「x9」が読めません。\n"
            "これらの変化を除いて開きます。");
  // A single fault takes the closing sentence on its own line of text, in the singular; several
  // get a line each and a shared closing line.
  EXPECT_EQ(DroppedVariationsText({read.dropped.front()}),
            "変化（1…炮8平5 から）の 3 手目「e2e9」は指せない手です。この変化を除いて開きます。");
  EXPECT_EQ(DroppedVariationsText({}), "");
  // Many are counted past the first few.
  const std::string many = DroppedVariationsText(std::vector<PgnError>(8, read.dropped.back()));
  // Eight dropped with three left over means five are spelled out.
  EXPECT_NE(many.find("ほかに 3 個の変化を除きます。"), std::string::npos) << many;
}

}  // namespace
}  // namespace sorveta
