// The registered client windows: handle -> client size, behind one lock.
#include "platform/gdi.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Size {
  LONG width;
  LONG height;
};

// Handles step through the 32-bit values from the lowest negative one upwards, 16 apart,
// so that they stay negative (the top bit set) for 2^27 windows.
constexpr std::int64_t kFirstHandle = std::int64_t(INT32_MIN) + 0x10;
constexpr std::int64_t kHandleStep = 0x10;

// The lock guards both the map and the counter. The counter is 64-bit so that it can step from the
// last handle, -16, to 0 and be tested there.
struct Windows {
  std::mutex lock;
  std::unordered_map<std::intptr_t, Size> sizes;
  std::int64_t next = kFirstHandle;
};

// Built on first use, which C++ makes thread-safe, so calls from other static initializers work
// too.
Windows& Registered() {
  static Windows windows;
  return windows;
}

std::intptr_t Key(HWND window) { return reinterpret_cast<std::intptr_t>(window); }

}  // namespace

HWND CreateClientWindow(LONG width, LONG height) {
  Windows& windows = Registered();
  std::lock_guard<std::mutex> guard(windows.lock);
  // Zero means the range is used up. Destroyed windows do not give their handles back, so an old
  // handle never comes to name a newer window.
  if (windows.next >= 0) return nullptr;
  const HWND window = HwndFromLong(static_cast<LONG>(windows.next));
  try {
    windows.sizes.emplace(Key(window), Size{width, height});
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Advances only after the insertion succeeded, so a failed allocation uses up no handle.
  windows.next += kHandleStep;
  return window;
}

BOOL SetClientWindowSize(HWND window, LONG width, LONG height) {
  Windows& windows = Registered();
  std::lock_guard<std::mutex> guard(windows.lock);
  const auto found = windows.sizes.find(Key(window));
  if (found == windows.sizes.end()) return FALSE;
  found->second = Size{width, height};
  return TRUE;
}

BOOL DestroyClientWindow(HWND window) {
  Windows& windows = Registered();
  std::lock_guard<std::mutex> guard(windows.lock);
  // erase returns the number removed, 0 or 1, so destroying a window twice yields FALSE the second
  // time.
  return windows.sizes.erase(Key(window)) ? TRUE : FALSE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  Windows& windows = Registered();
  std::lock_guard<std::mutex> guard(windows.lock);
  const auto found = windows.sizes.find(Key(window));
  if (found == windows.sizes.end()) return FALSE;
  *rect = RECT{0, 0, found->second.width, found->second.height};
  return TRUE;
}
