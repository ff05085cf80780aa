// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/histogram.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orvik::generation::guessing {

Part partOf(Distribution d) {
    Part p;
    p.t.reserve(d.probabilities.size());
    p.lowest = kInfinity;
    p.highest = -kInfinity;
    for (const double probability : d.probabilities) {
        const double t = -std::log2(probability);
        p.t.push_back(t);
        p.lowest = std::min(p.lowest, t);
        p.highest = std::max(p.highest, t);
    }
    p.d = std::move(d);
    return p;
}

namespace {

// A password is independent groups and a tail, so -log2 of its probability, T, is the sum of
// theirs, and its distribution is a convolution. It is kept as a histogram over T: bin s holds
// the passwords whose T lies within [t_s, t_s + width], t_s = origin + s * step, with their exact
// number N_s and mass M_s (both multiply exactly under the convolution; the bins' T only add,
// so the width of a product is the sum of the widths). The doubles hold N_s * 2^-(theta t_s)
// over 2^countScale and M_s * 2^((1 - theta) t_s) over 2^massScale: so tilted, both follow the
// same convolution
// and stay within a double's range near the part of the distribution a figure needs (theta 1/2
// for G, 1 for G10). Bins at either end below 2^-100 of the largest are dropped: for G's lower
// bound that only lowers it (it rises with every count and mass); for G10's their mass is counted
// in `dropped` (above). G's upper bound takes back what they could add: with theta 1/2 a bin's
// count, tilted, is at least the sum of sqrt(p) over its passwords, and the dropped passwords add
// to G at most their own guesses and one guess more for each password after them, both at most
//     sum over x of p(x) * #{y dropped : p(y) >= p(x)} <= sum over x, y of sqrt(p(x) p(y)),
// that is twice R R_d, R the sum of sqrt(p) over all passwords and R_d over the dropped (log2 of
// both kept here, R_d that of the dropped counts, once tilted by 1/2).
struct Histogram {
    double origin = 0, width = 0, countScale = 0, massScale = 0, dropped = 0;
    double log2Roots = 0, log2DroppedRoots = -kInfinity;
    std::vector<double> count, mass;
};

constexpr double kNegligible = 0x1p-100;

void normalise(Histogram& h, double step, double theta) {
    double most = 0, heaviest = 0;
    for (std::size_t s = 0; s < h.count.size(); ++s) {
        most = std::max(most, h.count[s]);
        heaviest = std::max(heaviest, h.mass[s]);
    }
    if (most == 0 || heaviest == 0)
        return;
    for (std::size_t s = 0; s < h.count.size(); ++s) {
        h.count[s] /= most;
        h.mass[s] /= heaviest;
    }
    h.countScale += std::log2(most);
    h.massScale += std::log2(heaviest);
    const auto negligible = [&](std::size_t s) {
        return h.count[s] < kNegligible && h.mass[s] < kNegligible;
    };
    const auto lost = [&](std::size_t s) {
        const double t = h.origin + static_cast<double>(s) * step;
        return h.mass[s] > 0 ? std::exp2(std::log2(h.mass[s]) - (1 - theta) * t + h.massScale)
                             : 0.0;
    };
    const auto lostRoots = [&](std::size_t s) {
        return h.count[s] > 0 ? std::log2(h.count[s]) + h.countScale : -kInfinity;
    };
    std::size_t first = 0, end = h.count.size();
    while (first < end && negligible(first)) {
        if (theta == 0.5)
            h.log2DroppedRoots = log2Add(h.log2DroppedRoots, lostRoots(first));
        h.dropped += lost(first++);
    }
    while (end > first && negligible(end - 1)) {
        if (theta == 0.5)
            h.log2DroppedRoots = log2Add(h.log2DroppedRoots, lostRoots(end - 1));
        h.dropped += lost(--end);
    }
    h.count.erase(h.count.begin() + static_cast<std::ptrdiff_t>(end), h.count.end());
    h.mass.erase(h.mass.begin() + static_cast<std::ptrdiff_t>(end), h.mass.end());
    h.count.erase(h.count.begin(), h.count.begin() + static_cast<std::ptrdiff_t>(first));
    h.mass.erase(h.mass.begin(), h.mass.begin() + static_cast<std::ptrdiff_t>(first));
    h.origin += static_cast<double>(first) * step;
}

// A group's or the tail's classes in bins, T_j = log2 of the denominator - log2 of the numerator.
Histogram histogramOf(const Part& part, double step, double theta) {
    Histogram h;
    h.origin = part.lowest;
    const auto bins = static_cast<std::size_t>(std::floor((part.highest - part.lowest) / step)) + 1;
    h.count.assign(bins, 0);
    h.mass.assign(bins, 0);
    // Relative to the likeliest class: N = count * 2^(theta t_s) * 2^countScale and
    // M = mass * 2^(-(1 - theta) t_s) * 2^massScale.
    h.countScale = -theta * part.lowest;
    h.massScale = (1 - theta) * part.lowest;
    h.log2Roots = part.log2RootSum();
    std::vector<double> countFactor(bins), massFactor(bins);
    for (std::size_t s = 0; s < bins; ++s) {
        const double above = static_cast<double>(s) * step;
        countFactor[s] = std::exp2(-theta * above);
        massFactor[s] = std::exp2((1 - theta) * above);
    }
    for (std::size_t j = 0; j < part.t.size(); ++j) {
        const auto s =
            std::min(bins - 1, static_cast<std::size_t>((part.t[j] - part.lowest) / step));
        h.width = std::max(h.width, part.t[j] - (part.lowest + static_cast<double>(s) * step));
        const double c = part.d.counts[j];
        h.count[s] += c * countFactor[s];
        h.mass[s] += c * part.d.probabilities[j] * massFactor[s];
    }
    normalise(h, step, theta);
    return h;
}

Histogram product(const Histogram& a, const Histogram& b, double step, double theta) {
    Histogram h;
    h.origin = a.origin + b.origin;
    h.width = a.width + b.width;
    h.countScale = a.countScale + b.countScale;
    h.massScale = a.massScale + b.massScale;
    h.dropped = a.dropped + b.dropped;
    h.log2Roots = a.log2Roots + b.log2Roots;
    // What the dropped of either side make with all of the other.
    h.log2DroppedRoots =
        log2Add(a.log2DroppedRoots + b.log2Roots, a.log2Roots + b.log2DroppedRoots);
    h.count.assign(a.count.size() + b.count.size() - 1, 0);
    h.mass.assign(h.count.size(), 0);
    for (std::size_t i = 0; i < a.count.size(); ++i) {
        const double n = a.count[i], m = a.mass[i];
        if (n == 0 && m == 0)
            continue;
        double* count = h.count.data() + i;
        double* mass = h.mass.data() + i;
        for (std::size_t j = 0; j < b.count.size(); ++j) {
            count[j] += n * b.count[j];
            mass[j] += m * b.mass[j];
        }
    }
    normalise(h, step, theta);
    return h;
}

// The classes that bound the figures from both sides. Below: each bin's passwords lie within
// [2^-(t + width), 2^-t] and have the bin's mass, so no k of them weigh more than when a
// fraction phi of them sit at the top end and the rest at the bottom, phi set by the mass; the
// top k of all the bins weigh at most as much as the top k of these two-point classes, which so
// bound F from above (the bound above). Above: each bin flattened to its mean, whose top k
// weigh no more than the bin's own top k, so that G and G10 of the flattened classes, whole
// counts, are at least the truth.
struct Bounds {
    std::vector<Class> below, above;
};

Bounds boundsOf(const Histogram& h, double step, double theta) {
    Bounds out;
    const double spread = std::exp2(-h.width);
    std::vector<Class> top, bottom;
    for (std::size_t s = 0; s < h.count.size(); ++s) {
        const double n = h.count[s], m = h.mass[s];
        if (n <= 0 || m <= 0)
            continue;
        const double t = h.origin + static_cast<double>(s) * step;
        const double log2N = std::log2(n) + theta * t + h.countScale;
        const double log2M = std::log2(m) - (1 - theta) * t + h.massScale;
        out.above.push_back({log2M - log2N, log2N});
        // The mean over the top end's probability is spread + phi * (1 - spread).
        const double mean = std::exp2(log2M - log2N + t);
        const double phi = h.width > 0 ? std::clamp((mean - spread) / (1 - spread), 0.0, 1.0) : 1.0;
        top.push_back({-t, phi > 0 ? log2N + std::log2(phi) : -kInfinity});
        bottom.push_back({-t - h.width, phi < 1 ? log2N + std::log2(1 - phi) : -kInfinity});
    }
    out.below.resize(top.size() + bottom.size());
    std::merge(top.begin(), top.end(), bottom.begin(), bottom.end(), out.below.begin(),
               [](const Class& x, const Class& y) { return x.log2P > y.log2P; });
    std::sort(out.above.begin(), out.above.end(),
              [](const Class& x, const Class& y) { return x.log2P > y.log2P; });
    return out;
}

// The bins' step for which the convolutions of `groups` groups and the tail make about
// `products` products: the histogram of k groups spans at most k times a group's span, and
// little more than a few dozen deviations once it is trimmed.
double stepFor(const Part& group, const Part& tail, int groups, double theta, double products) {
    const double span = group.highest - group.lowest;
    const double deviation = group.deviation(theta);
    const auto spanOf = [&](double k) {
        return std::min(k * span, 24 * deviation * std::sqrt(k) + span);
    };
    const auto cost = [&](double step) {
        double work = 0, result = tail.highest - tail.lowest, copies = 1;
        for (int m = groups; m > 0; m >>= 1) {
            const double base = spanOf(copies);
            if (m & 1) {
                work += (result / step + 1) * (base / step + 1);
                result += base;
            }
            if (m > 1) {
                work += (base / step + 1) * (base / step + 1);
                copies *= 2;
            }
        }
        // And the bounds' sorting and logarithms.
        return work + 400 * (result / step + 1);
    };
    double low = 1e-6, high = 1e3;
    for (int i = 0; i < 60; ++i) {
        const double mid = std::sqrt(low * high);
        (cost(mid) > products ? low : high) = mid;
    }
    return high;
}

}  // namespace

