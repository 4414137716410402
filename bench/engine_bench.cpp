// How long an outside engine keeps the player waiting at its start and at its end, for
// Fairy-Stockfish: from the exec to uciok over a bare pipe; through the engine client, from the
// first Go on the start position to the first report and to the answer (start-up, variant, rank
// probe and a depth-1 search); and from destroying the engine, idle or in the middle of an
// answer without limits, to its process being gone.
//
//   engine_bench [runs] [path]   (default 10, /usr/games/fairy-stockfish)
#include <dirent.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "record/fen.h"
#include "session/engine_client.h"

namespace {

using namespace sorveta;

constexpr char kStartFen[] =
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

// Processes this program started that are still there, zombies included.
int Children() {
  int count = 0;
  const std::string self = std::to_string(getpid());
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    const std::string rest = line.substr(line.rfind(')') + 2);
    const std::size_t blank = rest.find(' ');
    if (rest.substr(blank + 1, rest.find(' ', blank + 1) - blank - 1) == self) ++count;
  }
  if (proc) closedir(proc);
  return count;
}

void Print(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-46s median %8.2f ms   min %8.2f   max %8.2f\n", what, ms[ms.size() / 2],
              ms.front(), ms.back());
}

// From the exec to uciok, over a pipe of our own.
double UntilUciOk(const QString& path) {
  QElapsedTimer clock;
  clock.start();
  QProcess process;
  process.start(path);
  process.write("uci\n");
  QByteArray said;
  while (!said.contains("uciok") && process.waitForReadyRead(30000)) said += process.readAll();
  const double ms = clock.nsecsElapsed() / 1e6;
  process.write("quit\n");
  if (!process.waitForFinished(5000)) process.kill();
  process.waitForFinished();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const QString path = argc > 2 ? QString(argv[2]) : QString("/usr/games/fairy-stockfish");
  if (!QFileInfo(path).isExecutable()) {
    std::printf("%s is not installed\n", path.toLocal8Bit().constData());
    return 0;
  }
  EngineConfig config;
  config.path = path;
  config.name = QFileInfo(path).fileName();
  const FenPosition start = *ReadFen(kStartFen);
  const EnginePosition position{start.board, false, {}, std::nullopt};

  std::vector<double> uciOk, firstReport, answer, destroyIdle, destroyBusy;
  for (int run = 0; run < runs; ++run) {
    uciOk.push_back(UntilUciOk(path));

    auto engine = MakeUciEngine(config);
    QEventLoop loop;
    QElapsedTimer clock;
    double reported = -1;
    bool done = false;
    clock.start();
    engine->Go(position, {0, 1, false},
               {[&](const EngineReport&) {
                  if (reported < 0) reported = clock.nsecsElapsed() / 1e6;
                },
                [&](const EngineReport&) {
                  done = true;
                  loop.quit();
                },
                [&](const std::string& message) {
                  std::printf("failed: %s\n", message.c_str());
                  done = true;
                  loop.quit();
                }});
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
    answer.push_back(clock.nsecsElapsed() / 1e6);
    firstReport.push_back(reported);

    clock.restart();
    engine.reset();
    destroyIdle.push_back(clock.nsecsElapsed() / 1e6);
    if (Children() != 0) std::printf("an engine is still there after destruction\n");

    // In the middle of an answer without limits.
    engine = MakeUciEngine(config);
    bool thinking = false;
    engine->Go(position, {0, 0, true}, {[&](const EngineReport&) { thinking = true; }, {}, {}});
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (thinking) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    poll.stop();
    clock.restart();
    engine.reset();
    destroyBusy.push_back(clock.nsecsElapsed() / 1e6);
    if (Children() != 0) std::printf("an engine is still there after destruction\n");
  }
  std::printf("%s, %d runs\n", path.toLocal8Bit().constData(), runs);
  Print("exec to uciok (bare pipe)", uciOk);
  Print("first Go to first report (depth 1)", firstReport);
  Print("first Go to the answer (depth 1)", answer);
  Print("destroying an idle engine until it is gone", destroyIdle);
  Print("destroying a thinking engine until it is gone", destroyBusy);
  return 0;
}
