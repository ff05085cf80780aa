// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/guesses.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/rounding.h"
#include "generation/builders/step_model.h"

// The figures come from classes of passwords of one probability each, likeliest first, with S_j
// passwords before class j. Summing i * p over a class of c passwords after S gives
//     G = sum over j of p_j * c_j * (S_j + (c_j + 1) / 2),
// and G10 ends in the class where the masses c_j * p_j first reach 0.1. All in log2: 999
// symbols give counts near 2^6400, far beyond a double.
//
// The same sum is a lower bound for "classes" with fractional counts, which the neighbourhood
// bounds use. Let F(k) be the mass of the k likeliest passwords; G = sum over k >= 0 of
// (1 - F(k)). Classes sorted by p, whose masses sum to the whole mass less some dropped mass
// e, with e + F_c(k) >= F(k) for every k (F_c being their cumulative mass, piecewise linear and
// concave in k), give 1 - F(k) >= 1 - e - F_c(k) = g(k), g convex and decreasing down to 0. For a
// convex g the trapezoid over [k, k + 1] is at least its integral, so the sum of g(k) over
// k >= 0 is at least the integral of g over [0, inf) plus g(0) / 2. That integral plus
// (1 - e) / 2 is exactly the sum above, so G is at least it; and G10 is at least the least whole
// k with e + F_c(k) >= 0.1, since F(k) < 0.1 below it.
namespace orvik::generation {
using base::Natural;

namespace {

constexpr double kTenth = 0.1;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A double rounds by 2^-53 at each step; over the sums here, of figures up to some thousands of
// bits, that stays far below this, which is taken off every bound so that rounding cannot lift it
// past the truth.
constexpr double kRounding = 1e-9;
// Two bounds that meet within this make an exact figure.
constexpr double kExact = 0.01;
// Whole counts below this are exact in a double.
constexpr double kWhole = base::kTwoTo52;

double log2Add(double a, double b) {
    if (a < b)
        std::swap(a, b);
    if (b == -kInfinity)
        return a;
    return a + std::log1p(std::exp2(b - a)) / std::numbers::ln2;
}

// Passwords of one probability, 2^log2P each, 2^log2Count of them.
struct Class {
    double log2P;
    double log2Count;
};

enum class Rounding { Down, Up };

// The least whole k >= x, moved by rounding's reach toward `rounding`.
double wholeAbove(double x, Rounding rounding) {
    const double slack = kRounding * std::max(1.0, x);
    return std::max(1.0, std::ceil(rounding == Rounding::Down ? x - slack : x + slack));
}

struct Log2Guesses {
    double log2Expected = 0;
    double log2Tenth = 0;
};

// G and G10 of classes, likeliest first, of whole counts or (with Rounding::Down) the bounds
// above; `dropped` is the mass the classes leave out.
Log2Guesses figuresOf(std::span<const Class> classes, Rounding rounding, double dropped = 0) {
    const double target = kTenth - dropped;
    double log2Before = -kInfinity;  // log2 S
    double log2G = -kInfinity;
    double mass = 0;
    std::optional<double> log2Tenth;
    for (const Class& c : classes) {
        if (c.log2Count == -kInfinity)
            continue;
        const double log2Mass = c.log2P + c.log2Count;
        const double log2Half = log2Add(c.log2Count, 0) - 1;  // (c + 1) / 2
        log2G = log2Add(log2G, log2Mass + log2Add(log2Before, log2Half));
        if (!log2Tenth) {
            const double m = std::exp2(log2Mass);
            if (mass + m >= target) {
                // The crossing lies r / p into the class, S + r / p passwords in.
                const double log2Into = std::log2(std::max(target - mass, 0.0)) - c.log2P;
                const double log2At = log2Add(log2Before, log2Into);
                log2Tenth = log2At < std::log2(kWhole)
                                ? std::log2(wholeAbove(std::exp2(log2At), rounding))
                                : log2At;
            }
            mass += m;
        }
        log2Before = log2Add(log2Before, c.log2Count);
    }
    // Short of the tenth only by rounding: then every password is needed.
    return {std::max(log2G, 0.0), std::max(log2Tenth.value_or(log2Before), 0.0)};
}

// ---- The neighbourhood: one group's classes ----------------------------------------------

// Given its anchor a group's steps are independent and alike, so a string's probability,
//     sum over anchors a of w_a * product over its symbols s of q_a(s),
// depends only on which symbols it holds how often: each multiset of symbols that some anchor's
// steps can all give is one class, of size! / (product of the multiplicities!) strings. Strings
// that several anchors make are summed in it, as they must be.
struct Distribution {
    std::vector<double> probabilities;
    std::vector<double> counts;
};

// One part's symbols as the step model gives them, from every anchor.
class Steps {
  public:
    Steps(const StepModel& model, bool cased, bool tail) {
        std::array<int, 256> index;
        index.fill(-1);
        for (int cell = 0; cell < kGridCells; ++cell) {
            const std::span<const char> steps =
                tail ? std::span<const char>(model.tailSteps(cell)) : model.groupSteps(cell, cased);
            const double value = 1.0 / static_cast<double>(steps.size());
            weights_[static_cast<std::size_t>(cell)] =
                StepModel::anchorWeight(cell) / static_cast<double>(CompactChoices::kAnchorValues);
            for (const char step : steps) {
                int& at = index[static_cast<unsigned char>(step)];
                if (at < 0) {
                    at = symbols_++;
                    with_.push_back(0);
                    q_.emplace_back();
                }
                double& q = q_[static_cast<std::size_t>(at)][static_cast<std::size_t>(cell)];
                if (q == 0) {
                    with_[static_cast<std::size_t>(at)] |= std::uint64_t{1} << cell;
                    gives_[static_cast<std::size_t>(cell)] |= Symbols{1} << at;
                    ++support_[static_cast<std::size_t>(cell)];
                }
                q += value;
            }
        }
    }