Combined combine(const Part& group, const Part& tail, int groups, double theta, double products,
                 double unheld) {
    const double step = stepFor(group, tail, groups, theta, products);
    Histogram result = histogramOf(tail, step, theta);
    if (groups > 0) {
        Histogram base = histogramOf(group, step, theta);
        for (int m = groups; m > 0; m >>= 1) {
            if (m & 1)
                result = product(result, base, step, theta);
            if (m > 1)
                base = product(base, base, step, theta);
        }
    }
    const Bounds bounds = boundsOf(result, step, theta);
    // The tiny masses that a double cannot hold count as dropped too.
    const double dropped = result.dropped + unheld + 1e-280;
    Combined out{figuresOf(bounds.below, Rounding::Down, dropped),
                 figuresOf(bounds.above, Rounding::Up)};
    if (theta == 0.5) {
        out.high.log2Expected =
            log2Add(out.high.log2Expected, 1 + result.log2Roots + result.log2DroppedRoots);
    } else {
        // The flattened classes left out bins that hold more than the dropped mass can tell.
        out.high.log2Expected = kInfinity;
    }
    if (theta == 1 && result.dropped > 0) {
        // Kept classes weigh at most what the passwords do, but below the tenth without the
        // dropped mass there is no upper bound.
        double kept = 0;
        for (const Class& c : bounds.above)
            kept += std::exp2(c.log2P + c.log2Count);
        if (kept < kTenth)
            out.high.log2Tenth = kInfinity;
    }
    return out;
}

}  // namespace orvik::generation::guessing
