// GUID <-> "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include "platform/kernel.h"
#include "platform/ole.h"

#include <cstdio>

namespace {

constexpr int kGuidTextLength = 38;  // without the NUL

int HexValue(OLECHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads `digits` hex digits at text[at]; false when one is not a hex digit.
bool ReadHex(LPCOLESTR text, int at, int digits, uint32_t& out) {
  // Each digit shifts the value by four bits, so the 8 digits of Data1 just fill 32 bits.
  out = 0;
  for (int i = 0; i < digits; ++i) {
    const int d = HexValue(text[at + i]);
    if (d < 0) return false;
    out = out << 4 | uint32_t(d);
  }
  return true;
}

HRESULT ParseGuid(LPCOLESTR text, GUID* guid) {
  if (!text || !guid) return E_INVALIDARG;
  // Stops at the first NUL, so a short string is not read past its end. Only after this loop is it
  // valid to look at text[38], which must be the NUL.
  for (int i = 0; i < kGuidTextLength; ++i)
    if (!text[i]) return CO_E_CLASSSTRING;
  if (text[kGuidTextLength] || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' ||
      text[14] != u'-' || text[19] != u'-' || text[24] != u'-')
    return CO_E_CLASSSTRING;
  // Parsed into a local, so the caller's GUID stays untouched when a later digit turns out to be
  // bad.
  GUID g{};
  uint32_t part;
  if (!ReadHex(text, 1, 8, g.Data1)) return CO_E_CLASSSTRING;
  if (!ReadHex(text, 10, 4, part)) return CO_E_CLASSSTRING;
  g.Data2 = uint16_t(part);
  if (!ReadHex(text, 15, 4, part)) return CO_E_CLASSSTRING;
  g.Data3 = uint16_t(part);
  // Start of each byte's two digits. The step from 22 to 25 passes over the dash at 24.
  static constexpr int kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kByteAt[i], 2, part)) return CO_E_CLASSSTRING;
    g.Data4[i] = uint8_t(part);
  }
  *guid = g;
  return S_OK;
}

}  // namespace

INT StringFromGUID2(REFGUID guid, LPOLESTR buffer, INT size) {
  // The size counts characters, not bytes, and has to include room for the NUL: 39 or more.
  if (!buffer || size < kGuidTextLength + 1) return 0;
  char text[kGuidTextLength + 1];
  // The zero-padded widths keep every group at full length, so Data2 = 0x1A prints as 001A and the
  // text is always 38 characters.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                unsigned(guid.Data1), unsigned(guid.Data2), unsigned(guid.Data3),
                unsigned(guid.Data4[0]), unsigned(guid.Data4[1]), unsigned(guid.Data4[2]),
                unsigned(guid.Data4[3]), unsigned(guid.Data4[4]), unsigned(guid.Data4[5]),
                unsigned(guid.Data4[6]), unsigned(guid.Data4[7]));
  for (int i = 0; i <= kGuidTextLength; ++i) buffer[i] = OLECHAR(text[i]);
  // The count returned includes the NUL.
  return kGuidTextLength + 1;
}

// The text is allocated with CoTaskMemAlloc, so the caller releases it with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
  if (!text) return E_POINTER;
  *text = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidTextLength + 1) * sizeof(OLECHAR)));
  if (!*text) return E_OUTOFMEMORY;
  StringFromGUID2(clsid, *text, kGuidTextLength + 1);
  return S_OK;
}

// The braces are required. Null arguments give E_INVALIDARG, malformed text gives
// CO_E_CLASSSTRING.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) { return ParseGuid(text, clsid); }

HRESULT IIDFromString(LPCOLESTR text, IID* iid) { return ParseGuid(text, iid); }
