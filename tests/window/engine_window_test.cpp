// Outside engines in the window: listed in 強さ by their own names, chosen and remembered, playing
// black, managed in their dialog, and giving way to the level when they fail.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "app/engine_dialog.h"
#include "session/texts.h"
#include "tests/session/fake_engine.h"
#include "tests/window/fakes.h"

namespace sorveta {
namespace {

using testing::FormFixture;
using testing::RunEventsUntil;

EngineConfig Installed(const QString& path) {
  EngineConfig config;
  config.path = path;
  config.name = QStringLiteral("fake_engine.sh");
  return config;
}

// A window of the fixture's folders and fakes that finds `installed` on the machine.
struct EngineWindow {
  EngineWindow(FormFixture& f, std::vector<EngineConfig> installed) {
    Services services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()};
    services.findEngines = [installed] { return installed; };
    form = std::make_unique<TForm1>(services);
    form->show();
  }
  ~EngineWindow() {
    form->Timer1->stop();
    form->Timer2->stop();
  }
  TForm1& operator*() { return *form; }
  TForm1* operator->() { return form.get(); }
  std::unique_ptr<TForm1> form;
};

void RedCannonAndAnswer(TForm1& form) {
  const int before = form.record().Size();
  form.session().Press(8, 8);
  form.session().Press(5, 8);
  ASSERT_TRUE(form.Timer2->isActive());
  form.Timer2Timer();
  ASSERT_TRUE(RunEventsUntil([&] { return form.Timer1->isActive(); }));
  form.Timer1Timer();
  form.Timer1Timer();
  ASSERT_EQ(form.record().Size(), before + 2);
}

TEST(EngineMenu, ListsTheEngineByItsNameAndPlaysIt) {
  qputenv("FAKE_ENGINE_MODE", "good");
  FormFixture f;
  {
    EngineWindow w(f, {Installed(testing::FakeEnginePath())});
    ASSERT_EQ(w->engineItems.size(), 1u);
    // Under the levels, between the separators, named as it names itself once asked.
    const QList<QAction*> items = w->strength->actions();
    EXPECT_EQ(items.indexOf(w->engineItems[0]), 5);
    ASSERT_TRUE(RunEventsUntil([&] { return w->engineItems[0]->text() == "Fake Engine"; }));
    EXPECT_TRUE(w->levelItems[0]->isChecked());

    w->engineItems[0]->trigger();
    EXPECT_TRUE(w->engineItems[0]->isChecked());
    for (QAction* level : w->levelItems) EXPECT_FALSE(level->isChecked());
    RedCannonAndAnswer(*w);
    EXPECT_EQ(w->record().Moves()[1].move, (Move{8, 3, 5, 3}));
  }
  // Remembered, under its name, at the next start.
  EngineWindow next(f, {Installed(testing::FakeEnginePath())});
  ASSERT_EQ(next->engineItems.size(), 1u);
  EXPECT_EQ(next->engineItems[0]->text().toStdString(), "Fake Engine");
  EXPECT_TRUE(next->engineItems[0]->isChecked());
  ASSERT_TRUE(next->session().engine().has_value());
  // A level takes its place again.
  next->levelItems[2]->trigger();
  EXPECT_FALSE(next->session().engine().has_value());
  EXPECT_FALSE(next->engineItems[0]->isChecked());
  EXPECT_TRUE(next->levelItems[2]->isChecked());
}

TEST(EngineMenu, AMissingEngineIsToldAndTheLevelPlays) {
  FormFixture f;
  EngineWindow w(f, {Installed(QStringLiteral("/nonexistent/pikafish"))});
  w->engineItems[0]->trigger();
  f.messages.shown.clear();
  RedCannonAndAnswer(*w);
  ASSERT_EQ(f.messages.shown.size(), 1u);
  const QString told = f.messages.shown[0].text;
  EXPECT_TRUE(told.contains(QStringLiteral("「fake_engine.sh」"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QString::fromUtf8(texts::kEngineFallback))) << told.toStdString();
  EXPECT_FALSE(w->engineItems[0]->isChecked());
  EXPECT_TRUE(w->levelItems[0]->isChecked());
  // Not chosen at the next start either.
  EngineWindow next(f, {Installed(QStringLiteral("/nonexistent/pikafish"))});
  EXPECT_FALSE(next->session().engine().has_value());
}

// エンジンの管理: an installed engine removed there stays removed at the next start.
TEST(EngineMenu, TheManagerRemovesAnEngineForGood) {
  qputenv("FAKE_ENGINE_MODE", "good");
  FormFixture f;
  {
    EngineWindow w(f, {Installed(testing::FakeEnginePath())});
    w->engineItems[0]->trigger();
    QTimer::singleShot(0, [] {
      auto* dialog = dynamic_cast<EngineDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("engines"));
      ASSERT_EQ(list->topLevelItemCount(), 1);
      list->setCurrentItem(list->topLevelItem(0));
      dialog->findChild<QPushButton*>(QStringLiteral("removeEngine"))->click();
      dialog->accept();
    });
    w->engineKanri->trigger();
    EXPECT_TRUE(w->engineItems.empty());
    EXPECT_FALSE(w->session().engine().has_value());
    EXPECT_TRUE(w->levelItems[0]->isChecked());
  }
  EngineWindow next(f, {Installed(testing::FakeEnginePath())});
  EXPECT_TRUE(next->engineItems.empty());
}

}  // namespace
}  // namespace sorveta
