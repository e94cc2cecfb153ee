/*
 * Collects lines, points, bars and reference levels and renders them as one SVG string. The
 * setters only store data; Render derives both axis ranges from what is stored, maps values to
 * pixels with two lambdas and appends elements from back to front, since later SVG elements cover
 * earlier ones. Bars, lines and points take their colours from one running sequence, and each adds
 * its legend entry on the way, so the legend follows the drawing order. Once categories are set,
 * the x axis counts categories and has no numeric ticks.
 */
#include "SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sim {

namespace {

const char* const kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b",
                                "#e377c2", "#7f7f7f", "#bcbd22", "#17becf", "#393b79", "#637939"};
// Colour indexes are taken modulo this count, so the thirteenth series repeats the first colour.
constexpr size_t kColourCount = sizeof kColours / sizeof kColours[0];

// A tenth of a pixel is enough for coordinates and keeps the SVG text short.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A tick label: short, without trailing zeros.
std::string TickLabel(double v) {
    char text[32];
    // Large values are shortened to thousands: 25000 becomes "25k". Near-integers print without
    // decimals, and the rest with three significant digits, such as "0.25".
    if (std::abs(v) >= 10000.0) {
        std::snprintf(text, sizeof text, "%.0fk", v / 1000.0);
    } else if (std::abs(v - std::round(v)) < 1e-9) {
        std::snprintf(text, sizeof text, "%.0f", v);
    } else {
        std::snprintf(text, sizeof text, "%.3g", v);
    }
    return text;
}

// Round tick positions covering [lo, hi].
std::vector<double> Ticks(double lo, double hi) {
    // hi must be above lo, or the logarithm below has no finite value. xRange and yRange widen
    // flat ranges for this reason.
    const double span = hi - lo;
    const double raw = span / 6.0;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    // Takes the first step that splits the span into at most seven parts. For 0 to 105, raw is
    // 17.5 and mag 10: a step of 10 gives 10.5 parts, 20 gives 5.25, so the ticks are 0, 20, 40,
    // 60, 80, 100.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = m * mag;
        if (span / step <= 7.0) {
            break;
        }
    }
    std::vector<double> out;
    // Starts at the first multiple of step at or above lo. The slack keeps a tick that falls on hi
    // despite rounding in the sums.
    for (double t = std::ceil(lo / step) * step; t <= hi + step * 1e-6; t += step) {
        // A tiny remainder near zero would otherwise be labelled "-0" or with an exponent.
        out.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    }
    return out;
}

}  // namespace

// Makes text fit for element content and double-quoted attributes. Text that is already escaped
// would have its ampersands escaped again, so pass raw text and call it once. Single quotes stay
// as they are.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

SvgPlot::SvgPlot(std::string title, std::string xLabel, std::string yLabel)
    : m_title(std::move(title)), m_xLabel(std::move(xLabel)), m_yLabel(std::move(yLabel)) {}

void SvgPlot::AddLine(Series series) {
    m_lines.push_back(std::move(series));
}

void SvgPlot::AddPoints(Series series) {
    m_points.push_back(std::move(series));
}

// Replaces any earlier bars, whereas the Add methods append. Value i of a group belongs to
// category i; missing values at the end count as 0.
void SvgPlot::SetBars(std::vector<std::string> categories, std::vector<BarGroup> groups,
                      bool stacked) {
    m_categories = std::move(categories);
    m_groups = std::move(groups);
    m_stacked = stacked;
}

void SvgPlot::AddReference(double y, std::string label) {
    m_refs.emplace_back(y, std::move(label));
}

// Bars that are all zero count as empty, and reference levels alone do not make a plot non-empty.
bool SvgPlot::Empty() const {
    for (const auto& s : m_lines) {
        if (!s.x.empty()) {
            return false;
        }
    }
    for (const auto& s : m_points) {
        if (!s.x.empty()) {
            return false;
        }
    }
    for (const auto& g : m_groups) {
        for (double v : g.values) {
            if (v != 0.0) {
                return false;
            }
        }
    }
    return true;
}

SvgPlot::Range SvgPlot::xRange() const {
    // Each category is one unit wide, and the x values of lines and points do not widen the range.
    // A point at x = 2.5 therefore sits over the middle of the third category.
    if (!m_categories.empty()) {
        return {0.0, static_cast<double>(m_categories.size())};
    }
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const auto* list : {&m_lines, &m_points}) {
        for (const auto& s : *list) {
            for (double x : s.x) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    }
    // lo is still infinite when no x value was seen, so a unit range takes its place.
    if (!std::isfinite(lo)) {
        return {0.0, 1.0};
    }
    // A single x value would make the range zero wide, and Render divides by that width.
    if (hi - lo < 1e-9) {
        hi = lo + 1.0;
    }
    return {lo, hi};
}

