// Known inputs for the block tests, built from their definitions rather than by the
// modems' own transmitters: seeded noise and keyed carriers.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace synthetic {

constexpr double kPi = std::numbers::pi;

inline double fromDb(double db)
{
    return std::pow(10.0, db / 10.0);
}

// Complex white Gaussian noise of the given power per sample, the same on every run.
class Noise {
public:
    explicit Noise(double power, unsigned seed = 1) : sigma_(std::sqrt(power / 2.0)), random_(seed) {}
    std::complex<float> operator()()
    {
        const double re = normal_(random_), im = normal_(random_);
        return {float(sigma_ * re), float(sigma_ * im)};
    }

private:
    double sigma_;
    std::mt19937 random_;
    std::normal_distribution<double> normal_;
};

// A PSK31-style carrier at baseband: each symbol keyed with a raised-cosine pulse two
// symbols long, so a phase reversal fades the carrier through zero midway between the
// symbol centres. Symbol k is centred at start + k * period (in samples).
class ShapedPsk {
public:
    ShapedPsk(std::vector<std::complex<double>> symbols, double period, double start)
        : symbols_(std::move(symbols)), period_(period), start_(start)
    {
    }
    std::complex<double> at(double sample) const
    {
        const double u = (sample - start_) / period_;
        const auto k = long(std::floor(u));
        return symbol(k) * pulse(u - double(k)) + symbol(k + 1) * pulse(u - double(k + 1));
    }
    std::size_t symbols() const { return symbols_.size(); }

private:
    static double pulse(double u) { return std::abs(u) < 1.0 ? 0.5 * (1.0 + std::cos(kPi * u)) : 0.0; }
    std::complex<double> symbol(long k) const
    {
        return k >= 0 && std::size_t(k) < symbols_.size() ? symbols_[std::size_t(k)] : std::complex<double>();
    }
    std::vector<std::complex<double>> symbols_;
    double period_;
    double start_;
};

// Random constellation points: quarter turns for QPSK, half turns for BPSK.
inline std::vector<std::complex<double>> randomSymbols(std::size_t count, bool quadrature, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, quadrature ? 3 : 1);
    std::vector<std::complex<double>> symbols(count);
    for (auto &s : symbols)
        s = std::polar(1.0, pick(random) * (quadrature ? kPi / 2.0 : kPi));
    return symbols;
}

} // namespace synthetic
