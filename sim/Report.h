#pragma once
// The economy report: an HTML page (report folder/index.html) with the summary table of every
// run, the checks against the game's rules, and the plots as SVG (also written to plots/),
// and the plotted numbers as CSV (csv/). The runs' own series stay in runs/seed<N>/.
#include <filesystem>
#include <string>
#include <vector>

#include "Checks.h"
#include "RunData.h"

namespace sim {

struct ReportInfo {
    double hours = 0.0;
    std::string bot;
    int jobs = 1;
    double wallSeconds = 0.0;
    std::string machine;  // cores and load while it ran
};

struct PlotFile {
    std::string name;
    bool empty = true;
};

class Report {
public:
    Report(std::vector<RunData> runs, ReportInfo info);
    // Writes the folder; false with a message when it cannot.
    bool Write(const std::filesystem::path& out, std::string& error);
    const std::vector<PlotFile>& Plots() const { return m_plots; }
    const std::vector<Check>& Checks() const { return m_checks; }
    // Runs that breached an invariant or did not end cleanly.
    int Breaches() const;
    // The summary table as text, for the terminal.
    std::string SummaryText() const;

private:
    struct Plot {
        std::string name;
        std::string title;
        std::string svg;
        std::string csv;
        bool empty = true;
    };
    void buildPlots();
    void add(const std::string& name, const std::string& title, const class SvgPlot& plot,
             std::string csv);

    std::vector<RunData> m_runs;
    ReportInfo m_info;
    std::vector<Check> m_checks;
    std::vector<Plot> m_built;
    std::vector<PlotFile> m_plots;
};

}  // namespace sim
