#include "console/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace veldran {
namespace {

constexpr int kWorkingDigits = 16;
constexpr int kSignificantForRounding = kWorkingDigits + 1;  // digits found exactly
constexpr int kShownDigits = 7;
constexpr int kFixedLimit = 7;  // most digits the plain form may need on either side of the point

// A non-negative integer wide enough for the scaled significands below (under 170 bits).
// Fixed size, so formatting a number allocates nothing.
class BigInt {
public:
    explicit BigInt(std::uint32_t value) : limbs_{value} {}

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void multiplyByPowerOfFive(int exponent) {
        constexpr std::uint32_t kFivePow13 = 1220703125;
        for (; exponent >= 13; exponent -= 13)
            multiply(kFivePow13);
        std::uint32_t rest = 1;
        while (exponent-- > 0)
            rest *= 5;
        multiply(rest);
    }

    // Floor division, so repeated divisions give the floor of the whole quotient.
    void divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t part = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(part / divisor);
            remainder = part % divisor;
        }
        trim();
    }

    void divideByPowerOfFive(int exponent) {
        constexpr std::uint32_t kFivePow13 = 1220703125;
        for (; exponent >= 13; exponent -= 13)
            divide(kFivePow13);
        std::uint32_t rest = 1;
        while (exponent-- > 0)
            rest *= 5;
        divide(rest);
    }

    void shiftLeft(int bits) {
        for (; bits >= 31; bits -= 31)
            multiply(std::uint32_t{1} << 31);
        if (bits > 0) multiply(std::uint32_t{1} << bits);
    }

    // Floor of the value divided by 2^bits.
    void shiftRight(int bits) {
        const int whole = bits / 32;
        const int part = bits % 32;
        if (whole >= size_) {
            limbs_ = {};
            size_ = 1;
            return;
        }
        for (int i = 0; i + whole < size_; ++i) {
            const std::uint64_t high = i + whole + 1 < size_ ? limbs_[i + whole + 1] : 0;
            const std::uint64_t pair = (high << 32) | limbs_[i + whole];
            limbs_[i] = static_cast<std::uint32_t>(pair >> part);
        }
        size_ -= whole;
        trim();
    }

    // The value, which the caller knows to be below 2^64.
    std::uint64_t low64() const {
        return (size_ > 1 ? std::uint64_t{limbs_[1]} << 32 : 0) | limbs_[0];
    }

private:
    void trim() {
        while (size_ > 1 && limbs_[size_ - 1] == 0)
            --size_;
    }

    std::array<std::uint32_t, 8> limbs_{};
    int size_ = 1;
};

constexpr std::uint64_t kSeventeenDigits = 100000000000000000;  // 10^17

__extension__ using Wide = unsigned __int128;  // GCC and Clang, on 64-bit targets

// base^0 to base^(Count - 1).
template <std::uint64_t Base, std::size_t Count>
constexpr std::array<std::uint64_t, Count> powersOf() {
    std::array<std::uint64_t, Count> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
        power = p;
        p *= Base;
    }
    return powers;
}

// 5^0 to 5^27: a 24-bit significand times the largest stays below 2^88.
constexpr auto kPowersOfFive = powersOf<5, 28>();

// The first 17 digits of a positive finite float's exact decimal expansion, exactly: the float
// is significand × 2^q, so floor(value × 10^j) is an integer times powers of 2 and 5.
struct LeadingDigits {
    std::uint64_t digits;  // from 10^16 to 10^17 - 1
    int exponent;          // k: value = 0.d1d2... × 10^k
};

LeadingDigits leadingDigits(float magnitude) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
    const int biased = static_cast<int>(bits >> 23);
    const std::uint32_t significand = biased != 0 ? (bits & 0x7FFFFF) | 0x800000 : bits;
    const int q = biased != 0 ? biased - 150 : -149;
    // 2^binary <= value < 2^(binary + 1); floor(binary × log10 2) + 1 is k or k - 1.
    const int binary = 31 - std::countl_zero(significand) + q;
    int k = ((binary * 78913) >> 18) + 1;
    const int j = kSignificantForRounding - k;
    // From about 1e-10 to 1e17, where every float the program shows lies, the product fits
    // 128 bits: the same floor without the wide arithmetic.
    if (j >= 0 && j < static_cast<int>(kPowersOfFive.size())) {
        Wide scaled = static_cast<Wide>(significand) * kPowersOfFive[j];
        scaled = q + j >= 0 ? scaled << (q + j) : scaled >> -(q + j);
        auto digits = static_cast<std::uint64_t>(scaled);
        if (digits >= kSeventeenDigits) {
            digits /= 10;
            ++k;
        }
        return {digits, k};
    }
    BigInt scaled(significand);
    if (j >= 0) {
        scaled.multiplyByPowerOfFive(j);
        if (q + j >= 0) {
            scaled.shiftLeft(q + j);
        } else {
            scaled.shiftRight(-(q + j));
        }
    } else {
        scaled.shiftLeft(q + j);  // a value of 10^17 or more has q + j > 0
        scaled.divideByPowerOfFive(-j);
    }
    std::uint64_t digits = scaled.low64();
    if (digits >= kSeventeenDigits) {
        digits /= 10;
        ++k;
    }
    return {digits, k};
}

