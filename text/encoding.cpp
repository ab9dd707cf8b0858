/*
 * Converts between CP932 and Unicode, using iconv for the CP932 side and hand-written code for
 * UTF-8 and UTF-32 bytes. Two process-wide converters, one per direction, each guard their iconv
 * handle with a mutex. Decoding converts as far as iconv gets, emits the substitute, skips the
 * rejected character and resumes. Encoding converts one code point at a time, so a single
 * unmappable character becomes the substitute without losing the rest.
 */
#include "text/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

#include "text/sjis.h"

namespace nax::text {
namespace {

// "CP932" is the Microsoft table: 0x5C is the backslash and 0x7E the tilde, and the NEC
// and IBM extensions are present. "SJIS" would map 0x5C to the yen sign.
constexpr const char* kCp932 = "CP932";
// Little-endian is fixed here because AppendUtf32 and EncodeUtf32Bytes assemble and split code
// points in that byte order.
constexpr const char* kUtf32 = "UTF-32LE";

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of `input` as possible; returns the bytes consumed. Stops at the
  // first sequence iconv rejects.
  size_t Convert(std::string_view input, std::string& output) {
    std::lock_guard lock(mutex_);
    // Resets the conversion state, since the shared handle may have stopped in the middle of an
    // input on an earlier call.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
      output.append(buffer, out - buffer);
      // E2BIG only means the 1024-byte buffer filled, so the loop keeps what was written and
      // continues; any other error, such as an invalid or incomplete sequence, stops the loop with
      // `in` left on the rejected bytes.
      if (result == static_cast<size_t>(-1) && errno != E2BIG) break;
    }
    return input.size() - inLeft;
  }

 private:
  iconv_t handle_;
  std::mutex mutex_;
};

Converter& Cp932ToUtf32Converter() {
  static Converter converter(kUtf32, kCp932);
  return converter;
}

Converter& Utf32ToCp932Converter() {
  static Converter converter(kCp932, kUtf32);
  return converter;
}

// Bytes skipped after a sequence iconv rejected at `pos`: a lead byte with a byte in the
// trail range after it is one (unassigned) character, anything else a single byte.
size_t RejectedLength(std::string_view cp932, size_t pos) {
  uint8_t lead = cp932[pos];
  // A lead byte in the last position has no trail byte, so only that byte is skipped.
  if (!IsLeadByte(lead) || pos + 1 >= cp932.size()) return 1;
  uint8_t trail = cp932[pos + 1];
  bool trailRange = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
  return trailRange ? 2 : 1;
}

void AppendUtf32(std::u32string& out, std::string_view utf32Bytes) {
  for (size_t i = 0; i + 4 <= utf32Bytes.size(); i += 4) {
    auto byte = [&](size_t k) { return char32_t(static_cast<uint8_t>(utf32Bytes[i + k])); };
    out.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | c >> 18);
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `pos`; malformed input gives kDecodeSubstitute for one byte.
char32_t DecodeUtf8(std::string_view utf8, size_t& pos) {
  uint8_t first = utf8[pos];
  size_t length = first < 0x80   ? 1
                  : first < 0xC2 ? 0
                  : first < 0xE0 ? 2
                  : first < 0xF0 ? 3
                  : first < 0xF5 ? 4
                                 : 0;
  if (length == 0 || pos + length > utf8.size()) {
    ++pos;
    return kDecodeSubstitute;
  }
  // For length 3, 0x7F >> 3 is 0x0F, which keeps the four payload bits of an 0xE0-0xEF first byte.
  char32_t c = length == 1 ? first : first & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    uint8_t next = utf8[pos + k];
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kDecodeSubstitute;
    }
    c = c << 6 | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (E0 80 80 would decode to 0, below 0x800), values past U+10FFFF and
  // surrogates; each of these consumes just one byte.
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kDecodeSubstitute;
  }
  pos += length;
  return c;
}

std::string EncodeUtf32Bytes(char32_t c) {
  std::string bytes(4, '\0');
  for (int k = 0; k < 4; ++k) bytes[k] = char(c >> (8 * k));
  return bytes;
}

}  // namespace

std::u32string Cp932ToUtf32(std::string_view cp932) {
  std::u32string out;
  out.reserve(cp932.size());
  size_t pos = 0;
  while (pos < cp932.size()) {
    std::string utf32Bytes;
    // Convert stops at the first rejected sequence, so each pass adds one run of good characters.
    pos += Cp932ToUtf32Converter().Convert(cp932.substr(pos), utf32Bytes);
    AppendUtf32(out, utf32Bytes);
    if (pos < cp932.size()) {
      out.push_back(kDecodeSubstitute);
      pos += RejectedLength(cp932, pos);
    }
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  for (char32_t c : Cp932ToUtf32(cp932)) AppendUtf8(out, c);
  return out;
}

std::string Utf32ToCp932(std::u32string_view utf32) {
  std::string out;
  out.reserve(utf32.size() * 2);
  for (char32_t c : utf32) {
    std::string encoded;
    // ASCII is copied directly, so 0x5C and 0x7E come out unchanged without a call to iconv.
    if (c < 0x80) {
      out += char(c);
    } else if (Utf32ToCp932Converter().Convert(EncodeUtf32Bytes(c), encoded) == 4) {
      out += encoded;
    } else {
      out += kEncodeSubstitute;
    }
  }
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::u32string utf32;
  utf32.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) utf32.push_back(DecodeUtf8(utf8, pos));
  return Utf32ToCp932(utf32);
}

bool IsValidCp932(std::string_view cp932) {
  std::string ignored;
  // Any rejected sequence leaves bytes unconsumed, so the count falls short of the size.
  return Cp932ToUtf32Converter().Convert(cp932, ignored) == cp932.size();
}

}  // namespace nax::text
