// What the fuzz targets share: a check that stops the run on a broken property, memory
// streams on the input, what an object saves, and a registry of the run's own.
#pragma once

#include "platform/com.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// Reports the property that does not hold and aborts: libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(const char* what, const char* file, int line);

#define FUZZ_CHECK(condition) ((condition) ? void(0) : ::fuzz::Fail(#condition, __FILE__, __LINE__))

// A new memory stream holding a copy of the bytes, at position 0.
ComPtr<IStream> StreamOn(const uint8_t* data, std::size_t size);
inline ComPtr<IStream> StreamOn(const Bytes& bytes) { return StreamOn(bytes.data(), bytes.size()); }
// Everything the stream holds, from offset 0.
Bytes StreamBytes(IStream* stream);
// The stream's position.
uint64_t StreamPosition(IStream* stream);

// What IPersistStream::Save of the object writes into a new memory stream; `hr` gets
// Save's result.
Bytes SavedBytes(IUnknown* object, HRESULT* hr = nullptr);

// UTF-16 code units from little-endian byte pairs (an odd last byte is dropped).
std::u16string Utf16Of(const uint8_t* data, std::size_t size);

// STRATIX_REGISTRY_DIR at a fresh scratch directory for the rest of the run (the
// library's cameras read their settings from the registry). Call from
// LLVMFuzzerInitialize.
void UseScratchRegistry();

}  // namespace fuzz
