// The class of the test server library (test_server.cpp) and what its objects hold.
#pragma once

#include "platform/types.h"

PLATFORM_DECLARE_CLSID(TestServerColor, "06E4E82F-8441-44DD-9627-1F0BBD54F91B")
// A second identifier that the server does not know.
PLATFORM_DECLARE_CLSID(TestServerUnknown, "384F4318-BEA0-4320-B235-ECD3CDA8E2D2")
// Classes the server handles badly: DllGetClassObject answers S_OK without a factory,
// throws, or gives a factory whose CreateInstance fails with E_OUTOFMEMORY.
PLATFORM_DECLARE_CLSID(TestServerNoFactory, "5B0E3F0A-3C1D-4C57-9C9F-0E2D8A4B6C01")
PLATFORM_DECLARE_CLSID(TestServerThrows, "5B0E3F0A-3C1D-4C57-9C9F-0E2D8A4B6C02")
PLATFORM_DECLARE_CLSID(TestServerFailingFactory, "5B0E3F0A-3C1D-4C57-9C9F-0E2D8A4B6C03")
inline constexpr LONG kTestServerColor = 0x123456;
