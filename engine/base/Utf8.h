#pragma once
// UTF-8 text as code points. Text comes from files and callers the engine does not control, so an
// ill-formed sequence (a stray byte, a truncated, overlong or surrogate form, a value past U+10FFFF) is
// dropped rather than trusted; the well-formed code points around it are kept.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The code points of text, without its ill-formed sequences; *dropped (when given) counts them.
std::u32string decodeUtf8(std::string_view text, std::size_t* dropped = nullptr);

} // namespace engine