// The digit string D and exponent e: magnitude = D × 10^e.
struct DecimalDigits {
    std::uint64_t value = 0;  // D as an integer
    int count = 0;            // n
    int exponent = 0;         // e
};

// 10^0 to 10^19.
constexpr auto kPowersOfTen = powersOf<10, 20>();

int countDigits(std::uint64_t value) {
    int count = 1;
    while (count < static_cast<int>(kPowersOfTen.size()) && value >= kPowersOfTen[count])
        ++count;
    return count;
}

// The digits shown, rounded in two steps as the display always rounded: the exact 17 digits
// to 16 on the seventeenth, then those to 7 on the eighth (5 or more rounds up in magnitude),
// trailing zeros dropped. With at least 10^16 for the 17 digits, every division below is by a
// constant, which the compiler turns into a multiplication.
DecimalDigits shownDigits(float magnitude) {
    const LeadingDigits leading = leadingDigits(magnitude);
    std::uint64_t sixteen = leading.digits / 10;
    if (leading.digits % 10 >= 5) ++sixteen;  // may reach 10^16, seventeen digits
    int exponent = leading.exponent - kWorkingDigits;
    std::uint64_t shown = 1;
    if (sixteen == kPowersOfTen[kWorkingDigits]) {
        exponent += kWorkingDigits;
    } else {
        constexpr std::uint64_t kDropped = kPowersOfTen[kWorkingDigits - kShownDigits];
        shown = sixteen / kDropped;
        if (sixteen / (kDropped / 10) % 10 >= 5) ++shown;  // may reach 10^7, eight digits
        exponent += kWorkingDigits - kShownDigits;
    }
    while (shown % 10 == 0) {
        shown /= 10;
        ++exponent;
    }
    return {shown, countDigits(shown), exponent};
}

// The exponent as "E+07", "E-12": four characters.
char* writeExponent(char* at, int exponent) {
    *at++ = 'E';
    *at++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    *at++ = static_cast<char>('0' + magnitude / 10);
    *at++ = static_cast<char>('0' + magnitude % 10);
    return at;
}

char* writeNotation(char* at, const DecimalDigits& d) {
    const int n = d.count;  // at most kShownDigits; the room is for any 64-bit value
    char digits[kPowersOfTen.size()];
    std::uint64_t rest = d.value;
    for (int i = n - 1; i >= 0; --i, rest /= 10)
        digits[i] = static_cast<char>('0' + rest % 10);
    const int p = d.exponent + n;
    if (d.exponent < -kFixedLimit || p > kFixedLimit) {
        *at++ = digits[0];
        if (n > 1) {
            *at++ = '.';
            at = std::copy(digits + 1, digits + n, at);
        }
        return writeExponent(at, p - 1);
    }
    if (p <= 0) {
        *at++ = '.';
        at = std::fill_n(at, -p, '0');
        return std::copy(digits, digits + n, at);
    }
    if (p < n) {
        at = std::copy(digits, digits + p, at);
        *at++ = '.';
        return std::copy(digits + p, digits + n, at);
    }
    at = std::copy(digits, digits + n, at);
    return std::fill_n(at, d.exponent, '0');
}

}  // namespace

std::size_t formatNumberInto(char* text, float x) {
    const auto done = [&](const char* shown) {
        const std::size_t size = std::char_traits<char>::length(shown);
        std::copy(shown, shown + size, text);
        return size;
    };
    if (std::isnan(x)) return done(" NAN");
    if (std::isinf(x)) return done(x < 0 ? "-INF" : " INF");
    text[0] = x < 0 ? '-' : ' ';
    if (x == 0) {
        text[1] = '0';
        return 2;
    }
    return static_cast<std::size_t>(writeNotation(text + 1, shownDigits(std::fabs(x))) - text);
}

std::string formatNumber(float x) {
    char text[kFormattedNumberBytes];
    return std::string(text, formatNumberInto(text, x));
}

}  // namespace veldran
