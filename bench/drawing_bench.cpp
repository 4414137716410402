// What a resize costs the board pictures: all 51 drawn anew at one device size (320 is a
// 160-pixel point at device pixel ratio 2).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "assets/board_drawing.h"

namespace sorveta {
namespace {

void DrawAllPictures(benchmark::State& state) {
  const BoardDrawing drawing;
  if (!drawing.isValid()) {
    state.SkipWithError("IPA Gothic is missing");
    return;
  }
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int n = 1; n <= 51; ++n) {
      QImage picture = drawing.Draw(n, size, Sampling::kSmooth);
      benchmark::DoNotOptimize(picture);
    }
  }
}
BENCHMARK(DrawAllPictures)->Arg(27)->Arg(81)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorveta

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
