/*
 * Finds the number at a text's start by a hand-written scan, then converts just that span with
 * from_chars, handling the sign itself.
 */
#include "common/LeadingNumber.h"

#include <charconv>
#include <string>

namespace {

// The length of the number at the start of s, 0 when it begins with none.
std::size_t NumberLength(const std::string &s)
{
    std::size_t end = 0;
    auto digitsAt = [&s](std::size_t i) {
        std::size_t n = 0;
        while (i + n < s.size() && s[i + n] >= '0' && s[i + n] <= '9')
            ++n;
        return n;
    };
    if (end < s.size() && (s[end] == '+' || s[end] == '-'))
        ++end;
    const std::size_t whole = digitsAt(end);
    end += whole;
    std::size_t fraction = 0;
    // "-12.5e3x" gives a sign, two whole digits, a point with one fraction digit and a one-digit
    // exponent, so the length is 7. A trailing point as in "3." is included, while a lone "."
    // gives 0.
    if (end < s.size() && s[end] == '.') {
        fraction = digitsAt(end + 1);
        if (whole + fraction > 0)
            end += 1 + fraction;
    }
    if (whole + fraction == 0)
        return 0;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t at = end + 1;
        if (at < s.size() && (s[at] == '+' || s[at] == '-'))
            ++at;
        const std::size_t exponent = digitsAt(at);
        // An 'e' with no digits after it, as in "1e", is left out of the number.
        if (exponent > 0)
            end = at + exponent;
    }
    return end;
}

} // namespace

double LeadingNumber(const QString &text)
{
    const std::string s = text.toStdString();
    const std::size_t end = NumberLength(s);
    if (end == 0)
        return 0.0;
    // from_chars ignores the user's locale and takes no leading '+'.
    const bool negative = s[0] == '-';
    const std::size_t start = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    double value = 0.0;
    // Only the unsigned span is parsed; when from_chars fails or is out of range, value stays 0.
    std::from_chars(s.data() + start, s.data() + end, value);
    return negative ? -value : value;
}

bool IsNumber(const QString &text)
{
    const std::string s = text.trimmed().toStdString();
    // The scan must use up the whole trimmed text, so "1e" is rejected because its length is 1,
    // not 2.
    return !s.empty() && NumberLength(s) == s.size();
}
