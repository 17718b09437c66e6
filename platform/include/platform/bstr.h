// BSTR: a length-prefixed UTF-16 string. The 32-bit byte length sits just before
// the characters; the text is always NUL-terminated. A null BSTR is the empty string.
#pragma once

#include "platform/types.h"

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);  // text may be null: zero-filled
BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength);
INT SysReAllocString(BSTR* target, const OLECHAR* text);
UINT SysStringLen(BSTR text);      // characters, 0 for null
UINT SysStringByteLen(BSTR text);  // bytes, 0 for null
void SysFreeString(BSTR text);
