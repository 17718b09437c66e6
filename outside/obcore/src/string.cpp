// String: UTF-16 text with resource loading, comparison, BSTR copies and a stream form
// (32-bit character count, then the UTF-16LE characters).
#include "stream_util.h"
#include "string_table.h"

#include "platform/text.h"
#include "obcore/obcore.h"

#include <algorithm>
#include <bit>

namespace {

// The longest text accepted from a stream, in characters (64 MiB of UTF-16).
constexpr LONG kMaxStreamChars = 32 * 1024 * 1024;
// Characters read at a time from a stream whose size cannot be told.
constexpr std::size_t kUnsizedReadChars = 64 * 1024;

void SwapToLittleEndian(std::u16string& text) {
  if constexpr (std::endian::native != std::endian::little)
    for (char16_t& c : text) c = char16_t((c >> 8) | (c << 8));
}

// Simple case folding: ASCII and the Latin-1 letters (U+00C0..U+00DE without the
// multiplication sign) fold to their lower-case forms; everything else stands.
char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
  return c;
}

}  // namespace

String::String(const OLECHAR* text) : text_(text ? text : u"") {}

String::String(std::u16string_view text) : text_(text) {}

String& String::operator=(const OLECHAR* text) {
  text_ = text ? text : u"";
  return *this;
}

String& String::operator+=(const String& other) {
  text_ += other.text_;
  return *this;
}

String& String::operator+=(const OLECHAR* text) {
  if (text) text_ += text;
  return *this;
}

BOOL String::LoadStringW(UINT id, HMODULE resources) {
  std::u16string found;
  if (resources && obcore::LookupString(resources, id, found)) {
    text_ = std::move(found);
    return TRUE;
  }
  text_.clear();
  return FALSE;
}

int String::CompareNoCase(const OLECHAR* other) const {
  std::u16string_view b = other ? std::u16string_view(other) : std::u16string_view();
  std::size_t n = std::min(text_.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char16_t x = Fold(text_[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (text_.size() == b.size()) return 0;
  return text_.size() < b.size() ? -1 : 1;
}

BSTR String::MakeBSTR() const {
  if (text_.size() > UINT32_MAX / sizeof(OLECHAR)) return nullptr;
  return SysAllocStringLen(text_.data(), UINT(text_.size()));
}

HRESULT String::Write(IStream* stream) const {
  if (!stream) return E_POINTER;
  if (text_.size() > std::size_t(kMaxStreamChars)) return E_INVALIDARG;
  LONG count = LONG(text_.size());
  HRESULT hr = ObStreamWrite(stream, &count, sizeof count, nullptr);
  if (FAILED(hr) || count == 0) return hr;
  try {
    std::u16string out = text_;
    SwapToLittleEndian(out);
    return obcore::WriteExact(stream, out.data(), ULONG(out.size() * sizeof(char16_t)));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT String::Read(IStream* stream) {
  if (!stream) return E_POINTER;
  LONG count = 0;
  HRESULT hr = ObStreamRead(stream, &count, sizeof count, nullptr);
  if (FAILED(hr)) return hr;
  if (count < 0 || count > kMaxStreamChars) return STG_E_READFAULT;
  ULONG bytes = ULONG(count) * sizeof(char16_t);
  int64_t remaining = ObStreamRemaining(stream);
  if (remaining >= 0 && int64_t(bytes) > remaining) return STG_E_READFAULT;
  try {
    // A stream that cannot tell its size gets the text in steps, so that memory grows with
    // the characters that actually arrive, not with a count the stream claims.
    const std::size_t step = remaining >= 0 ? std::size_t(count) : kUnsizedReadChars;
    std::u16string in;
    while (in.size() < std::size_t(count)) {
      const std::size_t have = in.size();
      const std::size_t more = std::min(std::size_t(count) - have, step);
      in.resize(have + more);
      hr = obcore::ReadExact(stream, in.data() + have, ULONG(more * sizeof(char16_t)));
      if (FAILED(hr)) return hr;
    }
    SwapToLittleEndian(in);
    text_ = std::move(in);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

std::string String::utf8() const { return platform::Utf16ToUtf8(text_); }
