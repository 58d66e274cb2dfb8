#include "Exact.h"

namespace sorvana::model {

namespace {

// The model's numbers never wrap around: a sum or product beyond 128 bits is a fault of
// the model, said as one, not a wrong expected value.
Int times(Int a, Int b)
{
    Int r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("the model's exact arithmetic ran out of 128 bits");
    return r;
}

Int plus(Int a, Int b)
{
    Int r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw std::overflow_error("the model's exact arithmetic ran out of 128 bits");
    return r;
}

Int gcd(Int a, Int b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        const Int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

Int power10(int places)
{
    Int p = 1;
    for (int i = 0; i < places; ++i)
        p *= 10;
    return p;
}

std::string digitsOf(Int v)
{
    if (v == 0)
        return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), char('0' + int(v % 10)));
        v /= 10;
    }
    return s;
}

// `v` in units of 10^-places, rounded half away from zero; the whole part and the fraction
// are scaled apart, so a large value with a long fraction stays within 128 bits.
Int roundedUnits(const Q& v, int places)
{
    const Int scale = power10(places);
    const Int d = v.den();
    const Int magnitude = v.num() < 0 ? -v.num() : v.num();
    const Int scaledRest = times(magnitude % d, scale);
    const Int remainder = scaledRest % d;
    const Int units = plus(times(magnitude / d, scale), scaledRest / d + (remainder >= d - remainder ? 1 : 0));
    return v.num() < 0 ? -units : units;
}

QString unitsText(Int units, int places, char point)
{
    const bool negative = units < 0;
    std::string digits = digitsOf(negative ? -units : units);
    if (static_cast<int>(digits.size()) <= places)
        digits.insert(0, static_cast<size_t>(places + 1 - static_cast<int>(digits.size())), '0');
    std::string out = digits.substr(0, digits.size() - static_cast<size_t>(places));
    if (places > 0)
        out += point + digits.substr(digits.size() - static_cast<size_t>(places));
    if (negative && units != 0)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

}  // namespace

Q Q::ratio(Int n, Int d)
{
    if (d == 0)
        throw std::domain_error("division by zero in the model");
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const Int g = gcd(n, d);
    Q q;
    q.n_ = g > 1 ? n / g : n;
    q.d_ = g > 1 ? d / g : d;
    return q;
}

Q Q::decimal(const std::string& text)
{
    Int n = 0;
    Int d = 1;
    bool negative = false;
    bool fraction = false;
    for (char c : text) {
        if (c == '-') {
            negative = true;
        } else if (c == ',' || c == '.') {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            if (fraction)
                d *= 10;
        }
    }
    return ratio(negative ? -n : n, d);
}

Q Q::scaled(long long units, int places) { return ratio(units, power10(places)); }


Q operator+(const Q& a, const Q& b)
{
    // Over the least common denominator: readings of different table segments and factors
    // would otherwise multiply their denominators beyond 128 bits.
    const Int g = gcd(a.d_, b.d_);
    const Int da = a.d_ / g;
    return Q::ratio(plus(times(a.n_, b.d_ / g), times(b.n_, da)), times(da, b.d_));
}
Q operator-(const Q& a, const Q& b) { return a + -b; }
Q operator*(const Q& a, const Q& b)
{
    // Crosswise first, so the products stay small.
    const Int g1 = gcd(a.n_, b.d_);
    const Int g2 = gcd(b.n_, a.d_);
    const Int n1 = g1 > 1 ? a.n_ / g1 : a.n_;
    const Int d2 = g1 > 1 ? b.d_ / g1 : b.d_;
    const Int n2 = g2 > 1 ? b.n_ / g2 : b.n_;
    const Int d1 = g2 > 1 ? a.d_ / g2 : a.d_;
    return Q::ratio(times(n1, n2), times(d1, d2));
}
Q operator/(const Q& a, const Q& b) { return a * Q::ratio(b.d_, b.n_); }
namespace {

// an/ad < bn/bd for positive denominators, exactly: crosswise while the products fit, else
// by whole parts and then the reciprocals of the remainders (a continued fraction), which
// never grow.
bool less(Int an, Int ad, Int bn, Int bd)
{
    Int left = 0, right = 0;
    if (!__builtin_mul_overflow(an, bd, &left) && !__builtin_mul_overflow(bn, ad, &right))
        return left < right;
    const auto floorOf = [](Int n, Int d) { return n / d - ((n % d != 0 && n < 0) ? 1 : 0); };
    const Int qa = floorOf(an, ad);
    const Int qb = floorOf(bn, bd);
    if (qa != qb)
        return qa < qb;
    const Int ra = an - qa * ad;
    const Int rb = bn - qb * bd;
    if (ra == 0 || rb == 0)
        return ra == 0 && rb != 0;
    return less(bd, rb, ad, ra);
}

}  // namespace

bool operator<(const Q& a, const Q& b) { return less(a.n_, a.d_, b.n_, b.d_); }

Int Q::floor() const
{
    const Int q = n_ / d_;
    return (n_ % d_ != 0 && n_ < 0) ? q - 1 : q;
}

Q rounded(const Q& v, int places) { return Q::ratio(roundedUnits(v, places), power10(places)); }

QString fixedText(const Q& v, int places) { return unitsText(roundedUnits(v, places), places, ','); }

Shown shownText(const Q& v, int places)
{
    Shown s{fixedText(v, places), {}};
    // The rounding boundaries around v lie at (k + 1/2) digits.
    const Q digit = Q::ratio(1, power10(places));
    const Q halfDigits = v / digit - Q::ratio(1, 2);
    const Q below = (Q(static_cast<long long>(halfDigits.floor())) + Q::ratio(1, 2)) * digit;
    const Q tolerance = digit * Q::ratio(1, 1000000000);
    for (const Q& boundary : {below, below + digit}) {
        if ((v - boundary).abs() > tolerance)
            continue;
        const QString under = fixedText(boundary - tolerance * Q(2), places);
        const QString over = fixedText(boundary + tolerance * Q(2), places);
        s.alternative = s.text == under ? over : under;
    }
    return s;
}

bool near(const Q& a, const Q& b, const Q& unit) { return (a - b).abs() <= unit * Q::ratio(1, 1000000000); }

std::string pointText(const Q& v, int places) { return unitsText(roundedUnits(v, places), places, '.').toStdString(); }

}  // namespace sorvana::model
