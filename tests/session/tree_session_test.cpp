#include <gtest/gtest.h>

#include <QFile>

#include "record/iccs.h"
#include "record/pgn.h"
#include "session/texts.h"
#include "tests/session/session_fixture.h"

namespace sorveta {
namespace {

Move M(const char* iccs) { return *ParseIccs(iccs); }

class TreeSessionTest : public SessionTest {
 protected:
  void Play(std::initializer_list<const char*> moves) {
    for (const char* m : moves) MakeMove(M(m));
  }
  std::vector<std::string> Line() const {
    std::vector<std::string> moves;
    for (const RecordedMove& m : session.record().Moves()) moves.push_back(IccsText(m.move));
    return moves;
  }
  const GameTree& tree() const { return session.record().Tree(); }
  // The game as the autosave holds it.
  GameRecord Kept() const {
    QFile kept(session.AutosavePath());
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly));
    PgnReadResult read = ReadPgn(kept.readAll().toStdString());
    EXPECT_TRUE(read.record) << PgnErrorText(*read.error);
    return read.record ? std::move(*read.record) : GameRecord();
  }
};

// Two players: 待った and another move keep the old line as a variation; the steps into it and
// back, its promotion, its deletion and the deletion's take-back each show the point reached.
TEST_F(TreeSessionTest, TakeBackAndAnotherMoveMakeAVariationToStepThrough) {
  session.SetConditions({.twoPlayers = true});
  session.NewGame();
  Play({"h2e2", "h9g7", "h0g2"});
  ASSERT_TRUE(session.Undo());
  ASSERT_TRUE(session.Undo());
  Play({"b9c7"});
  EXPECT_EQ(Line(), (std::vector<std::string>{"H2-E2", "B9-C7"}));
  EXPECT_FALSE(session.Redo());
  EXPECT_FALSE(session.PromoteOpen());  // the line played is the main line
  ASSERT_TRUE(session.GoTo(1));
  ASSERT_TRUE(session.EnterVariationOpen());
  ASSERT_TRUE(session.EnterVariation());
  EXPECT_EQ(Line(), (std::vector<std::string>{"H2-E2", "H9-G7", "H0-G2"}));
  EXPECT_EQ(session.record().Cursor(), 2);
  ExpectShownAsState("in the variation");
  ASSERT_TRUE(session.Redo());  // along the variation, the line last gone along
  EXPECT_EQ(session.record().Cursor(), 3);
  EXPECT_FALSE(session.SwitchVariationOpen(1));
  ASSERT_TRUE(session.BackToMainLine());
  EXPECT_EQ(session.record().Cursor(), 1);
  ASSERT_TRUE(session.Redo());
  EXPECT_EQ(Line(), (std::vector<std::string>{"H2-E2", "B9-C7"}));
  ASSERT_TRUE(session.SwitchVariation(1));
  EXPECT_EQ(Line()[1], "H9-G7");
  ASSERT_TRUE(session.SwitchVariation(-1));
  EXPECT_EQ(Line()[1], "B9-C7");

  ASSERT_TRUE(session.SwitchVariation(1));
  ASSERT_TRUE(session.Promote());
  EXPECT_TRUE(tree().OnMainLine(session.record().CurrentNode()));
  EXPECT_FALSE(session.DeleteVariationOpen());
  ASSERT_TRUE(session.SwitchVariation(1));  // the old main line, a variation now
  ASSERT_TRUE(session.DeleteVariation());
  EXPECT_EQ(session.record().Cursor(), 1);
  EXPECT_EQ(tree().VariationMoves(), 0);
  ExpectShownAsState("after the deletion");
  ASSERT_TRUE(session.UndoDeletion());
  EXPECT_EQ(Line(), (std::vector<std::string>{"H2-E2", "B9-C7"}));
  EXPECT_EQ(tree().VariationMoves(), 1);
  EXPECT_FALSE(session.UndoDeletionOpen());
  ASSERT_TRUE(session.DeleteFromHere());
  EXPECT_EQ(session.record().Cursor(), 1);
  EXPECT_EQ(tree().Node(session.record().CurrentNode()).children.size(), 1u);
  ASSERT_TRUE(session.UndoDeletion());
  session.NewGame();
  EXPECT_FALSE(session.UndoDeletionOpen());  // a deletion belongs to its game
}

