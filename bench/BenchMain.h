#pragma once
// The main of a benchmark program on the Qt event loop: its application
// object, the debug trace when the environment asks for it, then Google
// Benchmark's run (an argument it does not know ends the program with 1).

#include "sys/Trace.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace q905::bench {

inline int RunBenchmarks(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  EnableDebugFromEnvironment();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace q905::bench
