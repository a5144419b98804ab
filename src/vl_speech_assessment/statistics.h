/*
 * Gives the mean and the spread of a series of values, with each function building on the ones
 * before it.
 */
#pragma once

#include <cmath>
#include <numeric>
#include <span>

// Each answers 0 where there are too few values.

namespace vl {

inline double mean(std::span<const double> values)
{
    return values.empty()
               ? 0
               : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Of the population.
inline double standardDeviation(std::span<const double> values)
{
    const double centre = mean(values);
    double squares = 0;
    for (const double value : values)
        squares += (value - centre) * (value - centre);
    // Dividing by the full count makes the spread of 2 and 4 exactly 1.
    return values.size() < 2 ? 0 : std::sqrt(squares / double(values.size()));
}

inline double coefficientOfVariation(std::span<const double> values)
{
    const double centre = mean(values);
    // Makes the spread independent of scale. A mean near zero would blow the quotient up, so it
    // gives 0, as does a negative one.
    return centre > 1e-9 ? standardDeviation(values) / centre : 0;
}

}  // namespace vl