// Against the computer the game goes on along the new line, and the autosave holds the tree,
// the notes and the tags, which a game resumed from it keeps.
TEST_F(TreeSessionTest, TheComputerPlaysOnTheNewLineAndTheAutosaveKeepsTheTree) {
  Play({"h2e2"});
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  const std::string reply = Line()[1];
  ASSERT_TRUE(session.SetComment("a comment"));
  ASSERT_TRUE(session.SetMoveSymbol(5));
  ASSERT_TRUE(session.Undo());
  EXPECT_FALSE(session.SetMoveSymbol(1));  // no move at the start
  Play({"b2e2"});
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  EXPECT_EQ(session.record().Size(), 2);
  EXPECT_EQ(Line()[0], "B2-E2");
  EXPECT_EQ(tree().VariationMoves(), 2);
  session.SetTags({{"Event", "練習"}, {"Red", "甲"}});

  const GameRecord kept = Kept();
  ASSERT_EQ(kept.Tree().VariationMoves(), 2);
  const int old = kept.Tree().Node(GameTree::kRoot).children.at(1);
  const int oldReply = kept.Tree().Node(old).children.at(0);
  EXPECT_EQ(IccsText(kept.Tree().Node(oldReply).rec.move), reply);
  EXPECT_EQ(kept.Tree().Node(oldReply).notes.after, "a comment");
  EXPECT_EQ(kept.Tree().Node(oldReply).notes.nags, std::vector<std::uint8_t>{5});
  ASSERT_NE(FindTag(kept.Tags(), "Event"), nullptr);
  EXPECT_EQ(*FindTag(kept.Tags(), "Event"), "練習");
  session.Adopt(kept);
  EXPECT_EQ(session.record().Tree().VariationMoves(), 2);
  EXPECT_EQ(Line()[0], "B2-E2");
}

// A game started here shows the tags its file would get, the players' names among them; once the
// player sets them they are the game's own, and the names given later are for other games.
TEST_F(TreeSessionTest, AGameStartedHereTakesTheTagsItWasShown) {
  session.SetConditions({.twoPlayers = true});
  session.NewGame();
  session.SetPlayerNames(QStringLiteral("太郎"), QStringLiteral("花子"));
  Play({"h2e2"});
  GameTags tags = session.GameInfoTags();
  ASSERT_NE(FindTag(tags, "Red"), nullptr);
  EXPECT_EQ(*FindTag(tags, "Red"), "太郎");
  EXPECT_EQ(*FindTag(tags, "Event"), "Sorveta Ver2");
  EXPECT_EQ(FindTag(tags, "FEN"), nullptr);  // the record's own to say
  SetTag(tags, "Event", "研究会");
  session.SetTags(tags);
  session.SetPlayerNames(QStringLiteral("次郎"), QString());
  Play({"h9g7"});
  const GameRecord kept = Kept();
  EXPECT_EQ(*FindTag(kept.Tags(), "Event"), "研究会");
  EXPECT_EQ(*FindTag(kept.Tags(), "Red"), "太郎");
  session.NewGame();
  EXPECT_EQ(*FindTag(session.GameInfoTags(), "Red"), "次郎");
}

// The analysis' marks become symbols only when asked, never over the player's own; an engine's
// line goes in as a variation at the point shown, its verdict said before it.
TEST_F(TreeSessionTest, MarksBecomeSymbolsAndAnEnginesLineAVariation) {
  session.SetConditions({.twoPlayers = true});
  session.NewGame();
  Play({"h2e2", "h9g7", "h0g2", "i9h9"});
  EXPECT_FALSE(session.MarksToSymbolsOpen());
  // Red's third half-move gives away 4 soldiers, black's fourth 1.5.
  session.SetEvals({PositionEval{0, 0}, PositionEval{0, 0}, PositionEval{0, 0},
                    PositionEval{-400, 0}, PositionEval{-250, 0}});
  ASSERT_TRUE(session.GoTo(3));
  ASSERT_TRUE(session.SetMoveSymbol(3));  // the player's !! stays
  ASSERT_TRUE(session.MarksToSymbolsOpen());
  ASSERT_TRUE(session.MarksToSymbols());
  const std::vector<int> line = tree().MainLine();
  EXPECT_EQ(tree().Node(line[3]).notes.nags, std::vector<std::uint8_t>{3});
  EXPECT_EQ(tree().Node(line[4]).notes.nags, std::vector<std::uint8_t>{6});
  EXPECT_FALSE(session.MarksToSymbolsOpen());

  ASSERT_TRUE(session.AddEngineLine({M("b9c7"), M("b0c2")}, PositionEval{35, 0}));
  EXPECT_EQ(session.record().Cursor(), 3);
  const int first = tree().Node(line[3]).children.at(1);
  EXPECT_EQ(IccsText(tree().Node(first).rec.move), "B9-C7");
  EXPECT_EQ(tree().Node(first).notes.before, std::string(texts::kEngineLineComment) + "+0.35");
  EXPECT_FALSE(session.AddEngineLine({M("b9c7")}, PositionEval{}));  // there already
}

}  // namespace
}  // namespace sorveta
