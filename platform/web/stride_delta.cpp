#include "web/stride_delta.h"

namespace platform::web {

std::string StrideDifferences(std::string_view bytes, std::size_t stride) {
  std::string out(bytes);
  for (std::size_t i = stride; i < bytes.size(); ++i)
    out[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) - static_cast<unsigned char>(bytes[i - stride]));
  return out;
}

std::string StrideSums(std::string_view differences, std::size_t stride) {
  std::string out(differences);
  for (std::size_t i = stride; i < out.size(); ++i)
    out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) + static_cast<unsigned char>(out[i - stride]));
  return out;
}

}  // namespace platform::web