    // The classes of strings of `size` symbols, or nothing when that takes more than `allowance`
    // multisets of up to `size` symbols, one for each anchor that can make it, or a double could
    // not hold their weights.
    std::optional<Distribution> classes(int size, double allowance) {
        size_ = size;
        double work = 0, least = 1;
        for (int cell = 0; cell < kGridCells; ++cell) {
            const int k = support_[static_cast<std::size_t>(cell)];
            // The multisets of up to `size` among k symbols, which the walk visits: C(k + size,
            // size).
            work +=
                std::exp(std::lgamma(k + size + 1) - std::lgamma(size + 1) - std::lgamma(k + 1));
            for (const auto& q : q_) {
                if (q[static_cast<std::size_t>(cell)] > 0)
                    least = std::min(least, q[static_cast<std::size_t>(cell)]);
            }
        }
        if (work > allowance || size * std::log2(least) < -900)
            return std::nullopt;
        out_ = Distribution{};
        out_.probabilities.reserve(static_cast<std::size_t>(work) + 1);
        out_.counts.reserve(static_cast<std::size_t>(work) + 1);
        levels_.assign(static_cast<std::size_t>(size) + 1, {});
        levels_[0] = weights_;
        if (size == 0) {
            out_.probabilities.push_back(1);
            out_.counts.push_back(1);
        } else {
            visit(0, 0, (std::uint64_t{1} << kGridCells) - 1, 1, 0);
        }
        return std::move(out_);
    }

    // p_max bounded above, for any size: the likeliest string weighs sum over a of
    // w_a P_a(s) <= sum over a of w_a max P_a, and given its anchor a string is likeliest when
    // every step gives the anchor's likeliest symbol.
    double log2MostLikelyBound(int size) const {
        return log2OverAnchors(size, [](double most, double q) { return std::max(most, q); });
    }
    // The sum of sqrt(p) over the strings bounded below, for any size: sqrt is concave, so
    // sqrt(sum over a of w_a P_a(s)) >= sum over a of w_a sqrt(P_a(s)), and given its anchor the
    // steps are independent, so summed over s that is the anchor's own sum over one step, to
    // the power of the size.
    double log2RootSumBound(int size) const {
        return log2OverAnchors(size, [](double sum, double q) { return sum + std::sqrt(q); });
    }
    // The number of strings bounded above: those of the symbols any anchor gives. In log2.
    double log2StringsBound(int size) const { return size * std::log2(symbols_); }

