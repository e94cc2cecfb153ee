/*
 * Computes a few statistics from plain numbers and keeps no state between calls. EqualFrequencies
 * sums the chi-square statistic and passes it to ChiSquareTail, which halves both the statistic
 * and the degrees of freedom and takes one minus LowerGammaP. Empty input gives fixed defaults, so
 * callers need no check of their own for it.
 */
#include "Stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sim {

namespace {

constexpr double kZ95 = 1.959964;

// The regularised lower incomplete gamma function P(a, x), by its series or continued
// fraction (the usual split at x = a + 1).
double LowerGammaP(double a, double x) {
    if (x <= 0.0) {
        return 0.0;
    }
    // The common factor is kept as a logarithm, so that its large parts cancel before exp and do
    // not overflow.
    const double lnFront = -x + a * std::log(x) - std::lgamma(a);
    if (x < a + 1.0) {
        double term = 1.0 / a;
        double sum = term;
        for (int n = 1; n < 1000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (std::abs(term) < std::abs(sum) * 1e-15) {
                break;
            }
        }
        return sum * std::exp(lnFront);
    }
    // Lentz's continued fraction for Q(a, x).
    double b = x + 1.0 - a;
    // 1e-300 takes the place of zero in this recurrence, so neither c nor d becomes a zero
    // divisor.
    double c = 1.0 / 1e-300;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        d = std::abs(d) < 1e-300 ? 1e-300 : d;
        c = b + an / c;
        c = std::abs(c) < 1e-300 ? 1e-300 : c;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1.0) < 1e-15) {
            break;
        }
    }
    return 1.0 - std::exp(lnFront) * h;
}

}  // namespace

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 and q = 0.5, pos is 1.5, halfway between the second and third values: 25.
    const double pos = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    const double f = pos - static_cast<double>(i);
    if (i + 1 >= values.size()) {
        return values.back();
    }
    return values[i] * (1.0 - f) + values[i + 1] * f;
}

Interval MeanInterval(const std::vector<double>& values) {
    Interval out;
    if (values.empty()) {
        return out;
    }
    const double n = static_cast<double>(values.size());
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    double ss = 0.0;
    for (double v : values) {
        ss += (v - mean) * (v - mean);
    }
    // Dividing by n - 1 gives the sample variance, and by n again the squared standard error. One
    // value has no spread to measure, hence 0.
    const double half = values.size() > 1 ? kZ95 * std::sqrt(ss / (n - 1.0) / n) : 0.0;
    return {mean, mean - half, mean + half};
}

Interval WilsonInterval(int64_t k, int64_t n) {
    if (n <= 0) {
        // Without trials the proportion could be anything, so the interval is the full range.
        return {0.0, 0.0, 1.0};
    }
    const double nn = static_cast<double>(n);
    const double p = static_cast<double>(k) / nn;
    const double z2 = kZ95 * kZ95;
    // The centre is pulled towards one half, so the interval keeps a width even at k = 0: 0 of 10
    // gives about 0 to 0.28.
    const double centre = (p + z2 / (2.0 * nn)) / (1.0 + z2 / nn);
    const double half =
        kZ95 * std::sqrt(p * (1.0 - p) / nn + z2 / (4.0 * nn * nn)) / (1.0 + z2 / nn);
    return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double ChiSquareTail(double x, int dof) {
    if (dof <= 0) {
        return 1.0;
    }
    return std::clamp(1.0 - LowerGammaP(0.5 * dof, 0.5 * x), 0.0, 1.0);
}

ChiSquare EqualFrequencies(const std::vector<int64_t>& counts) {
    ChiSquare out;
    const double total =
        static_cast<double>(std::accumulate(counts.begin(), counts.end(), int64_t{0}));
    if (counts.size() < 2 || total <= 0.0) {
        return out;
    }
    const double expected = total / static_cast<double>(counts.size());
    for (int64_t c : counts) {
        const double d = static_cast<double>(c) - expected;
        // Counts 10, 20, 30 have an expected 20 each and give 5 + 0 + 5 = 10 with 2 degrees of
        // freedom, p about 0.007.
        out.statistic += d * d / expected;
    }
    out.dof = static_cast<int>(counts.size()) - 1;
    out.p = ChiSquareTail(out.statistic, out.dof);
    return out;
}

}  // namespace sim
