#pragma once
// The few statistics the economy report needs: quantiles, means with a confidence interval,
// a binomial proportion's interval, and the chi-square test of equal frequencies.
#include <cstdint>
#include <vector>

namespace sim {

struct Interval {
    double value = 0.0;  // the estimate
    double low = 0.0;
    double high = 0.0;
    bool Contains(double x) const { return x >= low && x <= high; }
};

// The q-quantile (0..1) by linear interpolation; 0 for no values.
double Quantile(std::vector<double> values, double q);
// Mean with its 95 % interval (normal approximation); n < 2 gives a zero-width interval.
Interval MeanInterval(const std::vector<double>& values);
// Proportion k of n with its 95 % Wilson interval.
Interval WilsonInterval(int64_t k, int64_t n);
// The chi-square statistic of counts against equal frequencies and its p-value.
struct ChiSquare {
    double statistic = 0.0;
    int dof = 0;
    double p = 1.0;
};
ChiSquare EqualFrequencies(const std::vector<int64_t>& counts);
// Upper tail of the chi-square distribution.
double ChiSquareTail(double x, int dof);

}  // namespace sim
