// A program with an outside engine, for the test that kills it: starts the engine at the path
// given (FAKE_ENGINE_MODE and the rest of the environment pass on to it), and once the engine has
// answered a question prints "ready" and the engine's process ids, then waits to be killed.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "record/fen.h"
#include "session/engine_client.h"
#include "tests/session/child_processes.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ENGINE\n", argv[0]);
    return 2;
  }
  sorveta::EngineConfig config;
  config.path = QString::fromLocal8Bit(argv[1]);
  config.millis = 100;
  const auto engine = sorveta::MakeUciEngine(config);
  const auto start =
      *sorveta::ReadFen("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1");
  sorveta::EngineCallbacks callbacks;
  callbacks.finished = [](const sorveta::EngineReport&) {
    std::string ids;
    for (const std::string& id : sorveta::testing::ChildProcessIds()) ids += ' ' + id;
    std::printf("ready%s\n", ids.c_str());
    std::fflush(stdout);
  };
  callbacks.failed = [](const std::string& message) {
    std::printf("failed %s\n", message.c_str());
    std::fflush(stdout);
    QCoreApplication::exit(1);
  };
  engine->Go({start.board, start.blackToMove, {}, std::nullopt}, sorveta::LimitsOf(config), callbacks);
  return app.exec();
}
