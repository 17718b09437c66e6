/*
 * Checks the table of client windows that stands behind the HWND calls. A window is created with a
 * size, can be resized, and answers GetClientRect until it is destroyed; from then on calls with
 * its handle fail. Handles have to survive being stored in a 32-bit LONG, must not come back after
 * destruction, and can be created on several threads at once.
 */
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(ClientWindows, ClientRectIsTheRegisteredSizeUntilTheWindowGoes) {
  const HWND window = CreateClientWindow(10, 5);
  ASSERT_NE(window, nullptr);
  // None of the expected values is -1, so a field that is left unwritten shows up.
  RECT rect{-1, -1, -1, -1};
  ASSERT_TRUE(GetClientRect(window, &rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 10);
  EXPECT_EQ(rect.bottom, 5);
  ASSERT_TRUE(SetClientWindowSize(window, 0, -3));  // kept as given
  ASSERT_TRUE(GetClientRect(window, &rect));
  EXPECT_EQ(rect.right, 0);
  EXPECT_EQ(rect.bottom, -3);
  EXPECT_FALSE(GetClientRect(window, nullptr));
  ASSERT_TRUE(DestroyClientWindow(window));
  rect = RECT{7, 7, 7, 7};
  EXPECT_FALSE(GetClientRect(window, &rect));
  EXPECT_EQ(rect.right, 7);  // untouched
  EXPECT_FALSE(SetClientWindowSize(window, 1, 1));
  EXPECT_FALSE(DestroyClientWindow(window));
}

TEST(ClientWindows, UnknownHandlesNameNoWindow) {
  RECT rect{};
  EXPECT_FALSE(GetClientRect(nullptr, &rect));
  EXPECT_FALSE(GetClientRect(HwndFromLong(12345), &rect));
}

// A handle passes through 32 bits: widened with its sign it names the window again;
// widened without (the upper half zero) it names none.
TEST(ClientWindows, HandlesRoundTripThroughTheirSignWidenedForm) {
  const HWND window = CreateClientWindow(3, 4);
  ASSERT_NE(window, nullptr);
  const LONG value = HwndToLong(window);
  // The sign bit must be set for the next checks to mean anything: for a positive value, widening
  // with and without the sign gives the same handle.
  EXPECT_LT(value, 0);
  RECT rect{};
  EXPECT_TRUE(GetClientRect(HwndFromLong(value), &rect));
  const HWND zeroExtended =
      reinterpret_cast<HWND>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value)));
  EXPECT_FALSE(GetClientRect(zeroExtended, &rect));
  DestroyClientWindow(window);
}

TEST(ClientWindows, HandlesAreNotReused) {
  const HWND first = CreateClientWindow(1, 1);
  ASSERT_TRUE(DestroyClientWindow(first));
  const HWND second = CreateClientWindow(1, 1);
  // A handle kept after its window is gone must not start to name a newer window.
  EXPECT_NE(first, second);
  DestroyClientWindow(second);
}

TEST(ClientWindows, ThreadsRegisterWindowsOfTheirOwn) {
  std::vector<HWND> windows(8);
  std::vector<std::thread> threads;
  // Each thread writes only its own element and the vector does not grow, so no lock is needed
  // here. The index is captured by value because the loop changes it while threads run.
  for (std::size_t i = 0; i < windows.size(); ++i)
    threads.emplace_back([&, i] { windows[i] = CreateClientWindow(LONG(i), LONG(i) + 1); });
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    RECT rect{};
    ASSERT_TRUE(GetClientRect(windows[i], &rect)) << i;
    // Sizes differ by index, for example 3 by 4 for index 3, so entries mixed up between threads
    // are noticed. The windows also outlive the threads that made them.
    EXPECT_EQ(rect.right, LONG(i));
    EXPECT_EQ(rect.bottom, LONG(i) + 1);
    DestroyClientWindow(windows[i]);
  }
}

}  // namespace