  private:
    // log2 of the sum over anchors a of w_a x_a^size, x_a folded from the anchor's symbols'
    // probabilities by `fold`; in logarithms, since x_a^999 leaves a double's range.
    template <typename Fold>
    double log2OverAnchors(int size, const Fold& fold) const {
        double sum = -kInfinity;
        for (std::size_t cell = 0; cell < weights_.size(); ++cell) {
            double x = 0;
            for (const auto& q : q_) {
                if (q[cell] > 0)
                    x = fold(x, q[cell]);
            }
            sum = log2Add(sum, std::log2(weights_[cell]) + size * std::log2(x));
        }
        return sum;
    }

    // The multisets that go on from one of `depth` symbols, the last `last` (held `run` times),
    // which the anchors of `mask` can all make, with `strings` orderings so far.
    void visit(int depth, int last, std::uint64_t mask, double strings, int run) {
        const auto& products = levels_[static_cast<std::size_t>(depth)];
        // Only the symbols some anchor of the mask gives, from the last one on.
        Symbols next = 0;
        for (std::uint64_t m = mask; m != 0; m &= m - 1)
            next |= gives_[static_cast<std::size_t>(std::countr_zero(m))];
        next &= ~((Symbols{1} << last) - 1);
        for (; next != 0; next &= next - 1) {
            const int s = lowest(next);
            const std::uint64_t anchors = mask & with_[static_cast<std::size_t>(s)];
            const int held = s == last && depth > 0 ? run + 1 : 1;
            const double count = strings * (depth + 1) / held;
            const auto& q = q_[static_cast<std::size_t>(s)];
            if (depth + 1 == size_) {
                double p = 0;
                for (std::uint64_t m = anchors; m != 0; m &= m - 1) {
                    const auto a = static_cast<std::size_t>(std::countr_zero(m));
                    p += products[a] * q[a];
                }
                out_.probabilities.push_back(p);
                out_.counts.push_back(count);
                continue;
            }
            auto& deeper = levels_[static_cast<std::size_t>(depth) + 1];
            for (std::uint64_t m = anchors; m != 0; m &= m - 1) {
                const auto a = static_cast<std::size_t>(std::countr_zero(m));
                deeper[a] = products[a] * q[a];
            }
            visit(depth + 1, s, anchors, count, held);
        }
    }

    // A set of symbols, a bit each: a part never has more than 128.
    __extension__ using Symbols = unsigned __int128;
    static int lowest(Symbols set) {
        const auto low = static_cast<std::uint64_t>(set);
        return low != 0 ? std::countr_zero(low)
                        : 64 + std::countr_zero(static_cast<std::uint64_t>(set >> 64));
    }

    std::array<Symbols, kGridCells> gives_{};  // the symbols each anchor gives
    int symbols_ = 0;
    std::array<double, kGridCells> weights_{};
    std::array<int, kGridCells> support_{};
    std::vector<std::uint64_t> with_;                // the anchors that give a symbol
    std::vector<std::array<double, kGridCells>> q_;  // [symbol][anchor]: its probability
    int size_ = 0;
    std::vector<std::array<double, kGridCells>> levels_;  // [depth][anchor]: products
    Distribution out_;
};

// One group's or the tail's classes with what the histograms need of them.
struct Part {
    Distribution d;
    std::vector<double> t;  // T = -log2 p of each class
    double lowest = 0, highest = 0;

