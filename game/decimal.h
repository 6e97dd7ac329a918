// Reading back the decimal numbers the game writes into its stored entries,
// strictly: what a stored value may hold is exactly what was written.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vuvoza {

// The number text is in decimal: 1 to maxDigits digits (maxDigits at most 9),
// no sign, no blank, and no leading zero, unless fixedWidth, which asks for
// exactly maxDigits digits and allows them (the "07" of a date).
inline std::optional<int> ParseDecimal(std::string_view text, std::size_t maxDigits,
                                       bool fixedWidth = false) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    if (fixedWidth ? text.size() != maxDigits : text.size() > 1 && text.front() == '0')
        return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

}  // namespace vuvoza
