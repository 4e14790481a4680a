#pragma once
// Text helpers every parser of the program shares. Texts are bytes, one per
// character; positions count from 1.
#include <cstdint>
#include <string>
#include <vector>

// The text without leading and trailing characters whose code is below 33.
std::string Trim(const std::string& text);

// Position (from 1) of the first sub at or after position start, or 0.
int Find(const std::string& text, const std::string& sub, int start = 1);

// From position pos on, at most len characters; a negative len runs to the end.
std::string Cut(const std::string& text, int pos, int len = -1);

// The first or last n characters; the whole text when it is shorter.
std::string Left(const std::string& text, int n);
std::string Right(const std::string& text, int n);

// a..z to A..Z, and the Latin-1 letters to their capitals.
std::string Upper(const std::string& text);

// n with leading zeros to three digits: 7 -> "007", 1234 -> "234".
std::string Pad3(long long n);

// Field n (from 1) of text split at separator; "-+-" past the last field.
std::string FieldOf(const std::string& text, const std::string& separator, int n);

// The integer at the start of a text: white space, sign, then "%" binary,
// "$" hexadecimal or decimal digits. Wraps on overflow; no digits give 0.
std::int32_t ParseInt(const std::string& text);
std::int64_t ParseInt64(const std::string& text);

// File data as lines: a line ends at a line feed, a zero byte or the end of
// the data, and carriage returns are dropped. Empty data is one empty line;
// nothing follows a last line end.
// NextLine puts the line starting at pos into line and moves pos past it;
// false once the data is used up. Start with pos 0. Readers of files walk
// the lines this way, holding one line at a time.
bool NextLine(const std::string& data, std::size_t& pos, std::string& line);
// Every line at once, for short texts.
std::vector<std::string> SplitLines(const std::string& data);

// Joins lines into file data, each ending in CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
