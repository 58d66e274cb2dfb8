#pragma once
// What the machine offers the operator to type with.

namespace sorvana {

// A touchscreen and no keyboard: a panel PC beside the machine. Then number entries
// take the on-screen keypad unless the settings say otherwise.
bool touchScreenWithoutKeyboard();

}  // namespace sorvana
