// UTF-8 to Shift_JIS through the C library, so that expected messages are
// written as readable text and converted independently of the code.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace vokri::testing {

inline std::string to_sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no SHIFT_JIS iconv");
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t src_left = in.size();
  size_t dst_left = out.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) throw std::runtime_error("not convertible: " + utf8);
  out.resize(out.size() - dst_left);
  return out;
}

}  // namespace vokri::testing
