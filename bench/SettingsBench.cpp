// What a settings load costs on the file-backed hive: every command start runs one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Registry.h"
#include "settings/Settings.h"

namespace {

std::string BenchFolder(const char* name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("trelmor-bench-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Every value present: 96 reads of the hive, nothing written.
void BM_LoadSettingsAllStored(benchmark::State& state) {
    platform::SetRegistryFolder(BenchFolder("stored"));
    LoadSettings();
    for (auto _ : state) benchmark::DoNotOptimize(LoadSettings());
}
BENCHMARK(BM_LoadSettingsAllStored)->Unit(benchmark::kMillisecond);

// A first start: 96 reads that fail and 96 defaults written back, each through the lock, a flushed
// temporary file and a rename.
void BM_LoadSettingsFirstStart(benchmark::State& state) {
    std::string folder = BenchFolder("first");
    platform::SetRegistryFolder(folder);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(folder + "/registry.reg");
        state.ResumeTiming();
        benchmark::DoNotOptimize(LoadSettings());
    }
}
BENCHMARK(BM_LoadSettingsFirstStart)->Unit(benchmark::kMillisecond);

}  // namespace
