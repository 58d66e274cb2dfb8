#pragma once
// Exact numbers for the model of the readout: fractions of 128-bit integers, and the
// texts the operator reads worked out from them with pencil-and-paper rules (round half
// away from zero at the shown decimals, a decimal comma). Where a value lies so close to a
// rounding boundary that a program computing in binary floating point may honestly land
// on either side, the text is "either of two".

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace sorvana::model {

__extension__ using Int = __int128;

class Q {
public:
    Q() = default;
    Q(long long whole) : n_(whole) {}  // NOLINT: a whole number is a fraction
    static Q ratio(Int n, Int d);
    // "12,345" or "-0,5": a decimal text with a comma or a point.
    static Q decimal(const std::string& text);
    // `units` of 10^-places: (1234, 3) is 1,234.
    static Q scaled(long long units, int places);

    Int num() const { return n_; }
    Int den() const { return d_; }
    double toDouble() const { return double(n_) / double(d_); }

    friend Q operator+(const Q& a, const Q& b);
    friend Q operator-(const Q& a, const Q& b);
    friend Q operator*(const Q& a, const Q& b);
    friend Q operator/(const Q& a, const Q& b);
    Q operator-() const { return ratio(-n_, d_); }
    Q& operator+=(const Q& b) { return *this = *this + b; }
    Q& operator-=(const Q& b) { return *this = *this - b; }
    friend bool operator==(const Q& a, const Q& b) { return a.n_ == b.n_ && a.d_ == b.d_; }
    friend bool operator<(const Q& a, const Q& b);
    friend bool operator>(const Q& a, const Q& b) { return b < a; }
    friend bool operator<=(const Q& a, const Q& b) { return !(b < a); }
    friend bool operator>=(const Q& a, const Q& b) { return !(a < b); }

    Q abs() const { return n_ < 0 ? -*this : *this; }
    // The largest whole number not above it.
    Int floor() const;

private:
    Int n_ = 0;
    Int d_ = 1;
};

// `v` to `places` decimals, halves away from zero.
Q rounded(const Q& v, int places);

// The text of `v` with `places` decimals, halves away from zero, a decimal comma, no
// sign on a zero ("-0,0004" shows as "0,000").
QString fixedText(const Q& v, int places);
// The texts a program computing in doubles may show for `v`: the exact one, and its
// neighbour when `v` lies within a billionth of a digit of a rounding boundary.
struct Shown {
    QString text;
    QString alternative;  // empty: only `text`
    bool matches(const QString& seen) const { return seen == text || (!alternative.isEmpty() && seen == alternative); }
};
Shown shownText(const Q& v, int places);

// Within a billionth of `unit` of each other.
bool near(const Q& a, const Q& b, const Q& unit);

// A plain decimal text of `v` with a point, for comparing with a JSON number.
std::string pointText(const Q& v, int places);

}  // namespace sorvana::model
