// sideways_bench: Google Benchmark's runner, then the table of the game's figures. The
// same executable, started with --session-probe, is the child process that the memory
// benchmark measures.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>

#include "FigureTable.h"
#include "RenderStage.h"
#include "SessionProbe.h"
#include "WindowRace.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--session-probe") == 0)
        return bench::runSessionProbe(std::stoi(argv[2]), argv[3]);
    if (argc == 6 && std::strcmp(argv[1], "--window-race") == 0)
        return bench::runWindowRace(std::stoi(argv[2]), argv[3], argv[4],
                                    std::strcmp(argv[5], "empty") == 0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::FigureTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    bench::closeRenderStage();
    const int missed = table.print(std::cout, bench::gameFigures());
    benchmark::Shutdown();
    return missed == 0 ? 0 : 1;
}
