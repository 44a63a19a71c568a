#include "libs/vexalb32/xmodem.h"

namespace vexalb {

std::uint16_t XmodemCrc(std::string_view bytes) {
  std::uint16_t crc = 0;
  for (const char byte : bytes) {
    crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(byte) << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<std::uint16_t>(crc << 1);
    }
  }
  return crc;
}

std::string XmodemBlock(std::uint8_t number, std::string_view data, std::size_t block_size,
                        bool crc) {
  std::string payload(data.substr(0, block_size));
  payload.resize(block_size, kPadding);
  std::string block;
  block.reserve(block_size + 5);
  block.push_back(block_size == 1024 ? kStx : kSoh);
  block.push_back(static_cast<char>(number));
  block.push_back(static_cast<char>(0xFF - number));
  block += payload;
  if (crc) {
    const std::uint16_t sum = XmodemCrc(payload);
    block.push_back(static_cast<char>(sum >> 8));
    block.push_back(static_cast<char>(sum & 0xFF));
  } else {
    unsigned sum = 0;
    for (const char byte : payload) sum += static_cast<unsigned char>(byte);
    block.push_back(static_cast<char>(sum & 0xFF));
  }
  return block;
}

}  // namespace vexalb