SvgPlot::Range SvgPlot::yRange() const {
    // Starting both ends at 0 keeps zero on the axis, which the bars need as their baseline.
    double lo = 0.0;
    double hi = 0.0;
    auto take = [&](double v) {
        // A NaN or an infinity would spoil the scale for all the other values, so it is left out.
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (const auto* list : {&m_lines, &m_points}) {
        for (const auto& s : *list) {
            for (double v : s.y) {
                take(v);
            }
            for (double v : s.high) {
                take(v);
            }
            for (double v : s.low) {
                take(v);
            }
        }
    }
    for (size_t c = 0; c < m_categories.size(); ++c) {
        double sum = 0.0;
        for (const auto& g : m_groups) {
            const double v = c < g.values.size() ? g.values[c] : 0.0;
            if (m_stacked) {
                // Stacked bars reach the sum of their groups, so only the total matters for the
                // range. Side by side, each value counts and sum stays 0, which changes nothing.
                sum += v;
            } else {
                take(v);
            }
        }
        take(sum);
    }
    for (const auto& r : m_refs) {
        take(r.first);
    }
    if (hi - lo < 1e-9) {
        hi = lo + 1.0;
    }
    // Adds five percent of room above the highest value: 0 to 100 becomes 0 to 105. The lower end
    // gets none, so bars stand on the frame when nothing is negative.
    return {lo, hi + 0.05 * (hi - lo)};
}

std::string SvgPlot::Render(int width, int height) const {
    // The wide right margin holds the legend. An 800 by 400 plot leaves a drawing area of 560 by
    // 318.
    const double left = 70.0, right = 170.0, top = 34.0, bottom = 48.0;
    const double pw = width - left - right;
    const double ph = height - top - bottom;
    const Range xr = xRange();
    const Range yr = yRange();
    auto X = [&](double x) { return left + (x - xr.lo) / (xr.hi - xr.lo) * pw; };
    // SVG y grows downwards, so the value is subtracted from the bottom edge. At height 400 the
    // lowest value lands on 352 and the highest on 34.
    auto Y = [&](double y) { return top + ph - (y - yr.lo) / (yr.hi - yr.lo) * ph; };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) +
                      "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + Num(left) + "\" y=\"20\" font-size=\"15\" font-weight=\"bold\">" +
           Escape(m_title) + "</text>\n";
    // Grid and ticks.
    for (double t : Ticks(yr.lo, yr.hi)) {
        svg += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left + pw) + "\" y1=\"" + Num(Y(t)) +
               "\" y2=\"" + Num(Y(t)) + "\" stroke=\"#e0e0e0\"/>\n";
        // The text is placed by its baseline, so the 4 pixels lower it to sit level with the grid
        // line.
        svg += "<text x=\"" + Num(left - 6) + "\" y=\"" + Num(Y(t) + 4) +
               "\" text-anchor=\"end\">" + TickLabel(t) + "</text>\n";
    }
    // Bar charts get category names under their slots instead.
    if (m_categories.empty()) {
        for (double t : Ticks(xr.lo, xr.hi)) {
            svg += "<line x1=\"" + Num(X(t)) + "\" x2=\"" + Num(X(t)) + "\" y1=\"" + Num(top) +
                   "\" y2=\"" + Num(top + ph) + "\" stroke=\"#f0f0f0\"/>\n";
            svg += "<text x=\"" + Num(X(t)) + "\" y=\"" + Num(top + ph + 16) +
                   "\" text-anchor=\"middle\">" + TickLabel(t) + "</text>\n";
        }
    }
    svg += "<rect x=\"" + Num(left) + "\" y=\"" + Num(top) + "\" width=\"" + Num(pw) +
           "\" height=\"" + Num(ph) + "\" fill=\"none\" stroke=\"#444\"/>\n";
    svg += "<text x=\"" + Num(left + pw / 2) + "\" y=\"" + Num(height - 8.0) +
           "\" text-anchor=\"middle\">" + Escape(m_xLabel) + "</text>\n";
    svg += "<text transform=\"translate(16," + Num(top + ph / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + Escape(m_yLabel) + "</text>\n";

    std::vector<std::pair<std::string, std::string>> legend;  // name, colour
    size_t colour = 0;
    // Bars.
    if (!m_categories.empty()) {
        const double slot = pw / static_cast<double>(m_categories.size());
        // At least 1, so that the bar width below never divides by zero.
        const double groups = static_cast<double>(std::max<size_t>(m_groups.size(), 1));
        for (size_t c = 0; c < m_categories.size(); ++c) {
            double base = 0.0;
            for (size_t g = 0; g < m_groups.size(); ++g) {
                const double v = c < m_groups[g].values.size() ? m_groups[g].values[c] : 0.0;
                const char* fill = kColours[g % kColourCount];
                double x0, w, y0, y1;
                if (m_stacked) {
                    // One column per category, 70 % of the slot wide with equal gaps on both
                    // sides. base carries the height reached so far: values 3 and 5 are drawn from
                    // 0 to 3 and from 3 to 8.
                    w = slot * 0.7;
                    x0 = left + slot * static_cast<double>(c) + slot * 0.15;
                    y0 = Y(base + v);
                    y1 = Y(base);
                    base += v;
                } else {
                    // The groups share 80 % of the slot. With a slot of 100 pixels and four
                    // groups, each bar is 20 wide and the first starts 10 in.
                    w = slot * 0.8 / groups;
                    x0 = left + slot * static_cast<double>(c) + slot * 0.1 +
                         w * static_cast<double>(g);
                    // A negative bar hangs down from the zero line. Taking max and min against 0
                    // keeps y0 as the upper edge, as the rect's height must not be negative.
                    y0 = Y(std::max(v, 0.0));
                    y1 = Y(std::min(v, 0.0));
                }
                // Browsers show the title element as a tooltip when the pointer is over the bar.
                svg += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(y0) + "\" width=\"" + Num(w) +
                       "\" height=\"" + Num(std::max(y1 - y0, 0.0)) + "\" fill=\"" + fill +
                       "\"><title>" + Escape(m_groups[g].name + " " + m_categories[c]) + ": " +
                       TickLabel(v) + "</title></rect>\n";
            }
            const double cx = left + slot * (static_cast<double>(c) + 0.5);
            svg += "<text transform=\"translate(" + Num(cx) + "," + Num(top + ph + 12) +
                   ") rotate(30)\" font-size=\"10\">" + Escape(m_categories[c]) + "</text>\n";
        }
        for (size_t g = 0; g < m_groups.size(); ++g) {
            legend.emplace_back(m_groups[g].name, kColours[g % kColourCount]);
        }
        // Lines and points go on with the colours after those of the bars.
        colour = m_groups.size();
    }
    // Lines, each over its band.
    for (const Series& s : m_lines) {
        const char* stroke = kColours[colour++ % kColourCount];
        // The band is drawn only when low and high both have one value per x, since the loops
        // below index them by x.
        if (!s.low.empty() && s.low.size() == s.x.size() && s.high.size() == s.x.size()) {
            std::string band;
            for (size_t i = 0; i < s.x.size(); ++i) {
                band += Num(X(s.x[i])) + "," + Num(Y(s.high[i])) + " ";
            }
            // The outline runs along the upper edge and then back along the lower one, so the
            // polygon closes without crossing itself. The test comes before the decrement takes
            // effect because i is unsigned and cannot go below zero.
            for (size_t i = s.x.size(); i-- > 0;) {
                band += Num(X(s.x[i])) + "," + Num(Y(s.low[i])) + " ";
            }
            svg += "<polygon points=\"" + band + "\" fill=\"" + stroke +
                   "\" fill-opacity=\"0.18\" stroke=\"none\"/>\n";
        }
        std::string path;
        // Stops at the shorter of x and y, so lists of unequal length are not read past their end.
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            path += Num(X(s.x[i])) + "," + Num(Y(s.y[i])) + " ";
        }
        svg += "<polyline points=\"" + path + "\" fill=\"none\" stroke=\"" + stroke +
               "\" stroke-width=\"2\"/>\n";
        legend.emplace_back(s.name, stroke);
    }
    for (const Series& s : m_points) {
        const char* fill = kColours[colour++ % kColourCount];
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            svg += "<circle cx=\"" + Num(X(s.x[i])) + "\" cy=\"" + Num(Y(s.y[i])) +
                   "\" r=\"3.5\" fill=\"" + fill + "\" fill-opacity=\"0.75\"/>\n";
        }
        legend.emplace_back(s.name, fill);
    }
    // Drawn after the data so that the dashed line stays visible over bars and bands. Black is not
    // in the palette and uses up no colour.
    for (const auto& [y, label] : m_refs) {
        svg += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(left + pw) + "\" y1=\"" + Num(Y(y)) +
               "\" y2=\"" + Num(Y(y)) +
               "\" stroke=\"#000\" stroke-dasharray=\"6,4\" stroke-width=\"1.5\"/>\n";
        legend.emplace_back(label, "#000");
    }
    // Legend on the right.
    double ly = top + 8.0;
    // Entries run down the right margin in the order they were added, 18 pixels apart.
    for (const auto& [name, fill] : legend) {
        svg += "<rect x=\"" + Num(left + pw + 12) + "\" y=\"" + Num(ly - 9) +
               "\" width=\"12\" height=\"12\" fill=\"" + fill + "\"/>\n";
        svg += "<text x=\"" + Num(left + pw + 30) + "\" y=\"" + Num(ly + 1) + "\">" + Escape(name) +
               "</text>\n";
        ly += 18.0;
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace sim
