/*
 * Checks Preferences from two sides: through its own setters and getters, and through plain
 * QSettings reads and writes of single keys in settings.ini. Some tests set values through one
 * object, let it go out of scope and then look at the raw keys or build a second object on the
 * same folder. The others put damaged or unusual values into the file first and then ask a new
 * Preferences what it makes of them. The key names and stored forms are spelled out here, so
 * changing one fails a test before it costs a player the settings already kept.
 */
#include "app/preferences.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <optional>

namespace sorveta::testing {
namespace {

// The file as earlier versions of the program read and wrote it, key by key.
class PreferencesTest : public ::testing::Test {
 protected:
  QString File() const { return folder.filePath(QStringLiteral("settings.ini")); }
  // A key that is absent gives an invalid QVariant, which is how the tests tell "nothing kept"
  // from an empty or zero value. An ini file holds text and not types, so callers convert the
  // result.
  QVariant Raw(const char* key) const {
    return QSettings(File(), QSettings::IniFormat).value(QString::fromLatin1(key));
  }
  // The temporary QSettings is destroyed at the end of the statement and writes its change out
  // then, so a Preferences built afterwards finds it.
  void WriteRaw(const char* key, const QVariant& value) {
    QSettings(File(), QSettings::IniFormat).setValue(QString::fromLatin1(key), value);
  }
  // Each test gets a fixture of its own and so a new folder, which is deleted with its contents
  // afterwards; no setting passes from one test to the next.
  QTemporaryDir folder;
};

TEST_F(PreferencesTest, AnEmptyFolderGivesTheDefaults) {
  Preferences preferences(folder.path());
  EXPECT_EQ(preferences.level(), Level::kNovice);
  EXPECT_FALSE(preferences.flipBoard());
  EXPECT_FALSE(preferences.moverAtBottom());
  EXPECT_FALSE(preferences.bookNotation());
  EXPECT_FALSE(preferences.lastMoveMark());
  EXPECT_FALSE(preferences.destinations());
  EXPECT_FALSE(preferences.checkMark());
  EXPECT_FALSE(preferences.scaleText());
  EXPECT_TRUE(preferences.lastFolder().isEmpty());
  EXPECT_TRUE(preferences.redName().isEmpty());
  EXPECT_TRUE(preferences.blackName().isEmpty());
  EXPECT_TRUE(preferences.engines().empty());
  EXPECT_TRUE(preferences.hiddenEngines().isEmpty());
  EXPECT_FALSE(preferences.HasChosenEngine());
  EXPECT_TRUE(preferences.chosenEngine().isEmpty());
  EXPECT_FALSE(preferences.analysisMode());
}

TEST_F(PreferencesTest, EveryChoiceIsKeptUnderTheKeyItAlwaysHad) {
  // The fields are path, name, millis, depth and rankBase. The first engine is limited by time
  // alone and the second by depth alone, so two fields swapped on the way would show.
  const std::vector<EngineConfig> engines = {
      {QStringLiteral("/usr/games/one"), QStringLiteral("One"), 2500, 0, 0},
      {QStringLiteral("/opt/two"), QStringLiteral("Two 2.0"), 0, 12, 1}};
  {
    // The scope ends the object before the file is read, so the raw checks don't depend on when it
    // writes.
    Preferences preferences(folder.path());
    preferences.SetLevel(Level::kIntermediate);
    preferences.SetFlipBoard(true);
    preferences.SetMoverAtBottom(true);
    preferences.SetBookNotation(true);
    preferences.SetLastMoveMark(true);
    preferences.SetDestinations(true);
    preferences.SetCheckMark(true);
    preferences.SetScaleText(true);
    preferences.SetLastFolder(QStringLiteral("/home/player/棋譜"));
    preferences.SetPlayerNames(QStringLiteral("紅の人"), QStringLiteral("黒の人"));
    preferences.SetEngines(engines);
    preferences.SetHiddenEngines({QStringLiteral("/usr/games/three")});
    preferences.SetChosenEngine(QStringLiteral("/opt/two"));
    preferences.SetAnalysisMode(true);
  }
  // Levels are kept as numbers: kIntermediate is 2, and the range test below has 3 for kAdvanced.
  EXPECT_EQ(Raw("strength/level").toInt(), 2);
  for (const char* key :
       {"view/flipBoard", "view/moverAtBottom", "record/bookNotation", "view/lastMoveMark",
        "view/destinations", "view/checkMark", "view/scaleText", "analysis/lineShown"})
    EXPECT_TRUE(Raw(key).toBool()) << key;
  EXPECT_EQ(Raw("files/lastFolder").toString(), QStringLiteral("/home/player/棋譜"));
  EXPECT_EQ(Raw("players/red").toString(), QStringLiteral("紅の人"));
  EXPECT_EQ(Raw("players/black").toString(), QStringLiteral("黒の人"));
  // This is the layout of a QSettings array: a size and entries counted from 1, so list/2 is
  // engines[1].
  EXPECT_EQ(Raw("engines/list/size").toInt(), 2);
  EXPECT_EQ(Raw("engines/list/2/path").toString(), QStringLiteral("/opt/two"));
  EXPECT_EQ(Raw("engines/list/2/name").toString(), QStringLiteral("Two 2.0"));
  EXPECT_EQ(Raw("engines/list/2/millis").toInt(), 0);
  EXPECT_EQ(Raw("engines/list/2/depth").toInt(), 12);
  EXPECT_EQ(Raw("engines/list/2/rankBase").toInt(), 1);
  EXPECT_EQ(Raw("engines/hidden").toStringList(), QStringList{QStringLiteral("/usr/games/three")});
  EXPECT_EQ(Raw("strength/engine").toString(), QStringLiteral("/opt/two"));

  // A second object on the same folder has only the file to go by, so this is the way back from
  // keys to values.
  Preferences again(folder.path());
  EXPECT_EQ(again.level(), Level::kIntermediate);
  EXPECT_TRUE(again.moverAtBottom());
  EXPECT_EQ(again.engines(), engines);
  EXPECT_EQ(again.chosenEngine(), QStringLiteral("/opt/two"));
  again.ForgetChosenEngine();
  EXPECT_FALSE(again.HasChosenEngine());
}

TEST_F(PreferencesTest, AShorterEngineListLeavesNothingOfTheLongerBehind) {
  {
    Preferences preferences(folder.path());
    preferences.SetEngines({{QStringLiteral("/a"), QStringLiteral("A")},
                            {QStringLiteral("/b"), QStringLiteral("B")},
                            {QStringLiteral("/c"), QStringLiteral("C")}});
    // Writing a shorter QSettings array over a longer one does not by itself remove the old
    // entries, so the keys of entries 2 and 3 have to be cleared on purpose.
    preferences.SetEngines({{QStringLiteral("/b"), QStringLiteral("B")}});
  }
  EXPECT_EQ(Raw("engines/list/size").toInt(), 1);
  EXPECT_EQ(Raw("engines/list/1/path").toString(), QStringLiteral("/b"));
  // A reader that goes by the size would not notice a leftover; only the raw key shows it.
  EXPECT_FALSE(Raw("engines/list/3/path").isValid());
  EXPECT_EQ(Preferences(folder.path()).engines().size(), 1u);
}

// A kept level outside 入門..上級, or no number at all, starts at 入門.
TEST_F(PreferencesTest, AKeptLevelOutOfRangeIsTheFirst) {
  // 3 is the highest level accepted, 4 is one past it and -1 lies below the range.
  const struct {
    QVariant kept;
    Level level;
  } cases[] = {{3, Level::kAdvanced},
               {4, Level::kNovice},
               {-1, Level::kNovice},
               {QStringLiteral("上級"), Level::kNovice}};
  for (const auto& c : cases) {
    WriteRaw("strength/level", c.kept);
    EXPECT_EQ(Preferences(folder.path()).level(), c.level) << c.kept.toString().toStdString();
  }
}

// 持ち時間 is kept as the TimeControl tag writes it; a value the program cannot play by, or an
// overhead out of range, is read as the default: no clock, 100 ms.
TEST_F(PreferencesTest, TheClockIsKeptAsItsTagAndDamageGivesTheDefaults) {
  {
    Preferences preferences(folder.path());
    EXPECT_EQ(preferences.timeControl(), std::nullopt);
    EXPECT_EQ(preferences.moveOverhead(), 100);
    EXPECT_FALSE(preferences.pauseWhenMinimised());
    // Times are in milliseconds here and in seconds in the file: 600000 becomes 600, and 300000
    // with an increment of 5000 becomes 300+5. The two sides differ, so both are written, joined
    // by "=".
    preferences.SetTimeControl(
        TimeControl{{SideControl{.main = 600000}, SideControl{.main = 300000, .increment = 5000}}});
    preferences.SetMoveOverhead(250);
    preferences.SetPauseWhenMinimised(true);
  }
  EXPECT_EQ(Raw("clock/timeControl").toString(), QStringLiteral("600=300+5"));
  EXPECT_EQ(Raw("clock/moveOverhead").toInt(), 250);
  EXPECT_TRUE(Raw("clock/pauseWhenMinimised").toBool());
  {
    Preferences preferences(folder.path());
    EXPECT_TRUE(preferences.pauseWhenMinimised());
    preferences.SetTimeControl(std::nullopt);
  }
  EXPECT_FALSE(Raw("clock/timeControl").isValid()) << "none leaves no key behind";

  // In the first row 300b30x3 reads as 300 s, then three periods of 30 s, and an overhead of 0 is
  // in range and kept. The overheads of the other rows all fall back to 100.
  const struct {
    QVariant control, overhead;
    std::optional<TimeControl> readControl;
    Millis readOverhead;
  } cases[] = {
      {QStringLiteral("300b30x3"), 0,
       TimeControl::Both({.main = 300000, .byoyomi = 30000, .periods = 3}), 0},
      {QStringLiteral("40/9000"), -5, std::nullopt, 100},
      {QStringLiteral("五分"), QStringLiteral("速く"), std::nullopt, 100},
      {QStringLiteral(""), 99999999, std::nullopt, 100},
  };
  for (const auto& c : cases) {
    WriteRaw("clock/timeControl", c.control);
    WriteRaw("clock/moveOverhead", c.overhead);
    Preferences preferences(folder.path());
    EXPECT_EQ(preferences.timeControl(), c.readControl) << c.control.toString().toStdString();
    EXPECT_EQ(preferences.moveOverhead(), c.readOverhead) << c.overhead.toString().toStdString();
  }
}

// Entries as a hand-edited or damaged file may hold them: each limit is read as the engine
// can use it, and an entry without a program is left out.
TEST_F(PreferencesTest, EngineEntriesAreReadWithTheirLimitsMadeUsable) {
  // An empty optional means the key is not written at all, which the reader may treat differently
  // from a 0: a missing rankBase is read as -1, a written 0 stays 0.
  struct Entry {
    const char* path;
    std::optional<int> millis, depth, rankBase;
    int readMillis, readDepth, readRankBase;
  };
  // A second a move is put in only when neither limit is usable: /by-depth keeps millis 0 because
  // depth 7 limits it, while /negative-depth loses its depth and keeps its 500 ms.
  const Entry entries[] = {
      {"/no-fields", {}, {}, {}, 1000, 0, -1},
      {"/negative-time", -5, {}, {}, 1000, 0, -1},  // no limit left: a second a move
      {"/no-limit", 0, 0, 0, 1000, 0, 0},
      {"/by-depth", 0, 7, 1, 0, 7, 1},
      {"/negative-depth", 500, -3, {}, 500, 0, -1},
      {"", 2000, {}, {}, 0, 0, 0},  // left out
  };
  {
    QSettings raw(File(), QSettings::IniFormat);
    raw.beginWriteArray(QStringLiteral("engines/list"), static_cast<int>(std::size(entries)));
    for (int i = 0; i < static_cast<int>(std::size(entries)); ++i) {
      raw.setArrayIndex(i);
      raw.setValue(QStringLiteral("path"), QString::fromLatin1(entries[i].path));
      if (entries[i].millis) raw.setValue(QStringLiteral("millis"), *entries[i].millis);
      if (entries[i].depth) raw.setValue(QStringLiteral("depth"), *entries[i].depth);
      if (entries[i].rankBase) raw.setValue(QStringLiteral("rankBase"), *entries[i].rankBase);
    }
    raw.endArray();
  }
  const std::vector<EngineConfig> read = Preferences(folder.path()).engines();
  // The entry left out is the last one, so read[i] still pairs with entries[i] below; a row added
  // after it would break that pairing. A wrong size stops the test before the loop indexes the
  // table.
  ASSERT_EQ(read.size(), std::size(entries) - 1);
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(entries[i].path);
    EXPECT_EQ(read[i].path, QString::fromLatin1(entries[i].path));
    EXPECT_EQ(read[i].millis, entries[i].readMillis);
    EXPECT_EQ(read[i].depth, entries[i].readDepth);
    EXPECT_EQ(read[i].rankBase, entries[i].readRankBase);
  }
}

}  // namespace
}  // namespace sorveta::testing
