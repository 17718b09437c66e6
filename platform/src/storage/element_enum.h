// IEnumSTATSTG over a snapshot of a storage's children, taken when EnumElements is called.
#pragma once

#include "storage/element_stat.h"

#include <memory>
#include <vector>

namespace platform::storage {

HRESULT CreateElementEnum(std::shared_ptr<const std::vector<ElementStat>> elements,
                          IEnumSTATSTG** out);

}  // namespace platform::storage
