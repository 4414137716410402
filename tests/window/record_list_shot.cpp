// Draws the record list of a game with a variation, symbols and a comment into a PNG, for the
// docs: record_list_shot <out.png>. Offscreen, in the window's own font; the game is played
// through the window's acts, so the picture shows the list as a player sees it.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "app/record_list.h"
#include "tests/window/fakes.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_list_shot <out.png>\n");
    return 2;
  }
  sorveta::testing::FormFixture f;
  sorveta::TForm1& form = f.form;
  sorveta::GameSession& session = form.session();
  f.Click(form.ningen);
  const auto play = [&f](int fromFile, int fromRank, int toFile, int toRank) {
    f.Press(fromFile, fromRank);
    f.Press(toFile, toRank);
  };
  // 炮二平五 馬８進７ 馬二進三 車９平８; then, back after the first move, 馬２進３ 馬八進七.
  play(8, 8, 5, 8);
  play(8, 1, 7, 3);
  const int knight = form.record().CurrentNode();
  play(8, 10, 7, 8);
  session.SetComment("中央の兵を守る");
  play(9, 1, 8, 1);
  session.GoTo(1);
  session.SetMoveSymbol(1);
  play(2, 1, 3, 3);
  session.SetMoveSymbol(5);
  play(2, 10, 3, 8);
  // The first answer is the main line again; the other stays as its variation.
  session.GoToNode(knight);
  session.Promote();
  session.GoTo(3);
  form.itiranClick();
  sorveta::RecordList* list = form.recordList();
  QApplication::processEvents();
  if (!list->grab().toImage().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "record_list_shot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
