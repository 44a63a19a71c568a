// XMODEM framing: block layout, CRC-16 and checksum.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexalb {

inline constexpr char kSoh = 0x01;
inline constexpr char kStx = 0x02;
inline constexpr char kEot = 0x04;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;
inline constexpr char kCan = 0x18;
inline constexpr char kCrcRequest = 'C';
inline constexpr char kPadding = 0x1A;

// CRC-16/XMODEM (polynomial 0x1021, initial 0).
[[nodiscard]] std::uint16_t XmodemCrc(std::string_view bytes);

// One block: SOH (128 bytes) or STX (1024 bytes), the block number and its
// complement, the data padded with 0x1A, then the CRC (high byte first) or
// the one-byte sum.
[[nodiscard]] std::string XmodemBlock(std::uint8_t number, std::string_view data,
                                      std::size_t block_size, bool crc);

}  // namespace vexalb
