// The class of the test server library (test_server.cpp) and what its objects hold.
#pragma once

#include "platform/types.h"

PLATFORM_DECLARE_CLSID(TestServerColor, "06E4E82F-8441-44DD-9627-1F0BBD54F91B")
// A second identifier that the server does not know.
PLATFORM_DECLARE_CLSID(TestServerUnknown, "384F4318-BEA0-4320-B235-ECD3CDA8E2D2")
inline constexpr LONG kTestServerColor = 0x123456;
