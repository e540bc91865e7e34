#include <iconv.h>

#include "machine/host/monitor.h"

namespace vokri {

std::optional<std::string> convert_to_utf8(const char* charset, std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(bytes.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; it doesn't write here
  size_t in_left = bytes.size();
  char* put = out.data();
  size_t out_left = out.size();
  size_t result = iconv(cd, &in, &in_left, &put, &out_left);
  // A sequence cut short at the end counts as broken too.
  if (result != static_cast<size_t>(-1) && in_left == 0)
    result = iconv(cd, nullptr, nullptr, &put, &out_left);
  iconv_close(cd);
  if (result == static_cast<size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace vokri