    // The spread of T under weights count * 2^(-theta T), which sets how wide the sum's
    // histogram gets.
    double deviation(double theta) const {
        double total = 0, sum = 0, squares = 0;
        for (std::size_t j = 0; j < t.size(); ++j) {
            const double w = d.counts[j] * std::exp2(-theta * (t[j] - lowest));
            total += w;
            sum += w * (t[j] - lowest);
            squares += w * (t[j] - lowest) * (t[j] - lowest);
        }
        const double mean = sum / total;
        return std::sqrt(std::max(0.0, squares / total - mean * mean));
    }
    double log2MostLikely() const { return -lowest; }
    double log2RootSum() const {
        double sum = 0;
        for (std::size_t j = 0; j < t.size(); ++j)
            sum += d.counts[j] * std::sqrt(d.probabilities[j]);
        return std::log2(sum);
    }
    double log2Strings() const {
        double sum = 0;
        for (const double c : d.counts)
            sum += c;
        return std::log2(sum);
    }
};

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

// ---- Putting the groups together ---------------------------------------------------------

// A password is independent groups and a tail, so -log2 of its probability, T, is the sum of
// theirs, and its distribution is a convolution. It is kept as a histogram over T: bin s holds
// the passwords whose T lies within [t_s, t_s + width], t_s = origin + s * step, with their exact
// number N_s and mass M_s (both multiply exactly under the convolution; the bins' T only add,
// so the width of a product is the sum of the widths). The doubles hold N_s * 2^-(theta t_s)
// over 2^countScale and M_s * 2^((1 - theta) t_s) over 2^massScale: so tilted, both follow the
// same convolution
// and stay within a double's range near the part of the distribution a figure needs (theta 1/2
// for G, 1 for G10). Bins at either end below 2^-100 of the largest are dropped: for G that
// only lowers the bound (it rises with every count and mass); for G10 their mass is counted in
// `dropped` (above).
struct Histogram {
    double origin = 0, width = 0, countScale = 0, massScale = 0, dropped = 0;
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
    std::size_t first = 0, end = h.count.size();
    while (first < end && negligible(first))
        h.dropped += lost(first++);
    while (end > first && negligible(end - 1))
        h.dropped += lost(--end);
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

// G and G10 of `groups` groups and a tail, lower bounds, and whether they are within kExact.
struct Combined {
    Log2Guesses figures;
    bool exact;
};

Combined combine(const Part& group, const Part& tail, int groups, double theta, double products) {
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
    const double dropped = result.dropped + 1e-280;
    const Log2Guesses low = figuresOf(bounds.below, Rounding::Down, dropped);
    const Log2Guesses high = figuresOf(bounds.above, Rounding::Up);
    const bool some = !bounds.below.empty() && !bounds.above.empty();
    const bool exactG = some && high.log2Expected - low.log2Expected <= kExact;
    const bool exactTenth = some && high.log2Tenth - low.log2Tenth <= kExact;
    return {low, theta == 1 ? exactTenth : exactG};
}

}  // namespace

Guesses charsetGuesses(std::int16_t length, const CharsetOptions& options) {
    // Of 2n - 1 equal parts each symbol takes two, the last one: a password holding the last
    // symbol k times has probability 2^(L - k) / (2n - 1)^L, and C(L, k) (n - 1)^(L - k) of them
    // do.
    const int n = static_cast<int>(symbolSet(options).size());
    const int l = std::max<int>(length, 0);
    const double log2Parts = std::log2(2.0 * n - 1);
    std::vector<Class> classes;
    for (int k = 0; k <= l; ++k) {
        const double log2Choose =
            (std::lgamma(l + 1.0) - std::lgamma(k + 1.0) - std::lgamma(l - k + 1.0)) /
            std::numbers::ln2;
        classes.push_back({(l - k) - l * log2Parts, log2Choose + (l - k) * std::log2(n - 1.0)});
    }
    const Log2Guesses f = figuresOf(classes, Rounding::Down);
    return {l * (log2Parts - 1), f.log2Expected, f.log2Tenth, true};
}

Guesses evenGuesses(const Natural& count) {
    const double log2N = count.log2();
    const Class all[] = {{-log2N, log2N}};
    const Log2Guesses f = figuresOf(all, Rounding::Down);
    return {log2N, f.log2Expected, f.log2Tenth, true};
}

Guesses neighbourhoodGuesses(const KeyGrid& grid, const NeighbourhoodSettings& settings, bool upper,
                             double entropy, const GuessWork& work) {
    return neighbourhoodGuesses(StepModel(grid, settings.radius), settings, upper, entropy, work);
}

Guesses neighbourhoodGuesses(const StepModel& model, const NeighbourhoodSettings& settings,
                             bool upper, double entropy, const GuessWork& work) {
    const int length = std::max<int>(settings.length, 0);
    const int size = settings.group;
    const int groups = size == 0 ? 0 : length / size;
    const int tailSize = length - groups * size;
    Steps groupSteps(model, upper, false), tailSteps(model, false, true);

    std::optional<Part> group, tail;
    if (auto d = groups > 0 ? groupSteps.classes(size, work.enumeration) : Distribution{{1}, {1}})
        group = partOf(*std::move(d));
    if (auto d = tailSteps.classes(tailSize, work.enumeration))
        tail = partOf(*std::move(d));

    // Each part's likeliest string, sum of sqrt(p) and number of strings, exact where it was
    // enumerated and bounded on the safe side where not.
    const double log2Most =
        groups * (group ? group->log2MostLikely() : groupSteps.log2MostLikelyBound(size)) +
        (tail ? tail->log2MostLikely() : tailSteps.log2MostLikelyBound(tailSize));
    const double log2Roots =
        groups * (group ? group->log2RootSum() : groupSteps.log2RootSumBound(size)) +
        (tail ? tail->log2RootSum() : tailSteps.log2RootSumBound(tailSize));
    const double log2Strings =
        groups * (group ? group->log2Strings() : groupSteps.log2StringsBound(size)) +
        (tail ? tail->log2Strings() : tailSteps.log2StringsBound(tailSize));

    // Bounds that need no histogram. G10 >= 0.1 / p_max, the top k weighing at most k p_max.
    // G >= 1 / (2 p_max) + 1 / 2, from 1 - F(k) >= 1 - k p_max summed as above. Arikan's
    // G >= (sum of sqrt(p))^2 / (1 + ln n) over n passwords ("An inequality on guessing",
    // IEEE Trans. IT 1996): with r(x) the rank of x, the sum of 1 / r(x) is at most
    // 1 + 1/2 + ... + 1/n <= 1 + ln n, and by Cauchy-Schwarz (sum of sqrt(p r) sqrt(1 / r))^2
    // <= (sum of p r) (sum of 1 / r); over independent parts the sum of sqrt(p) is the product
    // of theirs. And Massey's G >= 2^(H - 2) + 1 for an entropy H >= 2 ("Guessing and
    // entropy", ISIT 1994), with the entropy's lower bound.
    const double log2TenthAtMost = std::log2(kTenth) - log2Most;
    Log2Guesses f;
    f.log2Tenth = log2TenthAtMost < std::log2(kWhole)
                      ? std::log2(wholeAbove(std::exp2(log2TenthAtMost), Rounding::Down))
                      : log2TenthAtMost;
    f.log2Expected = std::max({log2Add(-log2Most - 1, -1),
                               2 * log2Roots - std::log2(1 + log2Strings * std::numbers::ln2),
                               entropy >= 2 ? log2Add(entropy - 2, 0) : 0.0});
    bool exact = false;
    if (group && tail) {
        const Combined expected = combine(*group, *tail, groups, 0.5, work.products);
        const Combined tenth = combine(*group, *tail, groups, 1, work.products);
        f.log2Expected = std::max(f.log2Expected, expected.figures.log2Expected);
        f.log2Tenth = std::max(f.log2Tenth, tenth.figures.log2Tenth);
        exact = expected.exact && tenth.exact;
    }
    // Every k below G10 leaves more than 0.9 of the mass: G >= 0.9 G10.
    f.log2Expected = std::max(f.log2Expected, f.log2Tenth + std::log2(1 - kTenth));
    return {-log2Most, std::max(f.log2Expected, 0.0) - kRounding,
            std::max(f.log2Tenth, 0.0) - kRounding, exact};
}

}  // namespace orvik::generation
