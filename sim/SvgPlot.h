#pragma once
// A small SVG chart writer for the economy report: lines with an optional band (a median
// between its 10 % and 90 % lines), points, grouped or stacked bars over named categories,
// and horizontal reference lines. Axes get round ticks; everything is plain SVG 1.1 text.
#include <string>
#include <utility>
#include <vector>

namespace sim {

class SvgPlot {
public:
    struct Series {
        std::string name;
        std::vector<double> x;
        std::vector<double> y;
        std::vector<double> low;   // a band from low to high under the line, when given
        std::vector<double> high;  // (both as long as x)
    };
    struct BarGroup {
        std::string name;
        std::vector<double> values;  // one per category
    };

    SvgPlot(std::string title, std::string xLabel, std::string yLabel);

    void AddLine(Series series);
    void AddPoints(Series series);
    // Bars over categories: each group is one colour; stacked puts the groups on top of each
    // other, otherwise side by side.
    void SetBars(std::vector<std::string> categories, std::vector<BarGroup> groups, bool stacked);
    void AddReference(double y, std::string label);

    // True when nothing would be drawn.
    bool Empty() const;
    std::string Render(int width = 760, int height = 380) const;

private:
    struct Range {
        double lo = 0.0;
        double hi = 1.0;
    };
    Range xRange() const;
    Range yRange() const;

    std::string m_title;
    std::string m_xLabel;
    std::string m_yLabel;
    std::vector<Series> m_lines;
    std::vector<Series> m_points;
    std::vector<std::string> m_categories;
    std::vector<BarGroup> m_groups;
    bool m_stacked = false;
    std::vector<std::pair<double, std::string>> m_refs;
};

// Text made safe for XML and HTML.
std::string Escape(const std::string& text);

}  // namespace sim
