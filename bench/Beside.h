// A benchmark reporter that, besides the usual console table, prints each case's time beside the times
// of the same case in other columns (another engine, other settings) and their ratios, and how each
// column's time grows with the size of a family's cases.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace beside {

// Benchmarks are named "CASE/COLUMN": the case, then after its last slash the column. The first column
// seen is the one the others are held against. A case "FAMILY/SIZE" (SIZE a number) is one size of a family.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) Record(run);
    }

    // The table of every case: its time per column (medians where the runs were repeated), each column's
    // ratio to the first, and the areas the columns made as a check that they made the same figures.
    void PrintSummary() const {
        if (cases_.empty() || columns_.size() < 2) return;
        std::printf("\nBeside each other (medians; ratio = %s / column: below 1 the first is faster)\n",
                    columns_[0].c_str());
        std::printf("%-34s %12s", "case", columns_[0].c_str());
        for (size_t c = 1; c < columns_.size(); ++c) std::printf(" %12s %8s", columns_[c].c_str(), "ratio");
        std::printf("   areas / %s\n", columns_[0].c_str());
        for (const std::string& name : order_) PrintCase(name, cases_.at(name));
        PrintGrowth();
    }

private:
    struct Cell {
        double micros = -1.0;  // -1: not run, or failed
        double area = -1.0;
        bool median = false;
    };
    using Row = std::map<std::string, Cell>;

    void Record(const Run& run) {
        std::string name = run.run_name.str();
        size_t slash = name.rfind('/');
        if (slash == std::string::npos) return;
        bool median = run.run_type == Run::RT_Aggregate;
        if (median && run.aggregate_name != "median") return;
        std::string caseName = name.substr(0, slash), column = name.substr(slash + 1);
        if (std::find(columns_.begin(), columns_.end(), column) == columns_.end()) columns_.push_back(column);
        if (!cases_.count(caseName)) order_.push_back(caseName);
        Cell& cell = cases_[caseName][column];
        if (cell.median && !median) return;  // a median already stands for this cell
        cell.median = median;
        cell.micros = run.error_occurred
                          ? -1.0
                          : run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
        auto area = run.counters.find("area");
        cell.area = area == run.counters.end() ? -1.0 : static_cast<double>(area->second);
    }

    static std::string Time(double micros) {
        char text[32];
        if (micros < 0.0) return "-";
        if (micros < 1000.0)
            std::snprintf(text, sizeof text, "%.1f us", micros);
        else if (micros < 1e6)
            std::snprintf(text, sizeof text, "%.2f ms", micros / 1000.0);
        else
            std::snprintf(text, sizeof text, "%.2f s", micros / 1e6);
        return text;
    }

    Cell At(const Row& row, const std::string& column) const {
        auto found = row.find(column);
        return found == row.end() ? Cell{} : found->second;
    }

    void PrintCase(const std::string& name, const Row& row) const {
        Cell first = At(row, columns_[0]);
        std::printf("%-34s %12s", name.c_str(), Time(first.micros).c_str());
        std::string areas;
        for (size_t c = 1; c < columns_.size(); ++c) {
            Cell other = At(row, columns_[c]);
            if (first.micros > 0.0 && other.micros > 0.0)
                std::printf(" %12s %7.2fx", Time(other.micros).c_str(), first.micros / other.micros);
            else
                std::printf(" %12s %8s", Time(other.micros).c_str(), "-");
            char ratio[32];
            if (first.area > 0.0 && other.area > 0.0)
                std::snprintf(ratio, sizeof ratio, " %.6f", other.area / first.area);
            else
                std::snprintf(ratio, sizeof ratio, " %8s", "-");
            areas += ratio;
        }
        std::printf("  %s\n", areas.c_str());
    }

    // For every family, the exponent e of m^e between each two sizes measured one after the other.
    void PrintGrowth() const {
        std::map<std::string, std::vector<std::pair<double, const Row*>>> families;
        for (const std::string& name : order_) {
            size_t slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            char* end = nullptr;
            double size = std::strtod(name.c_str() + slash + 1, &end);
            if (*end != '\0' || size <= 0.0) continue;
            families[name.substr(0, slash)].emplace_back(size, &cases_.at(name));
        }
        for (auto& [family, sizes] : families) {
            if (sizes.size() < 2) continue;
            std::sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::printf("growth of %s, m log m itself:", family.c_str());
            for (size_t i = 0; i + 1 < sizes.size(); ++i) {
                double m0 = sizes[i].first, m1 = sizes[i + 1].first;
                std::printf("  %g-%g m^%.2f", m0, m1,
                            std::log(m1 * std::log(m1) / (m0 * std::log(m0))) / std::log(m1 / m0));
            }
            std::printf("\n");
            for (const std::string& column : columns_) {
                std::printf("growth of %s, %s:", family.c_str(), column.c_str());
                for (size_t i = 0; i + 1 < sizes.size(); ++i) {
                    double t0 = At(*sizes[i].second, column).micros, t1 = At(*sizes[i + 1].second, column).micros;
                    if (t0 > 0.0 && t1 > 0.0)
                        std::printf("  %g-%g m^%.2f", sizes[i].first, sizes[i + 1].first,
                                    std::log(t1 / t0) / std::log(sizes[i + 1].first / sizes[i].first));
                }
                std::printf("\n");
            }
        }
    }

    std::vector<std::string> columns_, order_;
    std::map<std::string, Row> cases_;
};

}  // namespace beside
