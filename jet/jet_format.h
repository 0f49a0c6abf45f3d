#pragma once
// RC4, which Jet files use to mask their header region and, in encoded databases, every page.
// Masking and unmasking are the same operation. Shared by the reader and the writer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace velmora {

// The key of the header page's masked region.
inline constexpr std::uint8_t kJetHeaderKey[] = {0xC7, 0xDA, 0x39, 0x6B};

inline void Rc4(const std::uint8_t* key, std::size_t keyLength, std::uint8_t* data,
                std::size_t length) {
  std::array<std::uint8_t, 256> s;
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + key[i % keyLength]);
    std::swap(s[i], s[j]);
  }
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  for (std::size_t k = 0; k < length; ++k) {
    x = static_cast<std::uint8_t>(x + 1);
    y = static_cast<std::uint8_t>(y + s[x]);
    std::swap(s[x], s[y]);
    data[k] ^= s[static_cast<std::uint8_t>(s[x] + s[y])];
  }
}

}  // namespace velmora
