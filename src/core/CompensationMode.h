#pragma once

namespace sorvana {

// Item of a compensation radio group: add, subtract or ignore the tool's value.
enum class CompensationMode { Plus = 0, Minus = 1, Off = 2 };

}  // namespace sorvana
