// How the program's bits are named in IEC 61131-3: relay 0001 is R0001, holding relay hr05 the
// BOOL HR05, timer tm05 the TON instance TM05 (its bit TM05.Q), counter ct01 the CTU instance
// CT01 (its bit CT01.Q). A relay the program only reads sits at %IX, one it drives at %QX: the
// first three octal digits of its number are the byte, the last the bit (R0001 %IX0.1, R0100
// %QX10.0, R2377 %IX237.7).
#pragma once
#include <string>
#include <string_view>

namespace iec {

std::string VariableName(int bit);
// The name under which a contact reads the bit.
std::string BitReference(int bit);
// "%IX0.1" or "%QX10.0" of relay bit.
std::string RelayLocation(int bit, bool output);
// The POU of program NAME: P_ and its letters and digits, any other character as _ and its
// two hex digits ("multipl#" gives P_MULTIPL_23), so that no name is a keyword or a variable.
std::string PouName(std::string_view program_name);
// Text for inside an IEC comment: no "(*" or "*)" left to end it early.
std::string CommentText(std::string_view utf8);
// A TIME literal of ms milliseconds: T#500ms.
std::string TimeLiteral(long long ms);

}  // namespace iec
