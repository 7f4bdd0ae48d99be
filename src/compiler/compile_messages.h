// The compiler's own messages, in the program's 7-bit character set. The message for
// connections that do not fit (ConnErrorText) comes from the auxiliary data file instead.
#pragma once
#include <string>

namespace compiler::msg {

inline constexpr char kEmptyDiagram[] = "prazan fajl";
inline constexpr char kUnknownElement[] = "nepoznat element";
inline constexpr char kNoInputs[] = "nedostaju ulazi";
inline constexpr char kDeadEnd[] = "pogre{no vezano, zatvoreno ili ide nazad";
inline constexpr char kTooDeep[] = "preveliki blok (na dole)";
inline constexpr char kTooHigh[] = "preveliki blok (na gore)";
inline constexpr char kNotOneOutput[] = "blok mora imati ta~no jedan izlaz";
inline constexpr char kTooComplex[] = "previ{e komplikovano";
inline constexpr char kNoContacts[] = "nedostaju releji";
inline constexpr char kShortedPrefix[] = "kratko spojen element ";

// "Oops! Nije trebalo da se desi (n)": consistency checks that valid grids never reach.
inline std::string Internal(int n) {
    return "Oops! Nije trebalo da se desi (" + std::to_string(n) + ")";
}

}  // namespace compiler::msg
