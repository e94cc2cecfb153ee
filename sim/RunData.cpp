/*
 * Loads a run's comma-separated series and its events file into a RunData, and answers questions
 * about single columns by name. ReadTrace fills the header, the rows and the events; the lookups
 * then resolve a name through Column and read the rows in time order, with column 0 as the clock.
 * Sampled and ValueAt both take the latest row at or before the asked time and do not interpolate.
 * An unknown column or a run without rows gives 0 or an empty vector, not an error.
 */
#include "RunData.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

// getline yields no cell after a trailing comma, so "1,2," gives two cells and an empty line gives
// none. ReadTrace compares these counts to drop broken rows. Quotes have no special meaning.
std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) {
        out.push_back(cell);
    }
    return out;
}

// stod takes the leading number and ignores the rest, so "12abc" gives 12. Text without a number,
// or with one out of range, gives 0.
double ToNumber(const std::string& text) {
    try {
        return std::stod(text);
    } catch (const std::exception&) {
        return 0.0;
    }
}

}  // namespace

int RunData::Column(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

double RunData::At(const std::vector<double>& row, const std::string& name) const {
    const int c = Column(name);
    return c >= 0 && static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : 0.0;
}

std::vector<double> RunData::Sampled(const std::string& name, double step, double until) const {
    std::vector<double> out;
    const int c = Column(name);
    if (c < 0 || rows.empty()) {
        return out;
    }
    size_t r = 0;
    // A run that stopped early has no samples past its end.
    const double end = std::min(until, rows.back()[0]);
    // The slack keeps the final sample when repeated addition leaves t a hair above end. step must
    // be above zero, or t would not advance.
    for (double t = 0.0; t <= end + 1e-6; t += step) {
        // r only moves forward because t grows, so the whole pass reads the rows once.
        while (r + 1 < rows.size() && rows[r + 1][0] <= t + 1e-9) {
            ++r;
        }
        out.push_back(rows[r][static_cast<size_t>(c)]);
    }
    return out;
}

double RunData::ValueAt(const std::string& name, double t) const {
    const int c = Column(name);
    if (c < 0 || rows.empty()) {
        return 0.0;
    }
    // Rows come once a game second, in order.
    auto after =
        std::upper_bound(rows.begin(), rows.end(), t + 1e-6,
                         [](double v, const std::vector<double>& row) { return v < row[0]; });
    if (after == rows.begin()) {
        return rows.front()[static_cast<size_t>(c)];
    }
    return (*(after - 1))[static_cast<size_t>(c)];
}

double RunData::Last(const std::string& name) const {
    return rows.empty() ? 0.0 : At(rows.back(), name);
}

double RunData::First(const std::string& name) const {
    return rows.empty() ? 0.0 : At(rows.front(), name);
}

bool ReadTrace(const std::filesystem::path& series, RunData& run, std::string& error) {
    std::ifstream in(series);
    std::string line;
    if (!in || !std::getline(in, line)) {
        error = "no series in " + series.string();
        return false;
    }
    run.columns = SplitCsv(line);
    if (run.columns.empty() || run.columns[0] != "t") {
        error = series.string() + " does not start with a time column";
        return false;
    }
    while (std::getline(in, line)) {
        const auto cells = SplitCsv(line);
        if (cells.size() != run.columns.size()) {
            continue;  // a row cut short by a stopped run
        }
        std::vector<double> row;
        row.reserve(cells.size());
        for (const auto& cell : cells) {
            row.push_back(ToNumber(cell));
        }
        // Rows and events are appended while columns is replaced, so run should arrive empty.
        run.rows.push_back(std::move(row));
    }
    std::ifstream ev(series.string() + ".events.csv");
    // The events file is optional. Its first line is dropped as a header.
    if (ev && std::getline(ev, line)) {
        while (std::getline(ev, line)) {
            const auto cells = SplitCsv(line);
            if (cells.size() != 6) {
                continue;
            }
            run.events.push_back(
                {ToNumber(cells[0]), cells[1], static_cast<int>(ToNumber(cells[2])),
                 static_cast<int>(ToNumber(cells[3])), ToNumber(cells[4]), ToNumber(cells[5])});
        }
    }
    return true;
}

}  // namespace sim
